/*
 * Keeps one high-score file for each of the three game modes and draws the tables in the hall of
 * fame window. InsertScore finds the place of a finished game, shifts the lower rows down and
 * rewrites the file; DrawScoreTable reads it back whenever the window paints. Both go through
 * LoadScoreTable, which overwrites the shared GScoreTable, so its contents last until the next
 * load. The table buttons just change GScoreTableKind and ask for a repaint, and FormActivate has
 * the medals cut that the rows show.
 */
#include "screens/score_tables.h"

#include <algorithm>

#include "battle/sound.h"
#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "platform/binary_io.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/text_file.h"
#include "rules/campaign_bookkeeping.h"
#include "rules/mission_state.h"
#include "screens/end_of_mission.h"
#include "screens/screen_look.h"
#include "screens/submission.h"
#include "screens/window_pictures.h"

namespace {
TWindowPictures gPictures;
}  // namespace

TScoreTable GScoreTable;
std::uint8_t GScoreTableKind = gmDeathMatch;
plat::ImageList GScoreMedalImages;
TF88_SKOR* F88_SKOR = nullptr;

namespace {

// Reads 52 bytes from p: 16 for the player's name with its length byte, 26 for the scenario name,
// 2 for the score and 1 for each of the other eight fields. The reading order is the file layout,
// so EncodeScoreTable has to write the same sequence. The caller makes sure that the 52 bytes
// exist.
TScoreRec DecodeRow(const std::uint8_t* p) {
    plat::ByteReader in(p, kScoreRecBytes, "score table");
    TScoreRec r;
    in.Str(r.PlayerName);
    r.Nation = in.U8();
    r.ScenarioCode = in.U8();
    in.Str(r.ScenarioName);
    r.Mode = in.U8();
    r.Reserved = in.U8();
    r.Score = in.U16();
    r.MajorCount = in.U8();
    r.VictoryCount = in.U8();
    r.MinorCount = in.U8();
    r.Rank = in.U8();
    // A length byte past the field's size reads as the whole field.
    r.PlayerName.length = std::min<std::uint8_t>(r.PlayerName.length, 15);
    r.ScenarioName.length = std::min<std::uint8_t>(r.ScenarioName.length, 25);
    return r;
}

// Guards values that later serve as lookups: DrawScoreTable turns Nation into a flag index and
// looks up a title by Nation and Rank.
bool RowInRange(const TScoreRec& r) {
    return r.Mode >= gmDeathMatch && r.Mode <= gmCampaign && r.Nation >= naUSA && r.Nation <= naJapan &&
           r.Rank >= 1 && r.Rank <= 28;
}

plat::SpeedButton& MakeButton(plat::Form& form, const std::string& caption, int left, int top, int width, int height,
                              int pixels, plat::Color color, const std::string& hint) {
    plat::SpeedButton& b = form.Make<plat::SpeedButton>(caption);
    b.SetBounds(left, top, width, height);
    ConfigureFont(b, "Arial", pixels, true, color);
    return Hinted(b, hint);
}

}  // namespace

std::string ScoreTablePath(std::uint8_t kind) {
    return plat::GamePath(GGameDir, "/BAZE/SK" + std::to_string(kind) + ".OBJ");
}

TScoreTable DecodeScoreTable(const std::vector<std::uint8_t>& bytes) {
    TScoreTable t{};
    // Counts the rows kept, while i counts the records read. If the second of three records is
    // dropped, the third lands at index 1 and the entries behind it keep Mode 0.
    int n = 0;
    // The division ignores a cut-off record at the end: 120 bytes give 2 records, and the other 16
    // bytes are left out. The cap keeps a longer file from overrunning the table.
    const std::size_t records = std::min<std::size_t>(bytes.size() / kScoreRecBytes, ScoreRowCount);
    for (std::size_t i = 0; i < records; ++i) {
        const TScoreRec r = DecodeRow(bytes.data() + i * kScoreRecBytes);
        if (r.Mode == 0 || !RowInRange(r)) continue;
        t[n++] = r;
    }
    return t;
}

std::vector<std::uint8_t> EncodeScoreTable(const TScoreTable& table) {
    plat::ByteWriter w;
    for (const TScoreRec& r : table) {
        w.Str(r.PlayerName);
        w.U8(r.Nation);
        w.U8(r.ScenarioCode);
        w.Str(r.ScenarioName);
        w.U8(r.Mode);
        w.U8(r.Reserved);
        w.U16(r.Score);
        w.U8(r.MajorCount);
        w.U8(r.VictoryCount);
        w.U8(r.MinorCount);
        w.U8(r.Rank);
    }
    return w.Bytes();
}

void LoadScoreTable(std::uint8_t kind) {
    // Cleared before the read, so that a failed read leaves empty rows and not the table loaded
    // earlier.
    GScoreTable = TScoreTable{};
    std::vector<std::uint8_t> bytes;
    try {
        bytes = plat::ReadFileBytes(ScoreTablePath(kind));
    } catch (const plat::FileError&) {
        // No table yet, or one that cannot be read: it has no rows to show.
        return;
    }
    GScoreTable = DecodeScoreTable(bytes);
}

std::uint8_t FindScorePosition(std::uint16_t score) {
    LoadScoreTable(GGameMode);
    // Relies on the rows standing from highest to lowest score. The strict comparison puts an
    // equal score below the older one: with 500, 300, 200 and a new 300 the answer is row 3. Empty
    // rows hold 0, so a positive score can take a free row, while a score of 0 gets no place.
    for (int r = 0; r < ScoreRowCount; ++r)
        if (GScoreTable[r].Score < score) return static_cast<std::uint8_t>(r + 1);
    return 0;
}

void InsertScore(std::uint8_t kind) {
    // The same choice is made again for row.Score below; the two must agree, or the new row breaks
    // the descending order.
    const std::uint16_t score = GGameMode == gmCampaign ? GCampaign.Score : GBOD;
    const std::uint8_t pos = FindScorePosition(score);
    if (pos == 0) return;
    LoadScoreTable(kind);
    // Works from the bottom up, so a row is copied before it is overwritten. With pos 3, indexes
    // 14 down to 3 take the row above them, index 2 is free for the new row and the old row 15
    // drops out. With pos 15 nothing moves.
    for (int r = ScoreRowCount - 1; r >= pos; --r) GScoreTable[r] = GScoreTable[r - 1];
    TScoreRec row;
    row.PlayerName = F85_KRAJ ? F85_KRAJ->edIME.Text() : std::string();
    row.Nation = GPlayerNation;
    if (GGameMode == gmCampaign) {
        row.ScenarioCode = static_cast<std::uint8_t>(GCampaign.Code & 0xFF);
        row.ScenarioName = GCampaign.Name.View();
        row.Mode = gmCampaign;
        row.Score = GCampaign.Score;
        for (int k = 1; k <= 15; ++k) {
            const std::uint8_t res = GCampaign.Missions[k].Result;
            if (res == mrMajorVictory) ++row.MajorCount;
            if (res == mrVictory) ++row.VictoryCount;
            if (res == mrMinorVictory) ++row.MinorCount;
        }
        row.Rank = ComputeCampaignRank();
    } else {
        row.ScenarioCode = GScenario.Code;
        row.ScenarioName = GScenario.Name.View();
        row.Mode = GGameMode;
        row.Score = GBOD;
        if (GMissionResult == mrMajorVictory) row.MajorCount = 1;
        if (GMissionResult == mrVictory) row.VictoryCount = 1;
        if (GMissionResult == mrMinorVictory) row.MinorCount = 1;
        row.Rank = ComputeMissionRank();
    }
    GScoreTable[pos - 1] = row;
    plat::WriteFileBytes(plat::GamePath(GGameDir, "/BAZE/sk" + std::to_string(kind) + ".OBJ"),
                         EncodeScoreTable(GScoreTable));
}

std::string GetRankTitle(std::uint8_t nation, std::uint8_t rank) {
    try {
        plat::TextReader in(plat::GamePath(GGameDir, "\\BAZE\\RANK\\" + std::to_string(nation) + "RANK.TXT"));
        while (!in.Eof()) {
            const long n = in.ReadInt();
            // The rest of the line: a 6-character field, then the title.
            const std::string rest = in.ReadString();
            in.ReadLn();
            // The length test also protects substr, which throws when its start lies past the end
            // of the string.
            const std::string title = rest.size() > 6 ? rest.substr(6, 23) : std::string();
            if (n == rank) {
                const auto a = title.find_first_not_of(' ');
                if (a == std::string::npos) return std::string();
                return title.substr(a, title.find_last_not_of(' ') - a + 1);
            }
        }
    } catch (const plat::FileError&) {
        // A missing or damaged rank file names no rank.
    }
    return std::string();
}

int ScoreRowMedalLeft(int k, int n) {
    constexpr int kFirst = 284;      // 260 + 24
    constexpr int kLastRight = 622;  // a few pixels before the SCORE column
    constexpr int kWidth = 22;
    int pitch = 24;
    // 14 medals still fit at the normal pitch: 284 + 24 * 13 + 22 = 618. With 15 the row would end
    // at 642, so the pitch becomes (622 - 22 - 284) / 14 = 22 and the last medal ends at 614.
    // Rounding down keeps the row within the limit.
    if (n > 1 && kFirst + 24 * (n - 1) + kWidth > kLastRight) pitch = (kLastRight - kWidth - kFirst) / (n - 1);
    return kFirst + pitch * (k - 1);
}

// ---- The hall of fame ------------------------------------------------------

TF88_SKOR::TF88_SKOR()
    : Label1(MakeLabel(*this, "HALL OF FAME", 293, 6, 142, 22, 19, plat::clNavy)),
      lbIME(MakeLabel(*this, "", 293, 31, 141, 22, 19, plat::clNavy)),
      btOK(MakeButton(*this, "OK", 696, 7, 97, 18, 13, plat::clRed, "")),
      btDM(MakeButton(*this, "DEATH MATCH", 478, 32, 96, 20, 12, plat::clNavy, "DEATH-MATCH SCORE TABLE")),
      ctMIS(MakeButton(*this, "MISSION", 589, 32, 97, 20, 12, plat::clNavy, "MISSION SCORE TABLE")),
      btCAM(MakeButton(*this, "CAMPAIGN", 697, 32, 96, 20, 12, plat::clNavy, "CAMPAIGN SCORE TABLE")),
      btSUBMIT(MakeButton(*this, "SUBMIT YOUR SCORE TO THE WEB", 477, 6, 209, 20, 12, plat::clBlack, "")) {
    F88_SKOR = this;
    borderStyle = plat::BorderStyle::None;
    SetClientSize(800, 576);
    SetWindowState(plat::WindowState::Maximized);
    SetColor(plat::clBlack);
    onShow = [] { gPictures.Reset(); };
    onActivate = [this] { FormActivate(); };
    onPaint = [this] { FormPaint(); };
    btOK.onClick = [this] { btOKClick(); };
    btDM.onClick = [this] { btDMClick(); };
    ctMIS.onClick = [this] { ctMISClick(); };
    btCAM.onClick = [this] { btCAMClick(); };
    btSUBMIT.onClick = [this] { btSUBMITClick(); };
}

TF88_SKOR::~TF88_SKOR() {
    // Another window may have registered itself since; its pointer must survive this destructor.
    if (F88_SKOR == this) F88_SKOR = nullptr;
}

void TF88_SKOR::FormActivate() {
    gPictures.Read("\\BMP\\MR_MED.BMP", [] { CutMedalImages(GScoreMedalImages); });
}

void TF88_SKOR::FormPaint() {
    plat::Canvas& c = GetCanvas();
    std::uint8_t nation = GPlayerNation;
    if (NavyPicture(nation) == nullptr) {
        // Before any game: a navy of chance, the player's navy left unset.
        plat::Randomize();
        // Gives 1 to 4, the navies NavyPicture knows. The pick stays in the local variable and is
        // made anew at the next paint.
        nation = static_cast<std::uint8_t>(plat::Random(4) + 1);
    }
    if (const char* pic = NavyPicture(nation)) gPictures.Draw(c, 2, 4, pic);
    plat::Bitmap sign;
    if (gPictures.Load("\\BMP\\MENI\\ZNAK.BMP", sign)) {
        sign.transparent = true;
        c.StretchDraw(plat::Rect{10, 5, 78, 54}, sign);
    }
    if (GScoreTableKind >= 1 && GScoreTableKind <= 3) lbIME.SetCaption(GameModeName(GScoreTableKind));
    DrawScoreTable(GScoreTableKind);
}

void TF88_SKOR::DrawScoreTable(std::uint8_t kind) {
    LoadScoreTable(kind);
    plat::Canvas& c = GetCanvas();
    // Row 0 is the heading, rows 1 to 15 the scores: row 1 starts at 97, row 2 at 131.
    auto y = [](int r) { return 63 + 34 * r; };
    c.pen = plat::Pen{};
    c.pen.color = plat::clSilver;
    c.brush = plat::Brush{plat::clSilver, plat::BrushStyle::Solid};
    for (int r = 0; r <= 15; ++r) c.Rectangle(2, y(r) + 3, 798, y(r) + 20);

    c.brush.style = plat::BrushStyle::Clear;
    c.font = ScaledFont("Arial", 9, true, plat::clRed);
    c.TextOut(22, 66, "NAME");
    c.TextOut(150, 66, "MISSION");
    c.TextOut(283, 66, "MEDAILS");
    c.TextOut(625, 66, "SCORE");
    c.TextOut(683, 66, "RANK");

    const plat::Font rowFont = ScaledFont("TIMES NEW ROMAN", 10, false, plat::clRed);
    for (int r = 1; r <= 15; ++r) {
        c.font = rowFont;
        c.TextOut(3, y(r) + 5, std::to_string(r));
    }
    plat::Bitmap medal(70, 100, plat::clWhite);
    for (int r = 1; r <= 15; ++r) {
        const TScoreRec& row = GScoreTable[r - 1];
        if (row.Mode == 0) continue;
        const int ty = y(r) + 5;
        // Undoes the smaller size that a long rank title may have left in c.font on the previous
        // row.
        c.font = rowFont;
        c.font.bold = false;
        c.font.color = plat::clNavy;
        // Each text keeps to its column: a long name stops short of the flag,
        // a long mission name short of the medals.
        c.TextRect(plat::Rect{17, y(r), 118, y(r) + 34}, 17, ty, row.PlayerName.View());
        c.TextRect(plat::Rect{150, y(r), 282, y(r) + 34}, 150, ty, row.ScenarioName.View());
        c.font.bold = true;
        c.font.color = plat::clRed;
        c.TextOut(635, ty, std::to_string(row.Score));
        const std::string title = GetRankTitle(row.Nation, row.Rank);
        c.font.color = plat::clBlack;
        if (title.size() > 15) c.font.SetSize(ScaledFontSize(9));
        c.TextRect(plat::Rect{680, y(r), 798, y(r) + 34}, 680, ty, title);
        plat::Bitmap flag(52, 33, plat::clWhite);
        GNavyFlags.Draw(flag.Canvas(), 0, 0, row.Nation - 1);
        c.StretchDraw(plat::Rect{120, y(r) + 2, 146, y(r) + 19}, flag);
        // Major victories first, then victories, then minor ones.
        const int counts[3] = {row.MajorCount, row.VictoryCount, row.MinorCount};
        // The total is needed before the first medal is drawn, because one pitch serves the whole
        // row. k then runs on across the three kinds: 2 major victories and 1 victory stand at
        // 284, 308 and 332.
        const int n = counts[0] + counts[1] + counts[2];
        int k = 0;
        for (int m = 1; m <= 3; ++m) {
            // m runs from best to worst, the result codes the other way: m 1 asks for result 3, m
            // 3 for result 1.
            const int index = MedalIndexForResult(static_cast<std::uint8_t>(4 - m), row.Nation);
            for (int j = 0; j < counts[m - 1]; ++j) {
                ++k;
                // The bitmap is reused, and a masked picture leaves pixels uncovered that would
                // still show the previous medal.
                medal.Fill(plat::clWhite);
                GScoreMedalImages.Draw(medal.Canvas(), 0, 0, index);
                const int left = ScoreRowMedalLeft(k, n);
                c.StretchDraw(plat::Rect{left, y(r) - 2, left + 22, y(r) + 29}, medal);
            }
        }
    }
}

// Loads nothing itself: the repaint it asks for reads the file of the new kind.
void TF88_SKOR::ShowKind(std::uint8_t kind) {
    PlaySoundEffect(253);
    lbIME.SetCaption(GameModeName(kind));
    GScoreTableKind = kind;
    Invalidate();
}

void TF88_SKOR::btOKClick() {
    PlaySoundEffect(253);
    Close();
}
void TF88_SKOR::btDMClick() { ShowKind(gmDeathMatch); }
void TF88_SKOR::ctMISClick() { ShowKind(gmMission); }
void TF88_SKOR::btCAMClick() { ShowKind(gmCampaign); }
void TF88_SKOR::btSUBMITClick() {
    if (FSUBMIT) FSUBMIT->ShowModal();
}
