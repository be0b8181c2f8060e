#pragma once
// The battle window: the map views, the mini-map, the unit panel, the battle
// log and the buttons of a battle. It is the rules' battle display while it
// exists.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "rules/battle_display.h"

// Work bitmaps of the map views: every tile is composed in GTileBitmap, the
// strategic view and the scroll step in GViewBuffer.
extern plat::Bitmap GViewBuffer;
extern plat::Bitmap GTileBitmap;

// The unit panel's bitmaps, made by the first activation of a battle window.
extern plat::Bitmap GPanelBitmap;
extern plat::Bitmap GPanelMask;
extern plat::Bitmap GPanelMask2;
extern std::uint8_t GPanelBitmapsMade;

// Tiles and unit pictures, composed in GTileBitmap.
void DrawMapTile(std::uint16_t code, int x, int y);
void DrawUnitTile(std::uint16_t id);
void DrawUnitBadge(std::uint16_t id, int heading);
void DrawArmourPips(std::uint16_t id);
struct TLastSeenImage {
    int picture = 0;
    int type = 0;
};
TLastSeenImage GetLastSeenMarkImage(std::uint16_t tile);
bool IsBowId(std::uint16_t id);
bool DrawNeighbourShipPart(int x, int y, int corner, int computer);
// Whether a picture of the land sheet is a jungle piece, whose pure green shows the jungle mosaic.
bool IsJunglePiece(int landImage);
// Composes the view cell (x, y) in GTileBitmap; false when the cell has nothing to compose.
bool ComposeViewCell(int x, int y);

// Map views, by the view mode the battle window shows.
bool StrategicViewShown();
// A map with a side of 24 cells, whose strategic view zooms out less.
bool Map24();
// Cells per side of the strategic view (28, or 20 on 24-cell maps) and its cell size.
int StrategicCells();
int StrategicCellSize();
// A rectangle filled and outlined in one colour with a plain pen.
void SolidRectangle(plat::Canvas& c, int x1, int y1, int x2, int y2, plat::Color colour);
// The largest origin of a view of n cells on a map side (never below 0).
int MaxViewOrigin(int mapSize, int n);
// The mini-map scale for a map, chosen for every size the map files allow.
std::uint8_t MiniMapScaleFor(int sizeX, int sizeY);
int GetExposedCellIndex(int step);
void CreateViewBuffers();
void PrepareBackgroundTiles();

// Orders on the map. The rubber band's corners, in view pixels.
extern std::int32_t GBandX1;
extern std::int32_t GBandY1;
extern std::int32_t GBandX2;
extern std::int32_t GBandY2;
// A pointer position in view pixels to a view cell of `size` pixels, rounded up (0 for pixel 0).
int PointerToCell(int p, int size);
void OrderGroupMove(int tx, int ty);
void SortGroupByDistance(int tx, int ty);
void ToggleMoveLine(std::uint16_t id);

// The air-placement list's selection bar, below its rows; it turns the page
// when more aircraft wait than one page shows.
constexpr int kAirListBarTop = 230;

// The left edge of the side panel under the unit panel; the status strip ends there.
constexpr int kPanelLeft = 590;

// The status strip's boxes for a number of live own units: the standard
// boxes while they fit the strip, narrower ones beyond.
struct StripLayout {
    int pitch = 0;
    int width = 0;
};
StripLayout StatusStripLayout(int units);

class TForm1 : public plat::Form, public TBattleDisplay {
public:
    TForm1();
    ~TForm1() override;

    plat::PaintBox& EKR;
    plat::PaintBox& ISPIS;
    plat::PaintBox& PBAVION;
    plat::PaintBox& SMPBox;
    plat::PaintBox& Plevi;
    plat::PaintBox& Pgore;
    plat::PaintBox& Pdole;
    plat::PaintBox& Pdesni;
    plat::Panel& Panel1;
    plat::Image& IMAGEpaneL;
    plat::SpeedButton& sbtBuy;
    plat::Button& BTinfo;
    plat::Label& LbSKOR;
    plat::Button& BtPARE;
    plat::SpeedButton& sbtSTR;
    plat::SpeedButton& btHQ;
    plat::ListBox& LBinfo;
    plat::Label& lbT;
    plat::Label& LBpare;
    plat::Label& lbX;
    plat::Label& lbY;
    plat::Edit& eKOO;
    plat::Edit& EDGM;
    plat::Label& lbENDTURNPORUKA;
    plat::Button& btSTAND;
    plat::Button& BtREPAIR;
    plat::Timer T1SKROL;
    plat::Timer Tblink;
    plat::Timer TMavion;

    // Life cycle, buttons, keys and timers.
    void FormActivate();
    void FormPaint();
    void FormClose(plat::CloseAction& action);
    void FormKeyDown(plat::KeyCode& key, plat::ShiftState shift);
    void FormMouseMove();
    void Panel1MouseMove();
    void PBAVIONMouseMove();
    void LBinfoMouseMove();
    void btHQMouseMove();
    void btSTANDClick();
    void sbtSTRClick();
    void btHQClick();
    void sbtBuyClick();
    void BTinfoClick();
    void BtPAREClick();
    void BtREPAIRClick();
    void TblinkTimer();
    void TMavionTimer();

    // Map views, scrolling and the mini-map.
    void LayoutMiniMap();
    void DrawStrategicView();
    void ScrollTacticalView(int vx, int vy, int dx, int dy);
    void ToggleMiniMapViewRect(int vx, int vy);
    void T1SKROLTimer();
    void SMPBoxMouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void PleviMouseMove();
    void PgoreMouseMove();
    void PdoleMouseMove();
    void PdesniMouseMove();
    void FormDeactivate();

    // Orders on the map.
    void EKRMouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void EKRMouseMove(plat::ShiftState shift, int x, int y);
    void EKRMouseUp(plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void PBAVIONMouseDown(plat::MouseButton button, plat::ShiftState shift, int x, int y);
    void SMPBoxMouseMove();

    // The unit panel's parts, drawn on the panel being composed (the
    // OnScreen ones straight on the shown panel).
    void DrawStatRow(std::uint16_t id, int row);
    void DrawEmptyStatPips(int row);
    void DrawEmptyStatPipsOnScreen(int row);
    void DrawDamageIcons(std::uint16_t id);
    void DrawUnitRangePattern(std::uint16_t id);
    // The group list, shown in the panel while a rubber-band group is selected.
    void DrawGroupList();

    // The air-placement list.
    void DrawAirPlacementList();
    void DrawAirPlacementRow(std::uint16_t id, bool show);
    void DrawAirPlacementBar();
    void DrawPlacedAirRow(int shownRow);
    void EndAirPlacement();

    // TBattleDisplay: what the rules draw on the window.
    void RedrawMapCell(int x, int y) override;
    void RedrawUnit(std::uint16_t id) override;
    void DrawExplosionOnUnit(std::uint16_t id, int frame) override;
    void UpdateShipOverlay(std::uint16_t id, int clear) override;
    void DrawTacticalView() override;
    void DrawMiniMap() override;
    void DrawMiniMapCell(int x, int y, int unitX, int unitY) override;
    void ToggleMiniMapViewRect() override { ToggleMiniMapViewRect(GScrollXNow(), GScrollYNow()); }
    void ToggleRangeCircle(std::uint16_t id) override;
    void DrawUnitInfoPanel(std::uint16_t id, int full) override;
    void DrawStatRowOnScreen(std::uint16_t id, int row) override;
    void DrawUnitStatusStrip() override;
    void BattleLogInsert(const std::string& line, int index = 0) override;
    void BattleLogClear() override;
    void SetPhaseBanner(const std::string& caption, std::uint32_t background, std::uint32_t text,
                        bool visible) override;
    void RepaintPhaseBanner() override;
    void HidePhaseBanner() override;
    void SetBattleButtonEnabled(BattleButton button, bool enabled) override;
    void SetBattleLabel(BattleLabel label, const std::string& caption) override;
    void SetAirPlacementTimer(bool enabled) override;
    void PlaySoundEffect(TSoundCode code) override;
    bool IsBattleWindowActive() override;
    void BattleProcessMessages() override;
    bool ApplicationTerminated() override;
    void CloseBattleWindow() override;

    // Draws GTileBitmap at map cell (x, y) of the tactical view.
    void DrawTileAtCell(int x, int y);
    // How many battles this window has set up (tests look at it).
    int BattleSetUps() const { return setUps_; }
    int Closes() const { return closes_; }

private:
    static int GScrollXNow();
    static int GScrollYNow();
    // The panel bitmaps: loaded when the window is made and again after each close.
    void MakePanelBitmaps();
    void FreePanelBitmaps();
    void SetUpBattle();
    void StopEdgeScroll() { T1SKROL.SetEnabled(false); }
    // Repair and Production as the rules last set them, shown disabled while
    // the window would refuse them: Repair in the strategic view, during air
    // placement and in the wait for fire targets, Production in that wait.
    void ShowOrderButtons();
    // The turn label and the read-outs of map cell (x, y); x = 0 shows no cell.
    void ShowReadouts(int turn, int x, int y);
    // The map cell under the pointer while it rests on the map view, else (0, 0).
    plat::Point CellUnderPointer() const;
    bool PointerOnEdgeStrip() const;
    // The pointer has gone on past the screen edge of the running scroll's strip.
    bool PointerPastScrollEdge() const;
    void ClampOriginForView();
    int setUps_ = 0;
    int closes_ = 0;
    bool repairAllowed_ = false;
    bool buyAllowed_ = true;
    TBattleDisplay* previousDisplay_ = nullptr;
};

extern TForm1* Form1;
