/*
 * Shows a seven-page tutorial that compares the paper game with this one. The constructor builds
 * the pages once, each from a picture and the texts its Fill function lays out in fixed boxes; the
 * pictures are loaded later, as pages are reached. NEXT and BACK move the active page by one, keep
 * their own enabled states in step with the two ends and call LoadTutorialPagePicture. The tab
 * names, picture names, Fill functions and Image entries share one page index, so they must stay
 * in the same order.
 */
#include "screens/tutorial.h"

#include <string>

#include "battle/sound.h"
#include "data/game_state.h"
#include "screens/screen_look.h"
#include "screens/window_pictures.h"

namespace {
TWindowPictures gPictures;
}  // namespace

TFTUTOR* FTUTOR = nullptr;

namespace {

// Sizes the tables of tab names, pictures and Fill functions and bounds the page buttons. A new
// page needs an entry in each table, and the Image array must have room for it.
constexpr int kPages = 7;
const char* const kTabs[kPages] = {"main", "map", "move", "find enemy", "radar", "game turn", "victory"};
const char* const kPictures[kPages] = {"HQ.BMP", "UVOD.BMP", "GOTOVnos.BMP", "GOTOVHOOD.BMP",
                                       "TIRP.BMP", "UVOD.BMP", "hq.BMP"};

// Position and size in pixels, measured within the page.
struct TBox {
    int x, y, w, h;
};

// A text of a page: a box in colour bg (clNone: see-through), word-wrapped.
plat::Label& Text(plat::TabSheet& page, const TBox& b, const std::string& text, int height, plat::Color fg,
                  plat::Color bg = plat::clNone, bool bold = true, plat::Alignment align = plat::Alignment::Left) {
    plat::Label& l = page.Make<plat::Label>(text);
    // Wrapping needs a fixed width, so the label must not fit itself to its text; the box set at
    // the end decides the size.
    l.autoSize = false;
    l.wordWrap = true;
    ConfigureFont(l, "Arial", height, bold, fg);
    // clNone is a mark for no background and must not reach SetColor as a colour.
    if (bg == plat::clNone) {
        l.SetTransparent(true);
    } else {
        l.SetColor(bg);
    }
    l.SetAlignment(align);
    l.SetBounds(b.x, b.y, b.w, b.h);
    return l;
}

plat::Label& Heading(plat::TabSheet& page, const TBox& b, const std::string& text, plat::Color bg = plat::clNavy) {
    plat::Label& l = Text(page, b, text, 20, plat::clYellow, bg, true, plat::Alignment::Center);
    // Alignment centres the text across the box, layout centres it from top to bottom; a heading
    // needs both.
    l.layout = plat::TextLayout::Center;
    return l;
}

void PageNumber(plat::TabSheet& page, int n) {
    // Stands to the right of the heading, which ends at 10 + 690 = 700.
    plat::Label& l = Text(page, {708, 6, 36, 30}, std::to_string(n), 22, plat::clYellow, plat::clRed, true,
                          plat::Alignment::Center);
    l.layout = plat::TextLayout::Center;
}

// The two column banners of the comparison pages, at the tops of their columns.
void Banners(plat::TabSheet& page, int y) {
    Heading(page, {10, y, 360, 24}, " CLASSIC BATTLESHIP GAME ", plat::clMaroon);
    Heading(page, {384, y, 360, 24}, " VARNHOLT: TALLORN GAME ", plat::clGreen);
}

// The top of a comparison page: its number and heading, the two banners, and
// what each game does there, the classic game on the left.
void ComparisonPage(plat::TabSheet& page, int n, const std::string& heading, const std::string& classic,
                    const std::string& ours, int oursHeight = 64) {
    PageNumber(page, n);
    Heading(page, {10, 8, 690, 30}, heading);
    Banners(page, 48);
    // The columns start at 10 and 384, the same as their banners, and are both 360 wide, which
    // leaves a gap of 14. A box of 64 ends at 144, above the mouse lines that some pages add from
    // 176 on.
    Text(page, {10, 80, 360, 64}, classic, 15, plat::clBlack, plat::clSilver);
    Text(page, {384, 80, 360, oursHeight}, ours, 15, plat::clBlack, plat::clSilver);
}

// A mouse word in a blue box and what it does.
void MouseLine(plat::TabSheet& page, int x, int y, const std::string& word, const std::string& what) {
    // The word box is 150 wide and the explanation starts 6 pixels behind it. For x = 384 that is
    // 540, and the line ends at 730.
    Text(page, {x, y, 150, 20}, word, 14, plat::clWhite, plat::clBlue).layout = plat::TextLayout::Center;
    Text(page, {x + 156, y, 190, 20}, what, 14, plat::clBlack, plat::clSilver).layout = plat::TextLayout::Center;
}

void FillMainPage(plat::TabSheet& p) {
    Heading(p, {10, 8, 690, 30}, "WELCOME TO THE VARNHOLT:TALLORN TUTORIAL");
    Heading(p, {10, 48, 360, 24}, " CLASSIC BATTLESHIP GAME ", plat::clMaroon);
    Text(p, {10, 80, 734, 46},
         "You know the classic battleship game played on paper: each player hides his ships on a grid and "
         "the players take turns calling cells to fire at. Varnholt: Tallorn plays the same way, with three "
         "differences:",
         15, plat::clBlack, plat::clSilver);
    Text(p, {10, 156, 734, 26}, "1. The units of both players are on one map.", 16, plat::clYellow, plat::clNavy);
    Text(p, {10, 190, 734, 26}, "2. Units can move.", 16, plat::clYellow, plat::clNavy);
    Text(p, {10, 224, 734, 26}, "3. Units discover enemies by their radar.", 16, plat::clYellow, plat::clNavy);
    Text(p, {10, 370, 734, 22}, "Press NEXT to see how each of them works.", 15, plat::clWhite, plat::clGray);
}

void FillMapPage(plat::TabSheet& p) {
    // The welcome page has no number, so the printed number equals the page index: the map page
    // has index 1 and shows 1.
    ComparisonPage(p, 1, "MAP",
                   "Each player has his own grid of 10 x 10 fields. His ships stand on his grid, the enemy's "
                   "ships on the other.",
                   "All ships of both sides stand on one map. A map has from 18 x 18 up to 96 x 96 cells of "
                   "sea, coast, islands and ports.");
}

void FillMovePage(plat::TabSheet& p) {
    ComparisonPage(p, 2, "MOVING UNITS", "Ships never move: they stay where they were placed until they are sunk.",
                   "Ships, planes and submarines can move. Each unit moves once in every turn, as far as its "
                   "speed lets it.");
    Text(p, {384, 176, 352, 24}, " MOVE UNIT ", 16, plat::clWhite, plat::clRed);
    MouseLine(p, 384, 206, " LEFTCLICK ", "to select unit");
    MouseLine(p, 384, 230, " RIGHTCLICK ", "to select destination");
    Text(p, {384, 276, 352, 24}, " GROUP MOVE ", 16, plat::clWhite, plat::clRed);
    MouseLine(p, 384, 306, " DRAG (LEFTCLICK)", "to select an area");
    MouseLine(p, 384, 330, " RIGHTCLICK ", "to select destination");
}

void FillFindEnemyPage(plat::TabSheet& p) {
    ComparisonPage(p, 3, "FINDING ENEMY",
                   "You call a field of the enemy's grid and fire at it, without seeing what is there.",
                   "Units discover enemies by their radar, which makes the cells around them visible. A unit "
                   "that has discovered an enemy may fire at it.");
    Text(p, {384, 196, 352, 24}, " FIRE ", 16, plat::clWhite, plat::clRed);
    MouseLine(p, 384, 226, " RIGHTCLICK ", "to select the target");
}

void FillRadarPage(plat::TabSheet& p) {
    // This text is longer than those of the other comparison pages, hence the height of 84 in
    // place of the default 64.
    ComparisonPage(p, 4, "RADAR", "A field that has been called stays open for the rest of the game.",
                   "Cells opened by radar do not stay open: at the end of the game turn the radar ranges are "
                   "switched off and the cells become invisible again. Enemies seen there may have moved on.",
                   84);
}

void FillGameTurnPage(plat::TabSheet& p) {
    PageNumber(p, 5);
    Heading(p, {10, 8, 690, 30}, " GAME TURN ");
    const char* const steps[] = {
        "START OF THE GAME TURN",
        "PLAYER PHASE: your units move, turn their radar on, discover enemies and fire",
        "END OF THE PLAYER PHASE: radar ranges off, discovered enemies hidden",
        "ENEMY (PC) PHASE: the computer's units move, discover and fire the same way",
        "END OF THE GAME TURN",
    };
    // Boxes are 66 pixels apart and 40 high. Box 0 covers 56 to 96, its connecting bar 98 to 120,
    // and box 1 starts at 122.
    for (int i = 0; i < 5; ++i) {
        // The first and last steps mark the limits of the turn and get the heading colours; the
        // phases between them look like plain text.
        const bool edge = i == 0 || i == 4;
        Text(p, {120, 56 + 66 * i, 520, 40}, steps[i], 15, edge ? plat::clYellow : plat::clBlack,
             edge ? plat::clNavy : plat::clSilver, true, plat::Alignment::Center)
            .layout = plat::TextLayout::Center;
        // There are four bars for five boxes, as nothing follows the last one.
        if (i < 4) Text(p, {370, 98 + 66 * i, 20, 22}, "|", 18, plat::clYellow, plat::clNone, true);
    }
}

void FillVictoryPage(plat::TabSheet& p) {
    PageNumber(p, 6);
    Heading(p, {10, 8, 690, 30}, " VICTORY ");
    Text(p, {10, 50, 300, 24}, " MISSION TYPE ", 16, plat::clWhite, plat::clMaroon);
    Text(p, {316, 50, 428, 24}, " VICTORY CONDITIONS", 16, plat::clWhite, plat::clGreen);
    // Each row pairs a mission type with the condition that wins it, so the two texts must be
    // changed together.
    const char* const rows[5][2] = {
        {"Conquer the enemy's major ports", "Take every enemy major port before the turn limit"},
        {"Defend your ports", "Hold your major ports until the turn limit"},
        {"Destroy specific enemy ships", "Sink the enemy ships of the named type"},
        {"Secure a convoy to a friendly port", "Bring the escorted ships into the named port"},
        {"Eliminate all enemy units", "Destroy every enemy unit on the map"},
    };
    // Rows are 38 apart and 34 high. The fifth covers 232 to 266, which leaves room above the note
    // at 290; a sixth would end at 304 and run into it.
    for (int i = 0; i < 5; ++i) {
        Text(p, {10, 80 + 38 * i, 300, 34}, rows[i][0], 14, plat::clYellow, plat::clNavy).layout = plat::TextLayout::Center;
        Text(p, {316, 80 + 38 * i, 428, 34}, rows[i][1], 14, plat::clBlack, plat::clSilver).layout =
            plat::TextLayout::Center;
    }
    Text(p, {10, 290, 734, 44},
         "The briefing and the turn report show how many turns each victory allows. "
         "The main help (HELP in the menu) tells the rest.",
         15, plat::clWhite, plat::clGray);
}

}  // namespace

TFTUTOR::TFTUTOR()
    : Label1(Make<plat::Label>("Varnholt: Tallorn  TUTORIAL")),
      btBACK(Make<plat::Button>("BACK")),
      btNEXT(Make<plat::Button>("NEXT")),
      btCLOSE(Make<plat::Button>("CLOSE")),
      PC(Make<TTutorialPages>()) {
    FTUTOR = this;
    borderStyle = plat::BorderStyle::None;
    position = plat::FormPosition::ScreenCenter;
    SetClientSize(764, 489);
    SetColor(plat::clGray);
    ConfigureFont(*this, "Arial", 15, true, plat::clWindowText);
    ConfigureFont(Label1, "Arial", 24, true, plat::clAqua);
    Label1.SetTransparent(true);
    Label1.autoSize = false;
    Label1.SetBounds(6, 5, 323, 29);
    btBACK.SetBounds(429, 6, 108, 27);
    btNEXT.SetBounds(539, 6, 102, 27);
    btCLOSE.SetBounds(700, 4, 61, 27);
    btBACK.onClick = [this] { btBACKClick(); };
    btNEXT.onClick = [this] { btNEXTClick(); };
    btCLOSE.onClick = [this] { btCLOSEClick(); };

    PC.SetBounds(1, 41, 761, 443);
    // Seven tabs of 107 take 749 pixels, which fits the control's width of 761.
    PC.tabWidth = 107;
    // Same order as kTabs and kPictures; the loop below calls entry i for page i.
    void (*const fill[kPages])(plat::TabSheet&) = {FillMainPage,      FillMapPage,   FillMovePage,     FillFindEnemyPage,
                                                  FillRadarPage,     FillGameTurnPage, FillVictoryPage};
    for (int i = 0; i < kPages; ++i) {
        plat::TabSheet& page = PC.AddPage(kTabs[i]);
        // Made before the page's texts, so it comes first among the children of the sheet, with
        // the texts after it. It stays without a picture until the page is reached.
        Image[i] = &page.Make<plat::Image>();
        Image[i]->autoSize = true;
        Image[i]->SetPos(0, 0);
        fill[i](page);
    }
    onShow = [] { gPictures.Reset(); };
    onActivate = [this] { FormActivate(); };
}

TFTUTOR::~TFTUTOR() {
    // Clears the pointer just when it still names this window.
    if (FTUTOR == this) FTUTOR = nullptr;
}

// Puts the window back on the first page whenever it is activated, with BACK off because there is
// nothing before that page. The first picture is loaded here since no button leads to it on
// opening.
void TFTUTOR::FormActivate() {
    btNEXT.SetEnabled(true);
    btBACK.SetEnabled(false);
    PC.SetActivePageIndex(0);
    if (plat::Bitmap pic; gPictures.Load("\\BMP\\MENI\\HQ.BMP", pic)) Image[0]->SetPicture(pic);
}

void TFTUTOR::LoadTutorialPagePicture() {
    const int page = PC.ActivePageIndex();
    // Keeps an index outside the seven pages, such as -1 for no active page, away from kPictures
    // and Image.
    if (page < 0 || page >= kPages) return;
    // When the file cannot be loaded the page keeps the picture it had, or none, and its texts
    // still show.
    if (plat::Bitmap pic; gPictures.Load(std::string("\\BMP\\MENI\\") + kPictures[page], pic)) Image[page]->SetPicture(pic);
}

void TFTUTOR::btNEXTClick() {
    // Read before the move, so the tests below speak of the page being left: 0 means BACK becomes
    // useful, and 5 means the last page, index 6, has just been reached.
    const int page = PC.ActivePageIndex();
    if (page >= kPages - 1) return;
    PC.SetActivePageIndex(page + 1);
    if (page == 0) btBACK.SetEnabled(true);
    if (page == kPages - 2) {
        btNEXT.SetEnabled(false);
        PlaySoundEffect(253);
    }
    // Comes after the page change, because it loads the picture of whichever page is active by
    // then.
    LoadTutorialPagePicture();
}

void TFTUTOR::btBACKClick() {
    const int page = PC.ActivePageIndex();
    if (page <= 0) return;
    PC.SetActivePageIndex(page - 1);
    // Mirrors btNEXTClick: leaving page 1 arrives at the first page, where BACK goes off, and
    // leaving page 6 makes NEXT useful again.
    if (page == 1) {
        btBACK.SetEnabled(false);
        PlaySoundEffect(253);
    }
    if (page == kPages - 1) btNEXT.SetEnabled(true);
    LoadTutorialPagePicture();
}

// BACK is not touched here; FormActivate switches it off when the window is activated.
void TFTUTOR::ShowFirstPageModal() {
    PC.SetActivePageIndex(0);
    btNEXT.SetEnabled(true);
    ShowModal();
}

// Leaves the window on its first page for the next showing. BACK stays enabled until FormActivate
// switches it off, and meanwhile btBACKClick returns at once on page 0.
void TFTUTOR::btCLOSEClick() {
    PlaySoundEffect(253);
    btNEXT.SetEnabled(true);
    btBACK.SetEnabled(true);
    PC.SetActivePageIndex(0);
    Close();
}
