// Opens a real SDL window with every kind of control, clicks a button through
// SDL's own event queue and saves a screenshot. Run under Xvfb by ctest.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"

using namespace plat;

namespace {

// Queues a full left click: a motion event to the spot, then press and release there. SDL copies
// each event into its queue, so the locals may go out of scope, but nothing reacts until the event
// loop runs again. The caller therefore cannot check the result straight after the call.
void PushClick(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event b{};
        b.type = type;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        b.button.clicks = 1;
        b.button.x = x;
        b.button.y = y;
        SDL_PushEvent(&b);
    }
}

// Queues pointer motion without a button, which is how the script hovers over a control.
void PushMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// Colours every pixel first and draws the ship on top afterwards; the other way round the sea and
// sky would overwrite it.
Bitmap MakePicture(int w, int h) {
    // A small sea-and-sky picture for the image control.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The waterline is h / 2 plus a wave. Dividing by 6.0 keeps the fraction, so the wave
            // repeats about every 38 columns, and the cast drops decimals toward zero. With h =
            // 100 the last sky row lies between 48 and 52.
            const bool sea = y > h / 2 + static_cast<int>(3 * std::sin(x / 6.0));
            // The shades grow with y, so the height limits them: the sea's blue is 120 + y, 219 on
            // the last of 100 rows, and would pass 255 from row 136 on.
            b.SetPixel(x, y, sea ? MakeColor(0, 40 + y, 120 + y) : MakeColor(150 + y, 190 + y / 2, 255));
        }
    Canvas& c = b.Canvas();
    c.brush.color = clGray;
    c.pen.color = clBlack;
    // For a 140 by 100 picture the hull spans x 50 to 92 and y 44 to 52. The second rectangle, x
    // 66 to 76 and y 36 to 44, shares the edge at y 44 and so sits on the deck.
    c.Rectangle(w / 2 - 20, h / 2 - 6, w / 2 + 22, h / 2 + 2);
    c.Rectangle(w / 2 - 4, h / 2 - 14, w / 2 + 6, h / 2 - 6);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "gallery.png";
    Application& app = App();
    app.title = "Tallorn";
    // Without a display the run ends with 1, which keeps it apart from the 2 returned when the
    // click never arrived.
    if (!app.StartSdl("Tallorn - control gallery")) {
        std::fprintf(stderr, "no SDL display: %s\n", SDL_GetError());
        return 1;
    }

    Form desk;
    desk.SetWindowState(WindowState::Maximized);
    desk.SetColor(clBackground);
    auto& deskTitle = desk.Make<Label>("Tallorn");
    deskTitle.SetTransparent(true);
    deskTitle.Font().name = "Courier New";
    deskTitle.Font().SetHeight(24);
    deskTitle.Font().bold = true;
    deskTitle.Font().color = clNavy;
    // The size is taken after the font is final, because it depends on the font's name, height and
    // weight.
    deskTitle.AdjustSize();
    deskTitle.SetPos(680, 574);

    Form f;
    f.borderStyle = BorderStyle::Single;
    f.position = FormPosition::ScreenCenter;
    f.SetClientSize(700, 520);
    f.SetCaption("Control Gallery");
    app.SetMainForm(&f);

    // Left column: buttons and choices.
    auto& gb = f.Make<GroupBox>("Orders");
    // Positions of the controls inside are relative to the group box: two columns of 80 pixels
    // start at 12 and 104 and end at 184, within its width of 200.
    gb.SetBounds(10, 8, 200, 150);
    auto& bOk = gb.Make<Button>("&Stand");
    bOk.SetBounds(12, 20, 80, 25);
    bOk.isDefault = true;
    auto& bRep = gb.Make<Button>("Repair");
    bRep.SetBounds(104, 20, 80, 25);
    bRep.SetEnabled(false);
    auto& sFlat = gb.Make<SpeedButton>("HQ");
    sFlat.flat = true;
    sFlat.SetBounds(12, 54, 80, 22);
    sFlat.hint = "HQ Window";
    sFlat.showHint = true;
    auto& sStr = gb.Make<SpeedButton>("STR");
    sStr.SetBounds(104, 54, 80, 22);
    sStr.hint = "Switch to Strategic/Tactical view";
    sStr.showHint = true;
    auto& cb = gb.Make<CheckBox>("Radar on");
    cb.SetBounds(12, 84, 120, 17);
    cb.SetChecked(true);
    auto& r1 = gb.Make<RadioButton>("Tactical");
    r1.SetBounds(12, 104, 90, 17);
    r1.SetChecked(true);
    auto& r2 = gb.Make<RadioButton>("Strategic");
    r2.SetBounds(104, 104, 90, 17);
    auto& st = gb.Make<StaticText>("Turn 1");
    st.SetBounds(12, 126, 172, 17);

    auto& nameLabel = f.Make<Label>("&Name:");
    nameLabel.SetPos(12, 170);
    auto& edit = f.Make<Edit>("Admiral Hart");
    edit.SetBounds(60, 166, 150, 21);
    edit.maxLength = 15;

    auto& lb = f.Make<ListBox>();
    lb.SetBounds(10, 196, 200, 120);
    for (int i = 1; i <= 14; ++i) lb.Add("Destroyer DD-" + std::to_string(400 + i) + "  moved");
    lb.SetItemIndex(2);

    auto& memo = f.Make<Memo>();
    memo.SetBounds(10, 324, 200, 90);
    memo.alignment = Alignment::Center;
    memo.SetText("MISSION BRIEFING\r\n\r\nEscort the convoy to the port and keep the enemy's submarines away.");

    // Right side: pages, grid, pictures.
    auto& pc = f.Make<PageControl>();
    pc.SetBounds(222, 8, 468, 250);
    auto& pFleet = pc.AddPage("Fleet");
    pc.AddPage("Losses");
    pc.AddPage("Scores");
    auto& grid = pFleet.Make<DrawGrid>();
    grid.SetBounds(6, 6, 448, 200);
    grid.SetColCount(4);
    // Row 0 is the heading, so 15 rows hold ships. At 18 pixels each the 16 rows need 288 pixels
    // and the grid is 200 high, so not all of them fit at once.
    grid.SetRowCount(16);
    grid.fixedCols = 0;
    grid.rowSelect = true;
    grid.SetDefaultRowHeight(18);
    grid.SetColWidth(0, 30);
    grid.SetColWidth(1, 150);
    grid.SetColWidth(2, 90);
    grid.SetColWidth(3, 140);
    const char* heads[] = {"#", "Ship", "Class", "State"};
    // Cell text is worked out on each draw and stored nowhere. The column indexes heads directly,
    // so its four entries must match SetColCount. Rows divisible by 3 are cruisers and rows
    // divisible by 4 are damaged, so row 12 is both.
    grid.onDrawCell = [&](int col, int row, const Rect& r, GridCellState) {
        Canvas& c = grid.GetCanvas();
        // A clear brush lets the text leave the cell's background as it is, including a selected
        // row's; the solid style is put back for whatever draws next.
        c.brush.style = BrushStyle::Clear;
        std::string s;
        if (row == 0) s = heads[col];
        else if (col == 0) s = std::to_string(row);
        else if (col == 1) s = "USS Ship " + std::to_string(row);
        else if (col == 2) s = row % 3 ? "Destroyer" : "Cruiser";
        else s = row % 4 ? "Ready" : "Damaged";
        c.TextOut(r.left + 4, r.top + 2, s);
        c.brush.style = BrushStyle::Solid;
    };
    grid.SetRow(3);

    auto& pnl = f.Make<Panel>();
    pnl.SetBounds(222, 266, 468, 120);
    pnl.bevelOuter = Bevel::Lowered;
    auto& img = pnl.Make<Image>();
    img.autoSize = true;
    img.SetPicture(MakePicture(140, 100));
    img.SetPos(10, 10);
    auto& pb = pnl.Make<PaintBox>();
    pb.SetBounds(160, 10, 150, 100);
    pb.cursor = Cursor::Cross;
    // Draws in the box's own coordinates, from 0,0 to 150,100. The curve swings 30 pixels around y
    // = 50, so it stays inside: x = 30 gives 79 and x = 90 gives 21.
    pb.onPaint = [&] {
        Canvas& c = pb.GetCanvas();
        c.brush.color = clBlack;
        c.FillRect(Bounds(0, 0, 150, 100));
        c.pen.color = clLime;
        for (int i = 0; i < 150; i += 15) {
            c.MoveTo(i, 0);
            c.LineTo(i, 100);
        }
        c.pen.color = clYellow;
        c.MoveTo(0, 80);
        for (int x = 0; x < 150; x += 10) c.LineTo(x, 50 + static_cast<int>(30 * std::sin(x / 20.0)));
    };
    auto& sh1 = pnl.Make<Shape>();
    sh1.SetBounds(325, 14, 40, 40);
    sh1.shape = ShapeType::Circle;
    sh1.brush.color = clRed;
    auto& sh2 = pnl.Make<Shape>();
    sh2.SetBounds(375, 14, 80, 40);
    sh2.brush.color = clYellow;
    auto& pnlLabel = pnl.Make<Label>("PP: 1250");
    pnlLabel.SetTransparent(true);
    pnlLabel.Font().name = "Arial";
    pnlLabel.Font().SetHeight(13);
    pnlLabel.Font().bold = true;
    pnlLabel.Font().color = clRed;
    pnlLabel.AdjustSize();
    pnlLabel.SetPos(330, 74);

    auto& progLabel = f.Make<Label>("Loading sprites...");
    progLabel.SetPos(222, 396);
    auto& prog = f.Make<ProgressBar>();
    prog.SetBounds(222, 414, 468, 18);
    prog.SetRange(1, 18);
    prog.step = 1;
    prog.SetPosition(9);

    auto& status = f.Make<Panel>();
    status.SetBounds(0, 496, 700, 24);
    status.bevelOuter = Bevel::Lowered;
    status.alignment = Alignment::Left;
    status.SetCaption("  Ready");

    auto& bClose = f.Make<Button>("Close");
    bClose.SetBounds(610, 452, 80, 25);
    bClose.modalResult = mrCancel;
    bClose.cancel = true;
    auto& bGo = f.Make<Button>("&Click me");
    bGo.SetBounds(520, 452, 80, 25);
    // The verdict of the whole run: it becomes the exit status, and only the handler of this
    // button sets it. The handler also changes the status text and the progress bar, so the click
    // shows in the screenshot too.
    bool clicked = false;
    bGo.onClick = [&] {
        clicked = true;
        status.SetCaption("  Button clicked through SDL events");
        prog.StepIt();
    };

    // Both forms are shown before the focus is set and before the timer script asks for screen
    // positions.
    desk.Show();
    f.Show();
    bOk.SetFocus();

    int step = 0;
    // Drives the run from inside the event loop, one step every 250 ms. The click is queued at
    // step 1 and the hover at step 2; steps 3 and 4 do nothing, which leaves about 750 ms for the
    // pointer to rest before the picture is taken at step 5.
    Timer t(&f, 250);
    t.onTimer = [&] {
        ++step;
        if (step == 1) {
            // The origin is read here and not earlier because the form is centred on the screen.
            // Adding 40 and 12 hits the middle of the 80 by 25 button.
            const Point o = bGo.ScreenOrigin();
            PushClick(o.x + 40, o.y + 12);
        } else if (step == 2) {
            const Point o = sStr.ScreenOrigin();
            PushMove(o.x + 40, o.y + 11);
        } else if (step == 5) {
            // Draws the current state first, so that the saved image includes the effects of the
            // earlier steps.
            app.Present();
            app.SaveScreenshot(out);
            app.Terminate();
        }
    };
    // Blocks until step 5 terminates the application. The handlers hold references to locals of
    // main, which stay alive throughout.
    app.Run();
    std::printf("clicked=%d screenshot=%s\n", clicked ? 1 : 0, out.c_str());
    app.StopSdl();
    return clicked ? 0 : 2;
}
