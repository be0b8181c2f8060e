#pragma once
// The three score tables (death match, mission, campaign), the rank titles,
// and the hall of fame window that shows a table.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/image_list.h"
#include "platform/short_string.h"

struct TScoreRec {
    plat::ShortString<15> PlayerName;
    std::uint8_t Nation = 0;        // TNation
    std::uint8_t ScenarioCode = 0;  // the mission's code, or the campaign's (low byte)
    plat::ShortString<25> ScenarioName;
    std::uint8_t Mode = 0;          // TGameMode of the row; 0 = empty row
    std::uint8_t Reserved = 0;
    std::uint16_t Score = 0;
    std::uint8_t MajorCount = 0;
    std::uint8_t VictoryCount = 0;
    std::uint8_t MinorCount = 0;
    std::uint8_t Rank = 0;          // 1 best .. 28 worst
};
constexpr int kScoreRecBytes = 52;
constexpr int ScoreRowCount = 15;
// Rows 1..15 at indexes 0..14.
using TScoreTable = std::array<TScoreRec, ScoreRowCount>;

// The in-memory table that LoadScoreTable fills.
extern TScoreTable GScoreTable;
// The table the hall of fame shows (TGameMode).
extern std::uint8_t GScoreTableKind;

// "<game folder>/BAZE/SK<kind>.OBJ".
std::string ScoreTablePath(std::uint8_t kind);
// A table file's bytes to rows. A short or damaged file gives empty rows where
// it holds no sound record; rows with a nation, mode or rank out of range are
// dropped, the rows after them move up, and empty rows stand at the end.
TScoreTable DecodeScoreTable(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> EncodeScoreTable(const TScoreTable& table);

// Empties GScoreTable and reads table `kind` into it; a missing or unreadable
// file reads as a table of empty rows.
void LoadScoreTable(std::uint8_t kind);
// Reads the table of GGameMode: the first row 1..15 whose score is below
// `score`, 0 when there is none.
std::uint8_t FindScorePosition(std::uint16_t score);
// Puts the current result into table `kind` with the name typed in the end
// window and rewrites the whole file (through a temporary file).
void InsertScore(std::uint8_t kind);
// The title of `rank` in the nation's rank file, blanks trimmed; empty when the
// file or the rank is missing.
std::string GetRankTitle(std::uint8_t nation, std::uint8_t rank);

// Left edge of the k-th (1-based) of n medals of a hall-of-fame row: 24 pixels
// apart while they fit before the SCORE column, closer together when not.
int ScoreRowMedalLeft(int k, int n);

class TF88_SKOR : public plat::Form {
public:
    TF88_SKOR();
    ~TF88_SKOR() override;

    plat::Label& Label1;
    plat::Label& lbIME;
    plat::SpeedButton& btOK;
    plat::SpeedButton& btDM;
    plat::SpeedButton& ctMIS;
    plat::SpeedButton& btCAM;
    plat::SpeedButton& btSUBMIT;

    void FormActivate();
    void FormPaint();
    void btOKClick();
    void btDMClick();
    void ctMISClick();
    void btCAMClick();
    void btSUBMITClick();
    void DrawScoreTable(std::uint8_t kind);

private:
    void ShowKind(std::uint8_t kind);
};

extern TF88_SKOR* F88_SKOR;
// The window's medal pictures, cut on activation.
extern plat::ImageList GScoreMedalImages;
