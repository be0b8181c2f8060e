#pragma once
// The scenario list: the records of the chosen game mode. A pick makes one the
// current scenario and shows its map, flags and objectives (a campaign: the
// navy's picture); START GAME goes on to the briefing or the nation page.
#include <cstdint>
#include <string>
#include <vector>

#include "data/scenario.h"
#include "platform/controls.h"
#include "platform/form.h"

// Row n (1..) is the n-th listed record; row 0 is the grid's fixed row. Every
// record of the mode is listed, so the table is as long as the list.
struct TScenarioListRow {
    TScenarioRec Rec;
    std::uint8_t Position = 0;  // the record's place in the file, which loads it
};
extern std::vector<TScenarioListRow> GScenarioListTable;
extern std::vector<std::string> GScenarioNames;  // cut to 18 characters
// Pixel size of a map cell in the miniature; kept from one preview to the next.
extern std::int32_t GPreviewCellSize;

class TF04_SIDE : public plat::Form {
public:
    TF04_SIDE();
    ~TF04_SIDE() override;

    plat::Label& Label2;
    plat::Label& LBtipIGRE;
    plat::DrawGrid& dg1;
    plat::Image& IM1zastava;
    plat::Image& IM2zastava;
    plat::Label& LbVS;
    plat::Label& lbHUMAN;
    plat::Label& lbPC;
    plat::Label& lbOBJ1;
    plat::Label& lbCILJ1;
    plat::Label& lbOBJ2;
    plat::Label& lbCILJ2;
    plat::Label& lbTIME;
    plat::Label& lbVREME;
    plat::Label& Label1;
    plat::Label& lbPARE;
    plat::SpeedButton& SBtBACK;
    plat::SpeedButton& SBtNEXT;

    void FormShow();
    void FormActivate();
    void FormPaint();
    void dg1DrawCell(int col, int row, const plat::Rect& rect, plat::GridCellState state);
    void dg1SelectCell(int col, int row, bool& canSelect);
    void SBtNEXTClick();
    void SBtBACKClick();

    void SetScenarioGridColumns();
    void DrawScenarioPreview();
    void DrawSideFlags(std::uint8_t player, std::uint8_t enemy);
    // The summary of the scenario the pick has just loaded.
    void FillScenarioSummary();
    // The menu shows the summary for a death match or mission, hides it for a campaign.
    void ShowSummaryLabels(bool show);

    // Nothing picked on this visit yet: empty summary, no flags, no map.
    void ClearScenarioSummary();
    bool HasPick() const { return picked_; }

private:
    bool picking_ = false;
    bool picked_ = false;
};

extern TF04_SIDE* F04_SIDE;

// Called by the difficulty page's OK: the list of GGameMode, read anew.
void FillScenarioGrid();
void ReadScenarioList();
// The cell size of the miniature for a map of w x h cells: the whole map fits the 300-pixel square.
std::int32_t PreviewCellSizeFor(std::int32_t w, std::int32_t h);
