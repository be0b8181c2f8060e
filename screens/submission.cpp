/*
 * Lets the player fill in a form and mails it with the chosen score files. SEND takes the form
 * through BuildSubmissionMail, which turns it into name and value pairs, and SendMailViaMapi turns
 * those pairs into one message for the mail client. The pair names are the contract between the
 * two, so a name changed on one side has to change on the other. The score files go as they are on
 * disk, with their paths taken from ScoreTablePath.
 */
#include "screens/submission.h"

#include "data/game_state.h"
#include "platform/app.h"
#include "platform/bitmap.h"
#include "platform/error.h"
#include "platform/shell.h"
#include "screens/score_tables.h"
#include "screens/screen_look.h"
#include "screens/window_pictures.h"

namespace {
TWindowPictures gPictures;
}  // namespace

TFSUBMIT* FSUBMIT = nullptr;

namespace {

// Gives the first pair of that name, or null. The pointer leads into pairs, so it holds just as
// long as the list lives and is not changed.
const std::string* FindPair(const TMailPairs& pairs, const std::string& name) {
    for (const auto& [key, value] : pairs)
        if (key == name) return &value;
    return nullptr;
}

// The form's own font, Arial bold 13 px; labels and fields differ only in colour and size.
void UseFormFont(plat::Control& c) { ConfigureFont(c, "Arial", 13, true, plat::clWindowText); }

plat::Label& FormLabel(plat::Form& form, const std::string& caption, int left, int top, plat::Color color,
                       int pixels = 13) {
    plat::Label& l = MakeLabel(form, caption, left, top, pixels, color);
    // Labels keep the form's own grey behind them, so the texts stay readable on the chart.
    l.SetTransparent(false);
    return l;
}

plat::Edit& MakeEdit(plat::Form& form, int left, int top, int width, int height) {
    plat::Edit& e = form.Make<plat::Edit>();
    UseFormFont(e);
    e.SetColor(plat::clWindow);
    e.SetBounds(left, top, width, height);
    return e;
}

plat::CheckBox& MakeCheckBox(plat::Form& form, const std::string& caption, int left, int top, int width,
                             int height) {
    plat::CheckBox& b = form.Make<plat::CheckBox>(caption);
    UseFormFont(b);
    b.SetBounds(left, top, width, height);
    // Starts ticked, the same state that ClearSubmitForm restores.
    b.SetChecked(true);
    return b;
}

plat::Button& MakeButton(plat::Form& form, const std::string& caption, int left, int top, int width, int height) {
    plat::Button& b = form.Make<plat::Button>(caption);
    UseFormFont(b);
    b.SetBounds(left, top, width, height);
    return b;
}

}  // namespace

// A missing "to", "subject" or "body" is no error here: that part of the message simply keeps its
// initial value.
bool SendMailViaMapi(const TMailPairs& pairs) {
    plat::MailMessage msg;
    if (const std::string* to = FindPair(pairs, "to")) msg.recipient = *to;
    if (const std::string* subject = FindPair(pairs, "subject")) msg.subject = *subject;
    if (const std::string* body = FindPair(pairs, "body")) msg.body = *body;
    // Stops at the first number that is missing or has an empty path, so the numbers must run from
    // 0 without a gap. With attachment0 and attachment2 present, just the first would be sent.
    for (int i = 0;; ++i) {
        const std::string* file = FindPair(pairs, "attachment" + std::to_string(i));
        if (file == nullptr || file->empty()) break;
        msg.attachments.push_back(*file);
    }
    // Every text goes to the client as one argument of its own; no shell sees it.
    if (plat::SendMail(msg)) return true;
    plat::App().MessageBox("Error while trying to send email", "Error", plat::MsgButtons::Ok, plat::MsgIcon::Stop);
    return false;
}

TFSUBMIT::TFSUBMIT()
    : Label1(FormLabel(*this, "Enter your nick-name", 8, 24, plat::clNavy)),
      edNAME(MakeEdit(*this, 8, 40, 225, 24)),
      Label8(FormLabel(*this, "This name will appear on Tallorn web score page", 237, 44, plat::clGray, 12)),
      Label2(FormLabel(*this, "Enter your contact e-mail (optional)", 9, 80, plat::clNavy)),
      edMAIL(MakeEdit(*this, 8, 97, 225, 24)),
      Label9(FormLabel(*this, "If you want to contact with other players", 238, 102, plat::clGray, 12)),
      Label3(FormLabel(*this, "Submit:", 9, 126, plat::clNavy)),
      CB1(MakeCheckBox(*this, "MISSION SCORE TABLE", 8, 144, 225, 33)),
      CB2(MakeCheckBox(*this, "DEATH-MATCH SCORE TABLE", 8, 177, 225, 41)),
      CB3(MakeCheckBox(*this, "CAMPAIGN SCORE TABLE", 8, 218, 225, 33)),
      Label10(FormLabel(*this, "Choose the score table you want to send", 240, 190, plat::clGray, 12)),
      Label4(FormLabel(*this, "Add comment:", 11, 266, plat::clNavy)),
      Label11(FormLabel(*this, "Comment regarding the score or the game", 240, 264, plat::clGray, 12)),
      ED1(MakeEdit(*this, 8, 284, 227, 24)),
      ED2(MakeEdit(*this, 8, 309, 226, 24)),
      ED3(MakeEdit(*this, 8, 333, 226, 24)),
      btSEND(MakeButton(*this, "SEND (VIA E-MAIL)", 8, 400, 225, 41)),
      Label12(FormLabel(*this, "Tallorn team will check your score", 11, 443, plat::clNavy)),
      Label13(FormLabel(*this, "and publish your results.", 48, 459, plat::clNavy)),
      Label5(FormLabel(*this, "SCORE SUBMISSION", 570, 6, plat::clRed, 19)),
      Label7(FormLabel(*this, "to the", 646, 25, plat::clGray)),
      Label6(FormLabel(*this, kScoreWebSiteName, 537, 39, plat::clNavy, 19)),
      btCANCEL(MakeButton(*this, "CLEAR", 608, 515, 73, 41)),
      btBACK(MakeButton(*this, "BACK", 696, 515, 73, 41)),
      Label14(FormLabel(*this,
                        " Problems with sending mail? Check if your e-mail program client has turned on option "
                        "(Tools/Options/) Make OE my default single mapi client ",
                        8, 564, plat::clNavy, 11)) {
    // Lets the hall of fame open this window through the global pointer; while that is null, its
    // SUBMIT button does nothing.
    FSUBMIT = this;
    borderStyle = plat::BorderStyle::None;
    SetClientSize(800, 576);
    SetWindowState(plat::WindowState::Maximized);
    UseFormFont(*this);
    CB1.SetColor(plat::clSilver);
    // Without this the long text could resize the label and the yellow strip would lose its fixed
    // 785 x 14 box.
    Label14.SetAutoSize(false);
    Label14.SetColor(plat::clYellow);
    Label14.SetBounds(8, 564, 785, 14);
    onShow = [this] { FormShow(); };
    onPaint = [this] { FormPaint(); };
    btSEND.onClick = [this] { btSENDClick(); };
    btCANCEL.onClick = [this] { btCANCELClick(); };
    btBACK.onClick = [this] { btBACKClick(); };
}

TFSUBMIT::~TFSUBMIT() {
    // Leaves the pointer alone when it already belongs to another window.
    if (FSUBMIT == this) FSUBMIT = nullptr;
}

// The fields are not emptied here, so a window shown again still holds what was typed before;
// clearing is left to the CLEAR button.
void TFSUBMIT::FormShow() {
    gPictures.Reset();
    edNAME.SetFocus();
}

void TFSUBMIT::FormPaint() {
    gPictures.Draw(GetCanvas(), 2, 2, "\\BMP\\MENI\\HQ.BMP");
}

// Takes the form unchecked: an empty name or address leaves its label in the body with nothing
// behind it. With no box ticked the mail has no attachment but still goes out.
TMailPairs TFSUBMIT::BuildSubmissionMail() const {
    std::string body = "NICK NAME:" + edNAME.Text() + " EMAIL:" + edMAIL.Text() + " Score included:";
    if (CB1.Checked()) body += "MISSION ";
    if (CB2.Checked()) body += "DEATH-M ";
    if (CB3.Checked()) body += "CAMPAIGN ";
    body += " c1:" + ED1.Text() + " c2:" + ED2.Text() + " c3:" + ED3.Text();
    TMailPairs pairs{{"to", kScoreSubmissionAddress}, {"subject", "Tallorn Score Submission"}, {"body", body}};
    // Only the tables the player ticked go with the mail, in the files' order.
    const bool ticked[3] = {CB2.Checked(), CB1.Checked(), CB3.Checked()};
    int n = 0;
    // n moves on for ticked tables alone, which keeps the attachment numbers free of gaps. With
    // missions and campaigns ticked, table 2 becomes attachment0 and table 3 attachment1.
    for (std::uint8_t kind = 1; kind <= 3; ++kind)
        if (ticked[kind - 1]) pairs.emplace_back("attachment" + std::to_string(n++), ScoreTablePath(kind));
    return pairs;
}

// The window stays open and keeps its texts whatever the outcome, so the player can try again.
void TFSUBMIT::btSENDClick() { SendMailViaMapi(BuildSubmissionMail()); }

void TFSUBMIT::btCANCELClick() { ClearSubmitForm(); }

void TFSUBMIT::btBACKClick() { Close(); }

void TFSUBMIT::ClearSubmitForm() {
    edNAME.SetText("");
    edMAIL.SetText("");
    ED1.SetText("");
    ED2.SetText("");
    ED3.SetText("");
    CB1.SetChecked(true);
    CB2.SetChecked(true);
    CB3.SetChecked(true);
}
