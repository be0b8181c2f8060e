// The controls: their events, their semantics and what they put on the screen.
#include <filesystem>
#include <fstream>

#include "platform/binary_io.h"
#include "platform/error.h"
#include "platform/font.h"
#include "platform_ui_fixture.h"
#include "png_decode.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

struct ScreenForm : Form {
    ScreenForm() {
        SetWindowState(WindowState::Maximized);
        SetColor(clGray);
    }
};

}  // namespace

TEST_F(UiTest, LabelsSizeThemselvesAlignAndRepaintAtOnce) {
    if (!FontsAvailable()) GTEST_SKIP() << "no fonts";
    ScreenForm f;
    auto& l = f.Make<Label>("PP:0");
    l.SetPos(100, 50);
    const int w = l.Width();
    EXPECT_GT(w, 0);
    l.SetCaption("PP:1000");
    EXPECT_GT(l.Width(), w);
    EXPECT_EQ(l.Left(), 100);
    // Right-aligned auto-size labels keep their right edge.
    auto& r = f.Make<Label>("9");
    r.SetAlignment(Alignment::Right);
    r.SetPos(149, 96);
    const int right = r.Left() + r.Width();
    r.SetCaption("99");
    EXPECT_EQ(r.Left() + r.Width(), right);
    // A fixed-size label with centred text.
    auto& banner = f.Make<Label>(" END ");
    banner.SetAutoSize(false);
    banner.SetBounds(0, 200, 202, 17);
    banner.SetAlignment(Alignment::Center);
    banner.SetColor(clYellow);
    EXPECT_EQ(banner.Width(), 202);
    f.Show();
    App().ProcessMessages();
    EXPECT_EQ(App().ScreenPixel(1, 201), clYellow);
    // Repaint shows a change before any loop runs, on a transparent label too.
    const int presents = App().PresentCount();
    banner.SetColor(clRed);
    banner.Repaint();
    EXPECT_EQ(App().PresentCount(), presents + 1);
    EXPECT_EQ(App().ScreenPixel(1, 201), clRed);
    l.SetTransparent(true);
    l.Font().color = clWhite;
    l.Repaint();
    bool white = false, grey = false;
    for (int x = l.Left(); x < l.Left() + l.Width(); ++x)
        for (int y = l.Top(); y < l.Top() + l.Height(); ++y) {
            const Color c = App().ScreenPixel(x, y);
            white |= c == clWhite;
            grey |= c == clGray;
        }
    EXPECT_TRUE(white);
    EXPECT_TRUE(grey);  // the form shows through
    f.Hide();
}

TEST_F(UiTest, ButtonsClickByMouseAndKeysAndEndModalForms) {
    Form f;
    f.SetBounds(100, 100, 300, 200);
    auto& ok = f.Make<Button>("OK");
    ok.SetBounds(10, 10, 75, 25);
    ok.isDefault = true;
    auto& cancel = f.Make<Button>("Cancel");
    cancel.SetBounds(100, 10, 75, 25);
    cancel.cancel = true;
    cancel.modalResult = mrCancel;
    auto& off = f.Make<Button>("Off");
    off.SetBounds(200, 10, 75, 25);
    off.SetEnabled(false);
    int okClicks = 0, offClicks = 0;
    ok.onClick = [&] { ++okClicks; };
    off.onClick = [&] { ++offClicks; };
    struct Case {
        const char* name;
        std::function<void()> post;
        int okClicks;
        ModalResult result;
    };
    const std::vector<Case> cases = {
        {"click OK then Escape", [&] { ClickOn(ok); App().PostKey(key::Escape); }, 1, mrCancel},
        {"Enter hits the default button", [&] { App().PostKey(key::Return); App().PostKey(key::Escape); }, 1, mrCancel},
        {"disabled button", [&] { ClickOn(off); ClickOn(cancel); }, 0, mrCancel},
        {"press and release outside", [&] {
             const Point p = Centre(ok);
             App().PostMouseDown(p.x, p.y);
             App().PostMouseMove(p.x + 200, p.y + 100);
             App().PostMouseUp(p.x + 200, p.y + 100);
             ClickOn(cancel);
         }, 0, mrCancel},
    };
    for (const auto& c : cases) {
        okClicks = 0;
        f.onShow = c.post;
        EXPECT_EQ(f.ShowModal(), c.result) << c.name;
        EXPECT_EQ(okClicks, c.okClicks) << c.name;
    }
    EXPECT_EQ(offClicks, 0);
}

TEST_F(UiTest, FlatSpeedButtonsShowTheirBevelOnlyUnderThePointer) {
    ScreenForm f;
    auto& sb = f.Make<SpeedButton>("ABOUT");
    sb.flat = true;
    sb.SetBounds(3, 489, 170, 33);
    int clicks = 0;
    sb.onClick = [&] { ++clicks; };
    f.Show();
    RunPosted();
    EXPECT_EQ(App().ScreenPixel(3, 489), clGray);
    App().PostMouseMove(50, 500);
    RunPosted();
    EXPECT_EQ(App().ScreenPixel(3, 489), clBtnHighlight);
    ClickOn(sb);
    App().PostMouseMove(500, 100);
    RunPosted();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(App().ScreenPixel(3, 489), clGray);
    f.Hide();
}

TEST_F(UiTest, EditTakesTypedTextUpToItsLimitAndReportsEnter) {
    Form f;
    f.SetBounds(0, 0, 300, 100);
    auto& e = f.Make<Edit>();
    e.SetBounds(10, 10, 150, 21);
    e.maxLength = 5;
    int enters = 0, changes = 0;
    e.onKeyDown = [&](KeyCode& k, ShiftState) {
        if (k == key::Return) ++enters;
    };
    e.onChange = [&] { ++changes; };
    f.Show();
    ClickOn(e);
    App().PostText("Admiral");
    App().PostKey(key::Back);
    App().PostKey(key::Home);
    App().PostText("\xC4");  // Latin-1 passes through
    App().PostKey(key::Return);
    RunPosted();
    EXPECT_TRUE(e.Focused());
    EXPECT_EQ(e.Text(), "\xC4" "Admi");
    EXPECT_EQ(e.CaretPos(), 1);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(changes, 7);
    // Without a limit the field takes anything; the game checks the length itself.
    e.maxLength = 0;
    App().PostText(std::string(20, 'x'));
    RunPosted();
    EXPECT_EQ(e.Text().size(), 25u);
    f.Hide();
}

TEST_F(UiTest, ReadOnlyMemoLoadsAFileWithAnyLineEnds) {
    const fs::path p = fs::temp_directory_path() / "tallorn_memo_test.txt";
    {
        std::ofstream out(p, std::ios::binary);
        out << "FIRST\r\nSECOND\nTHIRD\rLAST";
    }
    Form f;
    auto& m = f.Make<Memo>();
    m.alignment = Alignment::Center;
    m.LoadFromFile(p.string());
    EXPECT_EQ(m.lines, (std::vector<std::string>{"FIRST", "SECOND", "THIRD", "LAST"}));
    EXPECT_THROW(m.LoadFromFile((p.string() + ".missing")), FileError);
    EXPECT_EQ(m.lines.size(), 4u);  // a failed load keeps what was there
    fs::remove(p);
}

TEST_F(UiTest, ListBoxInsertsAtAnIndexAndScrolls) {
    ScreenForm f;
    auto& lb = f.Make<ListBox>();
    lb.SetBounds(1, 23, 200, 74);
    lb.itemHeight = 11;
    lb.SetColor(clGray);
    int clicks = 0;
    lb.onClick = [&] { ++clicks; };
    lb.Add("first");
    lb.Insert(0, "newest");
    lb.Insert(1, "second line");
    EXPECT_EQ(lb.Items(), (std::vector<std::string>{"newest", "second line", "first"}));
    EXPECT_THROW(lb.Insert(5, "x"), RangeError);
    EXPECT_THROW(lb.Item(3), RangeError);
    EXPECT_FALSE(lb.HasScrollBar());
    for (int i = 0; i < 10; ++i) lb.Insert(0, "line " + std::to_string(i));
    EXPECT_EQ(lb.VisibleRows(), 6);
    EXPECT_TRUE(lb.HasScrollBar());
    f.Show();
    // A click on the second visible row selects it; the scroll bar's down arrow scrolls.
    App().PostClick(50, 23 + 2 + 11 + 5);
    App().PostClick(1 + 200 - 2 - 8, 23 + 74 - 2 - 8);
    RunPosted();
    EXPECT_EQ(lb.ItemIndex(), 1);
    EXPECT_EQ(lb.TopIndex(), 1);
    EXPECT_GE(clicks, 1);
    lb.Clear();
    EXPECT_EQ(lb.Count(), 0);
    EXPECT_EQ(lb.ItemIndex(), -1);
    f.Hide();
}

TEST_F(UiTest, CheckBoxesToggleAndRadioButtonsExcludeEachOther) {
    Form f;
    f.SetBounds(0, 0, 300, 200);
    auto& cb = f.Make<CheckBox>("Sound");
    cb.SetBounds(10, 10, 100, 17);
    auto& g = f.Make<GroupBox>("Level");
    g.SetBounds(10, 40, 200, 100);
    auto& r1 = g.Make<RadioButton>("CADET");
    r1.SetBounds(10, 20, 100, 17);
    auto& r2 = g.Make<RadioButton>("CAPTAIN");
    r2.SetBounds(10, 40, 100, 17);
    r1.SetChecked(true);
    int cbClicks = 0;
    cb.onClick = [&] { ++cbClicks; };
    f.Show();
    ClickOn(cb);
    ClickOn(r2);
    RunPosted();
    EXPECT_TRUE(cb.Checked());
    EXPECT_EQ(cbClicks, 1);
    EXPECT_TRUE(r2.Checked());
    EXPECT_FALSE(r1.Checked());
    App().PostKey(key::Space);  // the focused radio button stays checked
    RunPosted();
    EXPECT_TRUE(r2.Checked());
    f.Hide();
}

namespace {
struct GridForm : ScreenForm {
    GridForm() {
        grid = &Make<DrawGrid>();
        grid->SetBounds(27, 46, 278, 153);
        grid->SetColCount(4);
        grid->SetRowCount(20);
        grid->fixedCols = 0;
        grid->rowSelect = true;
        grid->SetDefaultRowHeight(20);
        grid->SetColWidth(1, 0);
        grid->SetColWidth(2, 0);
        grid->SetColWidth(3, 200);
        grid->SetColWidth(0, 40);
        grid->onSelectCell = [this](int col, int row, bool& can) {
            events.push_back({row, grid->Row()});
            (void)col;
            can = row != 13;
        };
        grid->onDrawCell = [this](int col, int row, const Rect& r, GridCellState) {
            drawn.push_back({col, row});
            // Drawing past the cell is allowed: the canvas is clipped to the grid only.
            Canvas& c = grid->GetCanvas();
            if (col == 3 && row == 1) {
                c.SetPixel(r.left - 5, r.top + 1, clRed);
                clipOk = c.Pixel(r.left - 5, r.top + 1) == clRed;
            }
        };
    }
    DrawGrid* grid;
    std::vector<std::pair<int, int>> events;  // (picked row, Row during the event)
    std::vector<std::pair<int, int>> drawn;
    bool clipOk = false;
};
}  // namespace

TEST_F(UiTest, DrawGridSelectsOnEveryClickAndKeyButOnRowChangesOnlyWhenDifferent) {
    GridForm f;
    auto& g = *f.grid;
    f.Show();
    RunPosted();
    // Zero-width columns are never drawn.
    for (const auto& [c, r] : f.drawn) EXPECT_TRUE(c == 0 || c == 3);
    EXPECT_TRUE(f.clipOk);
    EXPECT_TRUE(g.HasVertScrollBar());
    g.SetRow(5);
    g.SetRow(5);
    EXPECT_EQ(f.events, (std::vector<std::pair<int, int>>{{5, 1}}));
    EXPECT_EQ(g.Row(), 5);
    f.events.clear();
    // A click on the row already current still runs the event.
    const Rect r5 = g.CellRect(3, 5);
    ASSERT_FALSE(r5.Empty());
    const Point o = g.ScreenOrigin();
    App().PostClick(o.x + r5.left + 5, o.y + r5.top + 5);
    App().PostClick(o.x + r5.left + 5, o.y + r5.top + 5);
    App().PostKey(key::Down);
    RunPosted();
    EXPECT_EQ(f.events, (std::vector<std::pair<int, int>>{{5, 5}, {5, 5}, {6, 5}}));
    EXPECT_EQ(g.Row(), 6);
    // Refused rows stay unpicked; keys scroll the current row into view.
    f.events.clear();
    g.SetRow(13);
    EXPECT_EQ(g.Row(), 6);
    g.SetRow(19);
    EXPECT_EQ(g.Row(), 19);
    EXPECT_GT(g.TopRow(), 1);
    App().PostKey(key::Down);  // at the last row: picked again
    RunPosted();
    EXPECT_EQ(f.events.back(), (std::pair<int, int>{19, 19}));
    EXPECT_THROW(g.SetRow(20), RangeError);
    // The fixed row is not a pick.
    f.events.clear();
    g.SetTopRow(1);
    const Rect fixed = g.CellRect(0, 0);
    App().PostClick(o.x + fixed.left + 3, o.y + fixed.top + 3);
    RunPosted();
    EXPECT_TRUE(f.events.empty());
    f.Hide();
}

namespace {
// A grid of 300 x 150 with a border: room for 296 x 146 of cells, 280 x 130
// beside both bars. Fixed columns are 50 wide, the others 40; rows 20 high.
// Each cell paints itself in a colour of its own, so the screen tells which
// column lies where.
struct ScrollGridForm : ScreenForm {
    static constexpr int kLeft = 20, kTop = 30, kWidth = 300, kHeight = 150;
    ScrollGridForm(int fixedCols, int cols, int rows, bool rowSelect = true) {
        grid = &Make<DrawGrid>();
        grid->SetBounds(kLeft, kTop, kWidth, kHeight);
        grid->gridLineWidth = 0;
        grid->fixedCols = fixedCols;
        grid->rowSelect = rowSelect;
        grid->horzScrollBar = true;
        grid->SetColCount(cols);
        grid->SetRowCount(rows);
        grid->SetDefaultRowHeight(20);
        for (int c = 0; c < cols; ++c) grid->SetColWidth(c, c < fixedCols ? 50 : 40);
        grid->onDrawCell = [this](int col, int row, const Rect& r, GridCellState) {
            look::FillRect(grid->GetCanvas(), r, CellColor(col, row));
        };
    }
    static Color CellColor(int col, int row) { return MakeColor(8 * col + 4, 8 * row + 4, 0x55); }
    // Screen point of a point in the grid.
    Point At(int x, int y) const {
        const Point o = grid->ScreenOrigin();
        return {o.x + x, o.y + y};
    }
    Color PixelAt(int x, int y) const {
        const Point p = At(x, y);
        return App().ScreenPixel(p.x, p.y);
    }
    void ClickAt(int x, int y) const {
        const Point p = At(x, y);
        App().PostClick(p.x, p.y);
    }
    // Inside the raised thumb (plain button face) rather than the checkered track.
    bool ThumbAt(int x, int y) const { return PixelAt(x, y) == clBtnFace && PixelAt(x + 1, y) == clBtnFace; }
    DrawGrid* grid;
};
}  // namespace

TEST_F(UiTest, ScrollLookThumbsOfBothDirectionsAreTheSameShape) {
    // The horizontal thumb is the vertical one turned on its side.
    const Rect v{10, 20, 26, 220}, h{20, 10, 220, 26};
    const struct { int first, visible, total; } cases[] = {
        {0, 5, 20}, {7, 5, 20}, {15, 5, 20}, {40, 5, 20}, {-3, 5, 20}, {0, 1, 200}, {0, 20, 20}, {0, 30, 20},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.first << " " << k.visible << " " << k.total);
        const Rect tv = look::VThumb(v, k.first, k.visible, k.total);
        const Rect th = look::HThumb(h, k.first, k.visible, k.total);
        EXPECT_EQ(th, (Rect{tv.top, tv.left, tv.bottom, tv.right}));
        EXPECT_EQ(th.Empty(), k.total <= k.visible);
    }
}

TEST_F(UiTest, DrawGridShowsEachScrollBarOnlyWhereTheCellsDoNotFit) {
    const struct {
        const char* what;
        int fixedCols, cols, rows;
        bool horzFlag;
        bool vert, horz;
    } cases[] = {
        // 296 x 146 without bars, 280 x 130 beside them.
        {"columns fit, rows do not", 1, 6, 20, true, true, false},        // 250 wide
        {"columns fit, rows fit", 1, 6, 7, true, false, false},           // 140 high
        {"columns do not fit", 1, 8, 6, true, false, true},               // 330 wide, 120 high
        {"columns fit only without the vertical bar", 1, 7, 20, true, true, true},  // 290 wide
        {"rows fit only without the horizontal bar", 1, 8, 7, true, true, true},
        {"no horizontal bar asked for", 1, 30, 20, false, true, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        ScrollGridForm f(k.fixedCols, k.cols, k.rows);
        f.grid->horzScrollBar = k.horzFlag;
        f.Show();
        RunPosted();
        EXPECT_EQ(f.grid->HasVertScrollBar(), k.vert);
        EXPECT_EQ(f.grid->HasHorzScrollBar(), k.horz);
        // The left arrow of a horizontal bar, or else row 6's first cell reaching down to the border.
        const int y = ScrollGridForm::kHeight - 10;
        EXPECT_EQ(f.PixelAt(10, y), k.horz ? clBlack : ScrollGridForm::CellColor(0, 6));
        // With both, the corner between them is plain button face.
        if (k.vert && k.horz) {
            EXPECT_EQ(f.PixelAt(ScrollGridForm::kWidth - 10, y), clBtnFace);
            EXPECT_EQ(f.PixelAt(ScrollGridForm::kWidth - 9, y), clBtnFace);
        }
        // The vertical bar stops above the horizontal one: its down arrow sits over it.
        if (k.vert) {
            EXPECT_EQ(f.PixelAt(ScrollGridForm::kWidth - 10, (k.horz ? 124 : 140)), clBlack);
        }
        f.Hide();
    }
}

// One fixed column and 20 of 40 px: 5 fit beside the fixed one, so the left
// column runs from 1 to 16. The bar lies at y 132..148, arrows at x 2..18 and
// 266..282, the thumb (62 px, a fifth of the track's 248) between them.
TEST_F(UiTest, DrawGridBarArrowsScrollAColumnAndTheTrackAPageWithinBothEnds) {
    ScrollGridForm f(1, 21, 20);
    auto& g = *f.grid;
    f.Show();
    RunPosted();
    ASSERT_TRUE(g.HasHorzScrollBar());
    EXPECT_EQ(g.LeftCol(), 1);
    EXPECT_EQ(g.VisibleColCount(), 5);
    const int leftArrow = 10, rightArrow = 274, early = 22, late = 262, y = 140;
    const struct {
        int start, x, left;
    } cases[] = {
        {2, leftArrow, 1},  {1, leftArrow, 1},   {1, rightArrow, 2}, {15, rightArrow, 16}, {16, rightArrow, 16},
        {1, late, 6},       {14, late, 16},      {16, early, 11},    {3, early, 1},
        {8, 135, 8},  // on the thumb (104..166 at the eighth column): nothing scrolls
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "from " << k.start << " at x " << k.x);
        g.SetLeftCol(k.start);
        RunPosted();
        ASSERT_EQ(g.LeftCol(), k.start);
        f.ClickAt(k.x, y);
        RunPosted();
        EXPECT_EQ(g.LeftCol(), k.left);
    }
    // The thumb follows: at the start just after the left arrow, at the end just before the right one.
    g.SetLeftCol(1);
    RunPosted();
    EXPECT_TRUE(f.ThumbAt(40, y));
    EXPECT_FALSE(f.ThumbAt(240, y));
    g.SetLeftCol(99);
    RunPosted();
    EXPECT_EQ(g.LeftCol(), 16);
    EXPECT_FALSE(f.ThumbAt(40, y));
    EXPECT_TRUE(f.ThumbAt(240, y));
    // A bar click picks no row.
    EXPECT_EQ(g.Row(), 1);
    f.Hide();
}

TEST_F(UiTest, DrawGridScrolledSidewaysHitsAndPaintsTheColumnsInView) {
    ScrollGridForm f(1, 21, 20);
    auto& g = *f.grid;
    f.Show();
    RunPosted();
    EXPECT_EQ(f.PixelAt(60, 30), ScrollGridForm::CellColor(1, 1));
    g.SetLeftCol(4);
    RunPosted();
    // The fixed column stays; column 4 follows it, column 9 is cut by the vertical bar.
    EXPECT_EQ(g.CellRect(0, 2), Bounds(2, 42, 50, 20));
    EXPECT_EQ(g.CellRect(4, 2), Bounds(52, 42, 40, 20));
    EXPECT_EQ(g.CellRect(6, 2), Bounds(132, 42, 40, 20));
    EXPECT_TRUE(g.CellRect(3, 2).Empty());
    EXPECT_TRUE(g.CellRect(10, 2).Empty());
    const struct {
        int x, y, col, row;
        Color shown;
    } cases[] = {
        {10, 30, 0, 1, ScrollGridForm::CellColor(0, 1)},   {55, 30, 4, 1, ScrollGridForm::CellColor(4, 1)},
        {140, 50, 6, 2, ScrollGridForm::CellColor(6, 2)},  {275, 110, 9, 5, ScrollGridForm::CellColor(9, 5)},
        {90, 10, 4, 0, ScrollGridForm::CellColor(4, 0)},  // the fixed row scrolls with the columns
        {290, 50, -1, -1, clBtnFace},                       // vertical bar
        {100, 140, -1, -1, 0},                              // horizontal bar
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        EXPECT_EQ(g.MouseCell(k.x, k.y), (Point{k.col, k.row}));
        if (k.col >= 0) {
            EXPECT_EQ(f.PixelAt(k.x, k.y), k.shown);
        }
    }
    // A click picks the row under it and leaves the columns where they are.
    f.ClickAt(140, 50);
    RunPosted();
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.LeftCol(), 4);
    EXPECT_EQ(f.PixelAt(140, 50), ScrollGridForm::CellColor(6, 2));
    f.Hide();
}

TEST_F(UiTest, DrawGridRowPicksKeepTheColumnsButCellPicksBringTheirColumnIntoView) {
    {
        ScrollGridForm f(1, 21, 20);
        auto& g = *f.grid;
        f.Show();
        g.SetLeftCol(7);
        f.ClickAt(100, 50);
        for (const KeyCode k : {key::Down, key::Down, key::PageDown, key::End, key::Home, key::Left, key::Right})
            App().PostKey(k);
        RunPosted();
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.LeftCol(), 7);
        g.SetRow(19);
        EXPECT_EQ(g.LeftCol(), 7);
        f.Hide();
    }
    {
        ScrollGridForm f(1, 21, 20, false);
        auto& g = *f.grid;
        f.Show();
        ASSERT_EQ(g.Col(), 1);
        f.ClickAt(100, 50);  // makes the grid focused; column 2
        for (int i = 0; i < 6; ++i) App().PostKey(key::Right);
        RunPosted();
        EXPECT_EQ(g.Col(), 8);
        EXPECT_EQ(g.LeftCol(), 4);
        for (int i = 0; i < 5; ++i) App().PostKey(key::Left);
        RunPosted();
        EXPECT_EQ(g.Col(), 3);
        EXPECT_EQ(g.LeftCol(), 3);
        // A click on the column cut at the right edge shows it whole.
        f.ClickAt(275, 50);
        RunPosted();
        EXPECT_EQ(g.Col(), 8);
        EXPECT_EQ(g.LeftCol(), 4);
        f.Hide();
    }
}

TEST_F(UiTest, PageControlSwitchesPagesByItsTabs) {
    Form f;
    f.SetBounds(0, 0, 400, 300);
    auto& pc = f.Make<PageControl>();
    pc.SetBounds(10, 10, 300, 200);
    auto& p1 = pc.AddPage("Units");
    auto& p2 = pc.AddPage("Losses");
    auto& inside = p2.Make<Button>("on page 2");
    inside.SetBounds(10, 10, 80, 25);
    int changes = 0, insideClicks = 0;
    pc.onChange = [&] { ++changes; };
    inside.onClick = [&] { ++insideClicks; };
    EXPECT_EQ(pc.ActivePage(), &p1);
    EXPECT_FALSE(p2.Visible());
    f.Show();
    const Rect tab = pc.TabRect(1);
    const Point o = pc.ScreenOrigin();
    App().PostClick(o.x + tab.left + 5, o.y + tab.top + 5);
    App().PostCall([&] { ClickOn(inside); });
    RunPosted();
    EXPECT_EQ(pc.ActivePageIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(insideClicks, 1);
    EXPECT_TRUE(p2.Visible());
    EXPECT_FALSE(p1.Visible());
    f.Hide();
}

// Controls made before their form's font is set take it, down through the
// pages of a page control, until they get a font of their own.
TEST_F(UiTest, ControlsFollowTheirParentsFontUntilTheyHaveTheirOwn) {
    if (!FontsAvailable()) GTEST_SKIP() << "no fonts";
    Form f;
    f.SetBounds(0, 0, 400, 300);
    auto& button = f.Make<Button>("NEXT");
    auto& own = f.Make<Button>("CLOSE");
    own.Font().SetHeight(11);
    auto& pc = f.Make<PageControl>();
    pc.SetBounds(10, 40, 380, 250);
    auto& label = pc.AddPage("main").Make<Label>("on the page");
    const int smallWidth = label.Width();
    const int smallTab = pc.TabRect(0).Width();

    Font big = f.GetFont();
    big.name = "Arial";
    big.SetHeight(15);
    big.bold = true;
    f.SetFont(big);
    EXPECT_TRUE(button.ParentFont());
    EXPECT_EQ(button.GetFont(), big);
    EXPECT_EQ(label.GetFont(), big);
    EXPECT_GT(label.Width(), smallWidth) << "an auto-sized label follows the new font";
    EXPECT_GT(pc.TabRect(0).Width(), smallTab);
    EXPECT_FALSE(own.ParentFont());
    EXPECT_EQ(own.GetFont().Height(), 11);

    // A change of its own stops a control following; it can follow again.
    button.Font().color = clRed;
    EXPECT_FALSE(button.ParentFont());
    big.SetHeight(20);
    f.SetFont(big);
    EXPECT_EQ(button.GetFont().Height(), 15);
    EXPECT_EQ(label.GetFont().Height(), 20);
    button.SetParentFont(true);
    EXPECT_EQ(button.GetFont(), big);

    // Tabs of a set width, whatever their captions.
    pc.AddPage("find enemy");
    pc.tabWidth = 107;
    EXPECT_EQ(pc.TabRect(0).Width(), 107);
    EXPECT_EQ(pc.TabRect(1).Width(), 107);
    EXPECT_EQ(pc.TabRect(1).left, pc.TabRect(0).right);
}

TEST_F(UiTest, ProgressBarStepItShowsAtOnce) {
    ScreenForm f;
    auto& pb = f.Make<ProgressBar>();
    pb.SetBounds(248, 530, 281, 17);
    pb.SetRange(1, 18);
    pb.step = 1;
    f.Show();
    App().ProcessMessages();
    const int x = 248 + 3, y = 530 + 8;
    EXPECT_NE(App().ScreenPixel(x, y), clHighlight);
    for (int i = 0; i < 17; ++i) pb.StepIt();
    EXPECT_EQ(pb.Position(), 18);
    EXPECT_EQ(App().ScreenPixel(x, y), clHighlight);  // no loop has run
    pb.StepIt();                                      // past the end it starts over
    EXPECT_EQ(pb.Position(), 2);
    f.Hide();
}

TEST_F(UiTest, ImagesShapesAndPanelsPaintWhereTheyLie) {
    ScreenForm f;
    auto& panel = f.Make<Panel>();
    panel.SetBounds(590, 466, 207, 131);
    panel.SetColor(clSilver);
    auto& img = panel.Make<Image>();
    img.autoSize = true;
    Bitmap pic(200, 39, clNavy);
    img.SetPicture(pic);
    img.SetPos(0, 92);
    EXPECT_EQ(img.Width(), 200);
    auto& shape = f.Make<Shape>();
    shape.SetBounds(8, 10, 12, 12);
    shape.brush.color = clYellow;
    f.Show();
    RunPosted();
    EXPECT_EQ(App().ScreenPixel(590 + 10, 466 + 100), clNavy);
    EXPECT_EQ(App().ScreenPixel(590 + 100, 466 + 50), clSilver);
    EXPECT_EQ(App().ScreenPixel(14, 16), clYellow);
    // Drawing on the image's canvas changes its picture.
    img.GetCanvas().SetPixel(0, 0, clLime);
    RunPosted();
    EXPECT_EQ(App().ScreenPixel(590, 466 + 92), clLime);
    f.Hide();
}

TEST_F(UiTest, PaintBoxDrawingOutsidePaintStaysOnTheFormSurface) {
    ScreenForm f;
    auto& pb = f.Make<PaintBox>();
    pb.SetBounds(1, 1, 588, 588);
    pb.onPaint = [&] {
        Canvas& c = pb.GetCanvas();
        c.brush.color = clBlue;
        c.FillRect(Bounds(0, 0, 588, 588));
    };
    f.Show();
    RunPosted();
    EXPECT_EQ(App().ScreenPixel(300, 300), clBlue);
    Canvas& c = pb.GetCanvas();
    c.pen.mode = PenMode::NotXor;
    c.pen.color = clBlack;
    c.MoveTo(10, 20);
    c.LineTo(30, 20);
    EXPECT_EQ(App().ScreenPixel(11, 21), (~(clBlack ^ clBlue)) & 0xFFFFFF);
    // Clipped to the paint box: nothing lands beside it.
    c.pen.mode = PenMode::Copy;
    c.MoveTo(-5, 700);
    c.LineTo(700, 700);
    c.SetPixel(600, 10, clRed);
    EXPECT_EQ(App().ScreenPixel(600, 10), clGray);
    f.Hide();
}

TEST_F(UiTest, HintsAppearAfterThePointerRestsAndCursorsFollowIt) {
    ScreenForm f;
    auto& b = f.Make<SpeedButton>("HQ");
    b.SetBounds(180, 4, 26, 17);
    b.hint = "HQ Window";
    b.showHint = true;
    auto& map = f.Make<PaintBox>();
    map.SetBounds(300, 300, 100, 100);
    map.cursor = Cursor::Cross;
    auto& edge = f.Make<PaintBox>();
    edge.SetBounds(0, 0, 4, 590);
    edge.cursor = Cursor::SizeWE;
    f.Show();
    App().PostMouseMove(190, 10);
    RunPosted();
    EXPECT_EQ(App().CurrentCursor(), Cursor::Arrow);
    EXPECT_FALSE(App().HintShowing());
    // The main loop waits on the clock until the hint is due.
    Timer stop(&f, 600);
    stop.onTimer = [] { App().Terminate(); };
    App().Run();
    App().ClearTerminated();
    EXPECT_TRUE(App().HintShowing());
    EXPECT_EQ(App().HintText(), "HQ Window");
    App().PostMouseMove(350, 350);
    RunPosted();
    EXPECT_FALSE(App().HintShowing());
    EXPECT_EQ(App().CurrentCursor(), Cursor::Cross);
    App().PostMouseMove(2, 100);
    RunPosted();
    EXPECT_EQ(App().CurrentCursor(), Cursor::SizeWE);
    f.Hide();
}

TEST_F(UiTest, ScreenshotsAreWrittenAsPng) {
    ScreenForm f;
    f.Show();
    RunPosted();
    const fs::path p = fs::temp_directory_path() / "tallorn_ui_shot.png";
    App().SaveScreenshot(p.string());
    // The file holds the screen, pixel for pixel: the gray form over all of it.
    const png_test::Decoded d = png_test::DecodePng(plat::ReadFileBytes(p.string()));
    const std::string same = png_test::SamePixels(d, App().Screen());
    fs::remove(p);
    f.Hide();
    EXPECT_EQ(same, "");
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.Pixel(d.width / 2, d.height / 2), clGray);
}

TEST(ControlsLook, ScrollArrowsPointTheWayTheyScroll) {
    // For each direction: the painted width across the arrow at its leading
    // edge (the tip, one pixel) and at its trailing edge (the base, seven).
    struct Case {
        int dir;
        const char* name;
    };
    for (const Case& k : {Case{0, "up"}, Case{1, "down"}, Case{2, "left"}, Case{3, "right"}}) {
        Bitmap b(20, 20, clWhite);
        look::Arrow(b.Canvas(), 10, 10, k.dir, clBlack);
        const bool vertical = k.dir < 2;
        // Painted pixels per row (vertical arrows) or per column (horizontal ones).
        std::vector<int> across;
        for (int i = 0; i < 20; ++i) {
            int n = 0;
            for (int j = 0; j < 20; ++j) n += (vertical ? b.Pixel(j, i) : b.Pixel(i, j)) == clBlack;
            if (n > 0) across.push_back(n);
        }
        ASSERT_EQ(across.size(), 4u) << k.name;
        const bool towardsZero = k.dir == 0 || k.dir == 2;
        EXPECT_EQ(towardsZero ? across.front() : across.back(), 1) << k.name;
        EXPECT_EQ(towardsZero ? across.back() : across.front(), 7) << k.name;
    }
}

TEST_F(UiTest, AFormDisabledUnderAModalKeepsTheLookOfItsControls) {
    if (!FontsAvailable()) GTEST_SKIP() << "no fonts";
    // A button on a panel repaints while a modal window holds the form
    // disabled; it must not be left looking disabled once the modal window,
    // which never covered the panel, has gone. A disabled panel still greys
    // what it holds.
    ScreenForm f;
    auto& q = f.Make<Panel>();
    q.SetBounds(10, 10, 80, 40);
    auto& b = q.Make<SpeedButton>("HQ");
    b.SetBounds(0, 0, 60, 20);
    b.Font().color = clRed;
    auto& p = f.Make<Panel>();
    p.SetBounds(100, 10, 100, 40);
    auto& inPanel = p.Make<Label>("PP:250");
    inPanel.SetPos(4, 4);
    inPanel.Font().color = clRed;
    p.SetEnabled(false);
    f.Show();
    ScreenForm modal;
    modal.SetWindowState(WindowState::Normal);
    modal.SetBounds(300, 300, 100, 100);
    bool repainted = false;
    App().onHeadlessIdle = [&] {
        if (!repainted) {
            repainted = true;
            b.Invalidate();
            return true;
        }
        modal.Close();
        return true;
    };
    modal.ShowModal();
    App().onHeadlessIdle = nullptr;
    EXPECT_TRUE(repainted);
    App().ProcessMessages();
    auto hasRed = [](const Rect& r) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (App().ScreenPixel(x, y) == clRed) return true;
        return false;
    };
    EXPECT_TRUE(hasRed(Bounds(10, 10, 60, 20)));
    EXPECT_FALSE(hasRed(Bounds(100, 10, 100, 40)));
    f.Hide();
}
