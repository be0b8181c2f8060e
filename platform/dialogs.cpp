/*
 * Runs message boxes and the open and save dialogs as modal forms built in code. RunMessageBoxForm
 * sizes a MessageBoxForm to its text, shows it and returns its modal result, while ShowMessage and
 * MessageDlg go through the application object. FileDialog::Execute shows a FileDialogForm unless
 * a hook answers first. In that form Browse fills the list, Picked reacts to clicks in it, and
 * Accept checks the typed name and closes the form only when it passes.
 */
#include "platform/dialogs.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/controls.h"
#include "platform/paths.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

// Draws for a 32 by 32 area, starting from a default pen and brush so that nothing left from an
// earlier paint shows through.
void DrawIcon(Canvas& c, MsgIcon icon) {
    c.pen = Pen{};
    c.brush = Brush{};
    plat::Font f;
    f.name = "Times New Roman";
    f.bold = true;
    f.SetHeight(24);
    switch (icon) {
        case MsgIcon::None: return;
        case MsgIcon::Information:
        case MsgIcon::Question: {
            c.pen.color = clBlack;
            c.brush.color = clWhite;
            c.Ellipse(1, 1, 32, 32);
            f.color = clBlue;
            c.font = f;
            c.brush.style = BrushStyle::Clear;
            const std::string s = icon == MsgIcon::Information ? "i" : "?";
            c.TextOut(16 - c.TextWidth(s) / 2, 16 - c.TextHeight(s) / 2, s);
            return;
        }
        case MsgIcon::Exclamation: {
            // A yellow warning triangle, drawn row by row.
            for (int y = 0; y < 30; ++y) {
                // The triangle widens by a pixel on each side every second row. At y = 10 half is
                // 6: black covers x 10 to 21 and yellow 11 to 20, leaving a one-pixel outline. The
                // first two rows and the last stay black as tip and base.
                const int half = y / 2 + 1;
                look::FillRect(c, Rect{16 - half, y + 1, 16 + half, y + 2}, clBlack);
                if (y > 1 && y < 29 && half > 1) look::FillRect(c, Rect{17 - half, y + 1, 15 + half, y + 2}, clYellow);
            }
            look::FillRect(c, Rect{15, 9, 18, 22}, clBlack);
            look::FillRect(c, Rect{15, 24, 18, 27}, clBlack);
            return;
        }
        case MsgIcon::Stop: {
            c.pen.color = clMaroon;
            c.brush.color = clRed;
            c.Ellipse(1, 1, 32, 32);
            // The two diagonals of a white cross, meeting at i = 6.
            for (int i = 0; i < 13; ++i) {
                look::FillRect(c, Bounds(9 + i, 9 + i, 3, 2), clWhite);
                look::FillRect(c, Bounds(21 - i, 9 + i, 3, 2), clWhite);
            }
            return;
        }
    }
}

class MessageBoxForm : public Form {
public:
    // Works out every size before placing anything. One 13-pixel line, 100 wide, beside an icon
    // with OK and Cancel gives a width of max(48 + 100 + 40, 156 + 24, 180) = 188 and a height of
    // 16 + 32 + 16 + 23 + 12 = 99. Lines are not wrapped, though the client area is capped at 780
    // by 580.
    explicit MessageBoxForm(const MessageBoxInfo& info) {
        borderStyle = BorderStyle::Dialog;
        position = FormPosition::ScreenCenter;
        keyPreview = false;
        SetCaption(info.caption);
        const auto lines = look::SplitLines(info.text);
        const int iconW = info.icon == MsgIcon::None ? 0 : 32 + 16;
        int textW = 0;
        const int lineH = std::max(13, TextHeight(GetFont()));
        for (const auto& l : lines) textW = std::max(textW, TextWidth(GetFont(), l));
        const int textH = lineH * static_cast<int>(lines.size());

        std::vector<std::pair<std::string, ModalResult>> buttons;
        switch (info.buttons) {
            case MsgButtons::Ok: buttons = {{"OK", mrOk}}; break;
            case MsgButtons::OkCancel: buttons = {{"OK", mrOk}, {"Cancel", mrCancel}}; break;
            case MsgButtons::YesNo: buttons = {{"&Yes", mrYes}, {"&No", mrNo}}; break;
            case MsgButtons::YesNoCancel: buttons = {{"&Yes", mrYes}, {"&No", mrNo}, {"Cancel", mrCancel}}; break;
        }
        const int bw = 75, bh = 23, gap = 6;
        const int buttonsW = static_cast<int>(buttons.size()) * bw + (static_cast<int>(buttons.size()) - 1) * gap;
        const int cw = std::max({iconW + textW + 24 + 16, buttonsW + 24, 180});
        const int bodyH = std::max(textH, info.icon == MsgIcon::None ? 0 : 32);
        const int ch = 16 + bodyH + 16 + bh + 12;
        SetClientSize(std::min(cw, 780), std::min(ch, 580));

        if (info.icon != MsgIcon::None) {
            auto& icon = Make<PaintBox>();
            icon.SetBounds(16, 16, 32, 32);
            icon.onPaint = [&icon, i = info.icon] { DrawIcon(icon.GetCanvas(), i); };
        }
        const int tx = 16 + iconW;
        // Centres text shorter than the icon: one 13-pixel line starts at 16 + 19 / 2 = 25. Taller
        // text starts at 16.
        const int ty = 16 + (bodyH - textH) / 2;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto& l = Make<Label>(lines[i]);
            l.SetPos(tx, ty + static_cast<int>(i) * lineH);
        }
        int bx = (ClientWidth() - buttonsW) / 2;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            auto& b = Make<Button>(buttons[i].first);
            b.SetBounds(bx, ClientHeight() - bh - 12, bw, bh);
            b.modalResult = buttons[i].second;
            b.isDefault = i == 0;
            // Exactly one button per box is the cancel button: Cancel where there is one,
            // otherwise No, or the lone OK.
            const bool isCancel = buttons[i].second == mrCancel ||
                                  (info.buttons == MsgButtons::YesNo && buttons[i].second == mrNo) ||
                                  (info.buttons == MsgButtons::Ok);
            b.cancel = isCancel;
            if (i == 0) first_ = &b;
            bx += bw + gap;
        }
        // Headless with nothing more to come: the box takes its default answer.
        onHeadlessStall = [this] {
            if (first_) first_->Click();
            return true;
        };
        closeResult_ = info.buttons == MsgButtons::YesNo ? mrNo : (info.buttons == MsgButtons::Ok ? mrOk : mrCancel);
        onClose = [this](CloseAction&) {
            // Closing with mrCancel has to give an answer the box offers, so it becomes mrNo for
            // Yes/No and mrOk for a lone OK.
            if (GetModalResult() == mrCancel) SetModalResult(closeResult_);
        };
    }

    void Showing() {
        if (first_) first_->SetFocus();
    }

private:
    Button* first_ = nullptr;
    ModalResult closeResult_ = mrCancel;
};

}  // namespace

ModalResult RunMessageBoxForm(const MessageBoxInfo& info) {
    MessageBoxForm box(info);
    box.onShow = [&box] { box.Showing(); };
    return box.ShowModal();
}

void ShowMessage(const std::string& text) { App().MessageBox(text); }

// The application takes caption, buttons, icon in that order, unlike this function.
ModalResult MessageDlg(const std::string& text, MsgIcon icon, MsgButtons buttons, const std::string& caption) {
    return App().MessageBox(text, caption, buttons, icon);
}

// ---------------------------------------------------------------- file dialogs

namespace {

// std::tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
std::string LowerCopy(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The form reads its options from the FileDialog but never writes to it; the picked path waits in
// result_ until Execute collects it.
class FileDialogForm : public Form {
public:
    FileDialogForm(FileDialog& d) : dlg_(d) {
        borderStyle = BorderStyle::Dialog;
        position = FormPosition::ScreenCenter;
        SetCaption(d.title.empty() ? (d.IsSave() ? "Save As" : "Open") : d.title);
        SetClientSize(420, 300);
        auto& look = Make<Label>(d.IsSave() ? "Save &in:" : "Look &in:");
        look.SetPos(10, 14);
        folderText_ = &Make<StaticText>();
        folderText_->SetBounds(70, 10, 340, 21);
        folderText_->sunken = true;
        list_ = &Make<ListBox>();
        list_->SetBounds(10, 38, 400, 190);
        list_->itemHeight = 16;
        list_->onClick = [this] { Picked(false); };
        list_->onDblClick = [this] { Picked(true); };
        auto& nameLabel = Make<Label>("File &name:");
        nameLabel.SetPos(10, 242);
        name_ = &Make<Edit>();
        name_->SetBounds(80, 238, 240, 21);
        auto& ok = Make<Button>(d.IsSave() ? "&Save" : "&Open");
        ok.SetBounds(330, 237, 80, 23);
        ok.isDefault = true;
        // OK gets a handler and no modal result here, because Accept may refuse the name and keep
        // the dialog open.
        ok.onClick = [this] { Accept(); };
        auto& cancel = Make<Button>("Cancel");
        cancel.SetBounds(330, 267, 80, 23);
        cancel.cancel = true;
        cancel.modalResult = mrCancel;
        std::string start = d.initialDir.empty() ? CurrentDirectory() : ResolvePath(NormalizeSeparators(d.initialDir));
        std::error_code ec;
        if (!fs::is_directory(start, ec)) start = CurrentDirectory();
        std::string proposed = NormalizeSeparators(d.fileName);
        // A folder in the proposed name beats initialDir if it exists: "saves/one.dat" opens saves
        // and proposes "one.dat". If it doesn't exist the folder part is still dropped from the
        // name field.
        if (proposed.find('/') != std::string::npos) {
            const fs::path p(proposed);
            if (fs::is_directory(p.parent_path(), ec)) start = p.parent_path().string();
            proposed = p.filename().string();
        }
        name_->SetText(proposed);
        Browse(start);
        onShow = [this] { name_->SetFocus(); };
    }

    std::string Result() const { return result_; }

private:
    // Fills list_ and entries_ in the same order, since Picked uses the list index to look up the
    // entry. A folder that can't be read shows no files instead of throwing.
    void Browse(const std::string& dir) {
        std::error_code ec;
        fs::path canon = fs::weakly_canonical(fs::path(dir), ec);
        folder_ = ec ? dir : canon.string();
        folderText_->SetCaption(folder_);
        list_->Clear();
        entries_.clear();
        std::vector<std::pair<std::string, bool>> found;
        for (fs::directory_iterator it(folder_, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            const std::string n = it->path().filename().string();
            if (!n.empty() && n[0] == '.') continue;
            // A separate error code, so that one entry that can't be examined counts as a file and
            // doesn't end the loop.
            std::error_code ec2;
            found.emplace_back(n, it->is_directory(ec2));
        }
        // Folders first, then by name regardless of case: sub, A.txt, b.txt.
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            if (a.second != b.second) return a.second;
            return LowerCopy(a.first) < LowerCopy(b.first);
        });
        // The root counts as having a parent path, itself, so it needs the second test to get no
        // "[..]" row.
        if (fs::path(folder_).has_parent_path() && fs::path(folder_) != fs::path(folder_).root_path()) {
            entries_.push_back({"..", true});
            list_->Add("[..]");
        }
        for (const auto& [n, isDir] : found) {
            entries_.push_back({n, isDir});
            list_->Add(isDir ? "[" + n + "]" : n);
        }
    }

    void Picked(bool open) {
        const int i = list_->ItemIndex();
        if (i < 0 || i >= static_cast<int>(entries_.size())) return;
        const auto& [n, isDir] = entries_[static_cast<std::size_t>(i)];
        if (isDir) {
            // n refers into entries_, which Browse clears. The new path is built before the call,
            // and n must not be used after it.
            if (open) Browse(n == ".." ? fs::path(folder_).parent_path().string() : (fs::path(folder_) / n).string());
            return;
        }
        name_->SetText(n);
        if (open) Accept();
    }

    // An empty name does nothing, and a folder's name opens that folder. Otherwise the checks that
    // dlg_ asks for run on the resolved path, and a failed one shows a message and leaves the
    // dialog open with the name still in the field.
    void Accept() {
        std::string n = NormalizeSeparators(name_->Text());
        if (n.empty()) return;
        // Relative names count from the folder on show, not from the current directory.
        fs::path p = (!n.empty() && n[0] == '/') ? fs::path(n) : fs::path(folder_) / n;
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            Browse(p.string());
            name_->SetText("");
            return;
        }
        const std::string resolved = ResolvePath(p.string());
        if (dlg_.pathMustExist && !fs::is_directory(fs::path(resolved).parent_path(), ec)) {
            App().MessageBox(resolved + "\nThe folder does not exist.", Caption(), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        if (dlg_.fileMustExist && !fs::is_regular_file(resolved, ec)) {
            App().MessageBox(fs::path(resolved).filename().string() +
                                 "\nFile not found.\nPlease verify the correct file name was given.",
                             Caption(), MsgButtons::Ok, MsgIcon::Exclamation);
            return;
        }
        result_ = resolved;
        SetModalResult(mrOk);
    }

    FileDialog& dlg_;
    StaticText* folderText_ = nullptr;
    ListBox* list_ = nullptr;
    Edit* name_ = nullptr;
    std::string folder_;
    // Bare name and whether it is a folder, one for each row of list_.
    std::vector<std::pair<std::string, bool>> entries_;
    std::string result_;
};

}  // namespace

// A hook replaces the form entirely and sets fileName itself. On Cancel fileName keeps the
// proposed name.
bool FileDialog::Execute() {
    if (hook) return hook(*this);
    FileDialogForm form(*this);
    if (form.ShowModal() != mrOk) return false;
    fileName = form.Result();
    return true;
}

}  // namespace plat
