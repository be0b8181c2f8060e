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
#include "platform/rounding.h"
#include "platform/text_file.h"
#include "rules/campaign_bookkeeping.h"
#include "rules/mission_state.h"
#include "screens/end_of_mission.h"
#include "screens/mission_links.h"
#include "screens/screen_look.h"
#include "screens/window_pictures.h"

namespace {
TWindowPictures gPictures;
}  // namespace

TScoreTable GScoreTable;
std::uint8_t GScoreTableKind = gmDeathMatch;
plat::ImageList GScoreMedalImages;
TF88_SKOR* F88_SKOR = nullptr;

namespace {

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

bool RowInRange(const TScoreRec& r) {
    return r.Mode >= gmDeathMatch && r.Mode <= gmCampaign && r.Nation >= naUSA && r.Nation <= naJapan &&
           r.Rank >= 1 && r.Rank <= 28;
}

// A 64-bit mantissa and a power of two: the value is m x 2^e.
struct Extended {
    std::uint64_t m = 0;
    int e = 0;
};

int BitLength(unsigned __int128 v) {
    int n = 0;
    while (v != 0) {
        v >>= 1;
        ++n;
    }
    return n;
}

// The exact product p x 2^e rounded to 64 significant bits, halves to even.
Extended RoundTo64Bits(unsigned __int128 p, int e) {
    const int len = BitLength(p);
    if (len <= 64) return {static_cast<std::uint64_t>(p), e};
    const int shift = len - 64;
    unsigned __int128 q = p >> shift;
    const unsigned __int128 rem = p & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rem > half || (rem == half && (q & 1) != 0)) ++q;
    int ex = e + shift;
    if (BitLength(q) > 64) {
        q >>= 1;
        ++ex;
    }
    return {static_cast<std::uint64_t>(q), ex};
}

// m x 2^e rounded to the nearest integer, halves to even.
std::int64_t RoundToInteger(Extended v) {
    if (v.e >= 0) return static_cast<std::int64_t>(v.m) << v.e;
    const int shift = -v.e;
    if (shift > 65) return 0;
    const unsigned __int128 m = v.m;
    const unsigned __int128 q = m >> shift;
    const unsigned __int128 rem = m & ((static_cast<unsigned __int128>(1) << shift) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    std::int64_t r = static_cast<std::int64_t>(q);
    if (rem > half || (rem == half && (q & 1) != 0)) ++r;
    return r;
}

// 1/28 in the 80-bit extended format: 2^66 / 7 rounded to 64 bits, times 2^-68.
// 2^66 leaves 1 over a multiple of 7, so the nearest mantissa lies just below.
constexpr std::uint64_t kOneTwentyEighthMantissa =
    static_cast<std::uint64_t>(((static_cast<unsigned __int128>(1) << 66) - 1) / 7);
constexpr int kOneTwentyEighthExponent = -68;

std::string MenuPicture(const char* name) { return std::string("\\BMP\\MENI\\") + name; }

const char* NavyPictureName(std::uint8_t nation) {
    switch (nation) {
        case naUSA: return "GOTOVUSA.JPG";
        case naGermany: return "GOTOVSCHAR.JPG";
        case naBritain: return "GOTOVENG.JPG";
        case naJapan: return "GOTOVJAPAN.JPG";
        default: return nullptr;
    }
}

plat::Label& MakeLabel(plat::Form& form, const std::string& caption, int left, int top, int width, int height) {
    plat::Label& l = form.Make<plat::Label>(caption);
    l.SetAutoSize(false);
    l.SetTransparent(true);
    l.SetBounds(left, top, width, height);
    return l;
}

plat::SpeedButton& MakeButton(plat::Form& form, const std::string& caption, int left, int top, int width, int height,
                              int pixels, plat::Color color, const std::string& hint) {
    plat::SpeedButton& b = form.Make<plat::SpeedButton>(caption);
    b.SetBounds(left, top, width, height);
    ConfigureFont(b, "Arial", pixels, true, color);
    b.hint = hint;
    b.showHint = !hint.empty();
    return b;
}

}  // namespace

std::string ScoreTablePath(std::uint8_t kind) {
    return plat::GamePath(GGameDir, "/BAZE/SK" + std::to_string(kind) + ".OBJ");
}

TScoreTable DecodeScoreTable(const std::vector<std::uint8_t>& bytes) {
    TScoreTable t{};
    int n = 0;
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
    for (int r = 0; r < ScoreRowCount; ++r)
        if (GScoreTable[r].Score < score) return static_cast<std::uint8_t>(r + 1);
    return 0;
}

void InsertScore(std::uint8_t kind) {
    const std::uint16_t score = GGameMode == gmCampaign ? GCampaign.Score : GBOD;
    const std::uint8_t pos = FindScorePosition(score);
    if (pos == 0) return;
    LoadScoreTable(kind);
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

std::uint8_t MissionRankFor(std::uint16_t maxScore, std::uint16_t score) {
    int c0 = 13;
    for (int c = 1; c <= 12; ++c) {
        if (score < plat::RoundDiv(static_cast<std::int64_t>(maxScore) * c, 13)) {
            c0 = c;
            break;
        }
    }
    return static_cast<std::uint8_t>(29 - c0);
}

std::uint8_t ComputeMissionRank() { return MissionRankFor(ComputeMissionMaxScore(), GBOD); }

std::int64_t CampaignRankThreshold(std::uint32_t s, int i) {
    if (s == 0 || i <= 0) return 0;
    const Extended part = RoundTo64Bits(static_cast<unsigned __int128>(s) * kOneTwentyEighthMantissa,
                                        kOneTwentyEighthExponent);
    const Extended t = RoundTo64Bits(static_cast<unsigned __int128>(part.m) * static_cast<unsigned>(i), part.e);
    return RoundToInteger(t);
}

std::uint8_t CampaignRankFor(std::uint32_t s, std::uint32_t total) {
    // Every mission lost: no maximum to measure against, and nothing earned.
    if (s == 0) return 28;
    int i0 = 28;
    for (int i = 1; i <= 27; ++i) {
        if (static_cast<std::int64_t>(total) < CampaignRankThreshold(s, i)) {
            i0 = i;
            break;
        }
    }
    return static_cast<std::uint8_t>(29 - i0);
}

std::uint8_t ComputeCampaignRank() {
    std::uint32_t s = 0;
    for (int k = 1; k <= 16; ++k)
        if (GCampaign.Missions[k].Result > 0) s += GCampaign.Missions[k].MaxScore;
    return CampaignRankFor(s, GCampaign.Score);
}

void CutMedalImages(plat::ImageList& list) {
    plat::Bitmap sheet;
    sheet.LoadFromFile(plat::GamePath(GGameDir, "\\BMP\\MR_MED.BMP"));
    list = plat::ImageList(70, 100, true);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            plat::Bitmap medal(70, 100, plat::clWhite);
            medal.Canvas().CopyRect(plat::Bounds(0, 0, 70, 100), sheet.Canvas(), plat::Bounds(71 * c, 101 * r, 70, 100));
            list.Add(medal, medal);
        }
}

int MedalIndexForResult(std::uint8_t result, std::uint8_t nation) {
    if (result < mrMinorVictory || result > mrMajorVictory) return -1;
    const int m = 3 - result;  // major 0, victory 1, minor 2
    return nation == naGermany || nation == naJapan ? m + 3 : m;
}

int ScoreRowMedalLeft(int k, int n) {
    constexpr int kFirst = 284;      // 260 + 24
    constexpr int kLastRight = 622;  // a few pixels before the SCORE column
    constexpr int kWidth = 22;
    int pitch = 24;
    if (n > 1 && kFirst + 24 * (n - 1) + kWidth > kLastRight) pitch = (kLastRight - kWidth - kFirst) / (n - 1);
    return kFirst + pitch * (k - 1);
}

// ---- The hall of fame ------------------------------------------------------

TF88_SKOR::TF88_SKOR()
    : Label1(MakeLabel(*this, "HALL OF FAME", 293, 6, 142, 22)),
      lbIME(MakeLabel(*this, "", 293, 31, 141, 22)),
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
    ConfigureFont(Label1, "Arial", 19, true, plat::clNavy);
    ConfigureFont(lbIME, "Arial", 19, true, plat::clNavy);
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
    if (F88_SKOR == this) F88_SKOR = nullptr;
}

void TF88_SKOR::FormActivate() {
    gPictures.Read("\\BMP\\MR_MED.BMP", [] { CutMedalImages(GScoreMedalImages); });
}

void TF88_SKOR::FormPaint() {
    plat::Canvas& c = GetCanvas();
    std::uint8_t nation = GPlayerNation;
    if (NavyPictureName(nation) == nullptr) {
        // Before any game: a navy of chance, the player's navy left unset.
        plat::Randomize();
        nation = static_cast<std::uint8_t>(plat::Random(4) + 1);
    }
    gPictures.Draw(c, 2, 4, MenuPicture(NavyPictureName(nation)));
    plat::Bitmap sign;
    if (gPictures.Load(MenuPicture("ZNAK.BMP"), sign)) {
        sign.transparent = true;
        c.StretchDraw(plat::Rect{10, 5, 78, 54}, sign);
    }
    static const char* const kNames[] = {"DEATH MATCH", "MISSION", "CAMPAIGN"};
    if (GScoreTableKind >= 1 && GScoreTableKind <= 3) lbIME.SetCaption(kNames[GScoreTableKind - 1]);
    DrawScoreTable(GScoreTableKind);
}

void TF88_SKOR::DrawScoreTable(std::uint8_t kind) {
    LoadScoreTable(kind);
    plat::Canvas& c = GetCanvas();
    auto y = [](int r) { return 63 + 34 * r; };
    c.pen = plat::Pen{};
    c.pen.color = plat::clSilver;
    c.brush = plat::Brush{plat::clSilver, plat::BrushStyle::Solid};
    for (int r = 0; r <= 15; ++r) c.Rectangle(2, y(r) + 3, 798, y(r) + 20);

    c.brush.style = plat::BrushStyle::Clear;
    c.font = plat::Font{};
    c.font.name = "Arial";
    c.font.SetSize(ScaledFontSize(9));
    c.font.bold = true;
    c.font.color = plat::clRed;
    c.TextOut(22, 66, "NAME");
    c.TextOut(150, 66, "MISSION");
    c.TextOut(283, 66, "MEDAILS");
    c.TextOut(625, 66, "SCORE");
    c.TextOut(683, 66, "RANK");

    plat::Font rowFont;
    rowFont.name = "TIMES NEW ROMAN";
    rowFont.SetSize(ScaledFontSize(10));
    rowFont.color = plat::clRed;
    for (int r = 1; r <= 15; ++r) {
        c.font = rowFont;
        c.TextOut(3, y(r) + 5, std::to_string(r));
    }
    plat::Bitmap medal(70, 100, plat::clWhite);
    for (int r = 1; r <= 15; ++r) {
        const TScoreRec& row = GScoreTable[r - 1];
        if (row.Mode == 0) continue;
        const int ty = y(r) + 5;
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
        const int n = counts[0] + counts[1] + counts[2];
        int k = 0;
        for (int m = 1; m <= 3; ++m) {
            const int index = row.Nation == naGermany || row.Nation == naJapan ? m + 2 : m - 1;
            for (int j = 0; j < counts[m - 1]; ++j) {
                ++k;
                medal.Fill(plat::clWhite);
                GScoreMedalImages.Draw(medal.Canvas(), 0, 0, index);
                const int left = ScoreRowMedalLeft(k, n);
                c.StretchDraw(plat::Rect{left, y(r) - 2, left + 22, y(r) + 29}, medal);
            }
        }
    }
}

void TF88_SKOR::ShowKind(std::uint8_t kind) {
    PlaySoundEffect(253);
    static const char* const kNames[] = {"DEATH MATCH", "MISSION", "CAMPAIGN"};
    lbIME.SetCaption(kNames[kind - 1]);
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
void TF88_SKOR::btSUBMITClick() { CallLink(MissionLinks().showScoreSubmissionModal); }
