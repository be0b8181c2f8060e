// Opens the battle window on shipped battles in a real SDL window, switches
// between the views and scrolls through SDL's own event queue, and saves a
// screenshot of each; pushes the real pointer past an edge strip and out of
// the window, clicks during a pause before a window shows, and sends itself a
// termination signal. Run under Xvfb by ctest.
//   battle_window_xvfb <game folder> <output prefix> <record>...
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle_window.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/binary_io.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "rules/battle_start.h"
#include "rules/objectives.h"

using namespace plat;

namespace {

// Queues a synthetic motion event; the real pointer does not move. SDL copies the event into its
// queue, so the local can go out of scope at once, and the application handles it on a later pass
// of its loop.
void PushMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// `type` is the press or the release event, and the button state is derived from it so the two
// cannot disagree. A press queued without its release leaves the button held, which the band
// selection in OrderShots relies on.
void PushButton(Uint32 type, int x, int y, Uint8 button) {
    SDL_Event b{};
    b.type = type;
    b.button.button = button;
    b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = x;
    b.button.y = y;
    SDL_PushEvent(&b);
}

// The queue keeps its order, so the motion is handled before the press and the release at the same
// point.
void PushClick(int x, int y) {
    PushMove(x, y);
    PushButton(SDL_MOUSEBUTTONDOWN, x, y, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONUP, x, y, SDL_BUTTON_LEFT);
}

// The screen point at the middle of map cell (x, y) of the tactical view.
Point CellPoint(const TForm1& w, int x, int y) {
    // Map cells count from 1 and the scroll is the number of cells hidden before the view. With
    // GScrollX at 5, cell 8 gives 8 - 5 - 1 = 2, the third column, and half a tile more reaches
    // its middle. The result holds only for the scroll at the time of the call.
    const Point o = w.EKR.ScreenOrigin();
    return {o.x + (x - GScrollX - 1) * TileSize + TileSize / 2, o.y + (y - GScrollY - 1) * TileSize + TileSize / 2};
}

// Orders on the battle of record n, by the desktop's own input: a unit
// selected, a band over the view that makes a group, an enemy under the
// pointer, and twelve bought aircraft in the placement list with one picked.
int OrderShots(TForm1& window, const std::vector<std::uint8_t>& db, int n, const std::string& prefix) {
    // Works as a script driven by a 150 ms timer: each tick raises `step` and runs one case. Input
    // is queued in one step and its screenshot taken in a later one, so the event loop has time to
    // handle and draw it. Returns the number of screenshots, or 0 if the battle does not set up.
    Application& app = App();
    // Records are numbered from 1 and stored back to back, so record 3 starts at 2 *
    // kScenarioRecBytes. The cast comes before the multiplication, which keeps the offset in
    // size_t.
    const TScenarioRec rec =
        DecodeScenarioRecord(db.data() + static_cast<std::size_t>(n - 1) * kScenarioRecBytes, kScenarioRecBytes);
    if (!StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode)) return 0;
    int shots = 0;
    int step = 0;
    std::uint16_t second = 0;
    Timer t(&window, 150);
    // Presents first, so that the file shows the state of this step and not the last frame drawn.
    auto shot = [&](const char* what) {
        app.Present();
        app.SaveScreenshot(prefix + "_orders_" + what + ".png");
        ++shots;
    };
    // The callback holds references to the locals above. It runs inside app.Run() below, while
    // they still exist.
    t.onTimer = [&] {
        ++step;
        switch (step) {
            case 2: {
                // Another own unit in the view, picked with the left button.
                for (int k = 1; k <= GNOBROD && second == 0; ++k) {
                    const TUnitRec& u = GUnits[PlayerUnitBase + k];
                    // The view shows cells GScrollX + 1 to GScrollX + 14, so a scroll of 5 admits
                    // columns 6 to 19. The unit already in GMARKobj is skipped, since clicking it
                    // would not show a change of selection.
                    if (PlayerUnitBase + k != GMARKobj && u.Alive == 1 && u.X > GScrollX && u.X <= GScrollX + 14 &&
                        u.Y > GScrollY && u.Y <= GScrollY + 14)
                        second = static_cast<std::uint16_t>(PlayerUnitBase + k);
                }
                // Zero means no other unit is in view. No click is sent then, and the screenshot
                // of step 4 is still taken.
                if (second != 0) {
                    const Point p = CellPoint(window, GUnits[second].X, GUnits[second].Y);
                    PushClick(p.x, p.y);
                }
                break;
            }
            case 4: shot("selected"); break;
            case 5: {
                // A band over the whole view from its first empty cell.
                int ex = 0, ey = 0;
                // Scans row by row; `ex` doubles as the found flag and ends both loops. A map
                // value below PlayerUnitBase counts as a cell without a unit.
                for (int y = 1; y <= 14 && ex == 0; ++y)
                    for (int x = 1; x <= 14 && ex == 0; ++x)
                        if (GMap(GScrollX + x, GScrollY + y) < PlayerUnitBase) ex = x, ey = y;
                const Point o = window.EKR.ScreenOrigin();
                // Clear of the edge strips that lie over the view's first pixels.
                const Point from{o.x + (ex - 1) * TileSize + 8, o.y + (ey - 1) * TileSize + 8};
                // Press and drag without a release, so the band is still open when step 6 takes
                // its picture. Step 7 releases at the same 580, 580 offset where the drag ends.
                PushMove(from.x, from.y);
                PushButton(SDL_MOUSEBUTTONDOWN, from.x, from.y, SDL_BUTTON_LEFT);
                PushMove(o.x + 300, o.y + 300);
                PushMove(o.x + 580, o.y + 580);
                break;
            }
            case 6: shot("band"); break;
            case 7: {
                const Point o = window.EKR.ScreenOrigin();
                PushButton(SDL_MOUSEBUTTONUP, o.x + 580, o.y + 580, SDL_BUTTON_LEFT);
                break;
            }
            case 9: shot("group"); break;
            case 10: {
                // The first computer unit, seen and brought into the view, under the pointer.
                for (int k = 1; k <= GComputerUnitCount; ++k) {
                    TUnitRec& c = GUnits[ComputerUnitBase + k];
                    // Takes the first living unit that is on the map, X being 0 for one that is
                    // not, and that is not port artillery.
                    if (c.Alive != 1 || c.X == 0 || IsPortArtilleryType(c.TIP)) continue;
                    c.VID = 1;
                    // A two-cell unit has a second record 100 places further on, so for k = 4
                    // records 4 and 104 past the base are both marked.
                    if (IsTwoCellType(c.TIP)) GUnits[ComputerUnitBase + k + 100].VID = 1;
                    // Called once with the old scroll and once with the new, so this call has to
                    // stay ahead of the two assignments.
                    window.ToggleMiniMapViewRect(GScrollX, GScrollY);
                    // Puts the unit in the seventh column where the map allows: X = 20 gives a
                    // scroll of 13. The inner max keeps the upper bound from falling below 0 on a
                    // map smaller than 14 cells, which std::clamp requires.
                    GScrollX = std::clamp(c.X - 7, 0, std::max(0, GMapSizeX - 14));
                    GScrollY = std::clamp(c.Y - 7, 0, std::max(0, GMapSizeY - 14));
                    window.DrawTacticalView();
                    window.ToggleMiniMapViewRect(GScrollX, GScrollY);
                    // Worked out after the scroll has changed, because CellPoint subtracts the
                    // current scroll.
                    const Point p = CellPoint(window, c.X, c.Y);
                    PushMove(p.x, p.y);
                    // Leaves the loop after the first match; the break after the loop ends the
                    // case.
                    break;
                }
                break;
            }
            case 12: shot("enemy_panel"); break;
            case 13: {
                // Twelve aircraft bought: more than one page of the list.
                PushMove(700, 100);
                // Each aircraft goes into the first record from 1 to 89 whose Alive is 0. Setting
                // Alive below takes the slot, so the next pass finds another. With no free slot
                // left the list simply stays shorter.
                for (int k = 0; k < 12; ++k) {
                    int slot = 0;
                    for (int i = 1; i <= 89 && slot == 0; ++i)
                        if (GUnits[PlayerUnitBase + i].Alive == 0) slot = i;
                    if (slot == 0) break;
                    TUnitRec& u = GUnits[PlayerUnitBase + slot];
                    // Clears whatever the dead unit left in the record. TIP is then set before the
                    // lines that look up the sprite row and armour by it.
                    u = TUnitRec{};
                    u.TIP = static_cast<std::uint8_t>(k % 2 == 0 ? 80 : 86);
                    u.IME = k % 2 == 0 ? "Wildcat" : "Dauntless";
                    u.BMP = GUnitTypes[u.TIP].SpriteRow;
                    u.oklop = GUnitTypes[u.TIP].Armour;
                    u.Alive = 1;
                    u.VID = 1;
                    // A reused slot may lie below the current count, so the count only ever grows:
                    // with 20 units, slot 7 leaves it at 20 and slot 21 makes it 21.
                    GNOBROD = std::max<std::uint8_t>(GNOBROD, static_cast<std::uint8_t>(slot));
                }
                GAirPlacement = 1;
                window.TMavion.SetEnabled(false);
                window.Invalidate();
                break;
            }
            case 15: {
                // The click is measured from the list's own corner, so it follows the control if
                // the layout moves.
                const Point l = window.PBAVION.ScreenOrigin();
                PushClick(l.x + 60, l.y + 23 * 2 + 10);
                break;
            }
            case 17: shot("placement_list"); break;
            case 18: {
                const Point l = window.PBAVION.ScreenOrigin();
                PushClick(l.x + 60, l.y + 240);
                break;
            }
            case 20: shot("placement_page2"); break;
            case 21: app.Terminate(); break;
            default: break;
        }
    };
    window.Show();
    app.Run();
    // Clears the end request left by step 21, so that the same Application can run the next phase.
    app.ClearTerminated();
    window.Hide();
    // The placement globals are put back by hand before the battle is reset, so the phases that
    // follow do not start in air placement.
    GAirPlacement = 0;
    GAirPicked = 0;
    ResetBattleState();
    BeginMission();
    return shots;
}

}  // namespace

int main(int argc, char** argv) {
    // At least one record is required because the later phases all use argv[3]. Exit codes: 1 for
    // setup errors and exceptions, 2 for a logged error box, 3 for the signal, 4 for the edge
    // scroll and 5 for the early click.
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <game folder> <output prefix> <record>...\n", argv[0]);
        return 1;
    }
    GGameDir = argv[1];
    const std::string prefix = argv[2];
    Application& app = App();
    app.title = "Tallorn";
    if (!app.StartSdl("Tallorn - battle window")) {
        std::fprintf(stderr, "no SDL display: %s\n", SDL_GetError());
        return 1;
    }
    int shots = 0;
    try {
        InitUnitTypes();
        LoadGameBitmaps();
        GFINALE = 1;
        // One window serves all the battles below. It lives inside the try block, so it is
        // destroyed before StopSdl() runs.
        TForm1 window;
        const std::vector<std::uint8_t> db = ReadFileBytes(ScenarioDatabasePath());
        for (int a = 3; a < argc; ++a) {
            const int n = std::atoi(argv[a]);
            const TScenarioRec rec =
                DecodeScenarioRecord(db.data() + static_cast<std::size_t>(n - 1) * kScenarioRecBytes, kScenarioRecBytes);
            if (!StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode)) {
                std::fprintf(stderr, "record %d does not set up\n", n);
                return 1;
            }
            const std::string name = prefix + "_" + std::to_string(n);
            // Step counter and timer belong to one pass of the loop, so each record's script
            // starts again from step 1.
            int step = 0;
            Timer t(&window, 150);
            t.onTimer = [&] {
                ++step;
                const Point str = window.sbtSTR.ScreenOrigin();
                switch (step) {
                    case 2:
                        app.Present();
                        app.SaveScreenshot(name + "_tactical.png");
                        ++shots;
                        // Queued after the picture is saved; the view it switches to is captured
                        // two ticks later, in step 4. The second click on the same spot switches
                        // back.
                        PushClick(str.x + 15, str.y + 8);
                        break;
                    case 4:
                        app.Present();
                        app.SaveScreenshot(name + "_strategic.png");
                        ++shots;
                        PushClick(str.x + 15, str.y + 8);
                        break;
                    // The pointer then rests on the strip for three ticks, about 450 ms, while the
                    // view scrolls.
                    case 5: PushMove(798, 300); break;  // the right edge strip
                    case 8:
                        PushMove(300, 300);
                        app.Present();
                        app.SaveScreenshot(name + "_scrolled.png");
                        ++shots;
                        break;
                    case 9: app.Terminate(); break;
                    default: break;
                }
            };
            window.Show();
            app.Run();
            app.ClearTerminated();
            window.Hide();
            // Printed before the reset, while map size and scroll still belong to this battle.
            std::printf("record %d: %s, map %dx%d, view at %d,%d\n", n, rec.Name.Str().c_str(), GMapSizeX, GMapSizeY,
                        GScrollX, GScrollY);
            ResetBattleState();
            BeginMission();
        }
        // The air-placement phase after a purchase of two aircraft in the first battle.
        {
            const int n = std::atoi(argv[3]);
            const TScenarioRec rec = DecodeScenarioRecord(db.data() + static_cast<std::size_t>(n - 1) * kScenarioRecBytes,
                                                          kScenarioRecBytes);
            if (StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode)) {
                int step = 0;
                Timer t(&window, 150);
                t.onTimer = [&] {
                    ++step;
                    if (step == 1) {
                        for (int k = 1; k <= 2; ++k) {
                            // Appends behind the last unit: with GNOBROD at 10 the two aircraft
                            // take slots 11 and 12. OrderShots instead fills the first free slot.
                            TUnitRec& u = GUnits[PlayerUnitBase + GNOBROD + 1];
                            u = TUnitRec{};
                            u.TIP = static_cast<std::uint8_t>(k == 1 ? 80 : 86);
                            u.IME = k == 1 ? "Wildcat" : "Dauntless";
                            u.BMP = GUnitTypes[u.TIP].SpriteRow;
                            u.oklop = GUnitTypes[u.TIP].Armour;
                            u.Alive = 1;
                            u.VID = 1;
                            ++GNOBROD;
                        }
                        GAirPlacement = 1;
                        window.TMavion.SetEnabled(false);
                        // A few lines in the log and the phase banner, as the rules write them.
                        window.BattleLogInsert("New contact: DE Akizuki");
                        window.BattleLogInsert("           repaired for 2 armor");
                        window.BattleLogInsert("BB West Virginia");
                        window.SetPhaseBanner(" END OF PLAYER PHASE ", 0xFFFF00, 0x000080, true);
                        window.Invalidate();
                    } else if (step == 3) {
                        app.Present();
                        app.SaveScreenshot(prefix + "_air_placement.png");
                        ++shots;
                        app.Terminate();
                    }
                };
                window.Show();
                app.Run();
                app.ClearTerminated();
                window.Hide();
                GAirPlacement = 0;
                ResetBattleState();
                BeginMission();
            }
        }
        shots += OrderShots(window, db, std::atoi(argv[3]), prefix);
        // The real pointer pushed on past the left strip and out of the window:
        // the view scrolls on until the pointer comes back in over the map.
        {
            const int n = std::atoi(argv[3]);
            const TScenarioRec rec = DecodeScenarioRecord(db.data() + static_cast<std::size_t>(n - 1) * kScenarioRecBytes,
                                                          kScenarioRecBytes);
            if (!StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode)) return 1;
            SDL_Window* w = nullptr;
            // Looks through the first 15 SDL window ids and keeps the first that exists.
            for (Uint32 id = 1; !w && id < 16; ++id) w = SDL_GetWindowFromID(id);
            int wx = 0, wy = 0;
            if (w) SDL_GetWindowPosition(w, &wx, &wy);
            int step = 0, before = 0, outside = 0, back = 0;
            bool ranOutside = false;
            Timer t(&window, 150);
            t.onTimer = [&] {
                ++step;
                switch (step) {
                    case 1:
                        // Starts at the right end of the map, so there is room to scroll left
                        // through all the steps that follow.
                        GScrollX = GMapSizeX - ViewCellsX;
                        SDL_SetWindowInputFocus(w);
                        SDL_WarpMouseInWindow(w, 2, 300);  // the left strip
                        break;
                    case 3:
                        before = GScrollX;
                        // Global coordinates, because the target lies 40 pixels left of the
                        // window.
                        SDL_WarpMouseGlobal(wx - 40, wy + 300);
                        break;
                    case 7:
                        outside = GScrollX;
                        // Read before the pointer is warped back, to show that the scroll timer
                        // was still running outside.
                        ranOutside = window.T1SKROL.Enabled();
                        SDL_WarpMouseInWindow(w, 300, 300);  // over the map
                        break;
                    // Sampled one tick after the return; the scroll must not change from here to
                    // the end of the run.
                    case 8: back = GScrollX; break;
                    case 10: app.Terminate(); break;
                    default: break;
                }
            };
            window.Show();
            app.Run();
            app.ClearTerminated();
            std::printf("edge scroll past the window: %d, %d outside, %d back in, %d later\n", before, outside, back,
                        GScrollX);
            // For example 40 before, 30 outside, 29 back and 29 at the end passes. 40 outside
            // fails, as does 28 at the end.
            if (!w || !ranOutside || outside >= before || GScrollX != back) {
                std::fprintf(stderr, "the edge scroll did not go on outside the window and stop back in it\n");
                return 4;
            }
            window.Hide();
            ResetBattleState();
            BeginMission();
        }
        // A click the desktop queued during a pause is not for the window shown
        // after it; the next click is.
        {
            Form f;
            f.SetWindowState(WindowState::Maximized);
            auto& b = f.Make<Button>("b");
            // The button covers the whole 800 by 600 area, so a click at 400, 300 that reaches the
            // form must be counted.
            b.SetBounds(0, 0, 800, 600);
            int clicks = 0, before = -1;
            b.onClick = [&] { ++clicks; };
            int step = 0;
            // Has no owner, as it must tick before the form is shown: its first tick is what shows
            // it.
            Timer t(nullptr, 150);
            t.onTimer = [&] {
                ++step;
                if (step == 1) {
                    // The click is queued and the wait passes before Show(), so it is older than
                    // the window. Step 3 reads the count it left, then sends a second click that
                    // should arrive.
                    PushClick(400, 300);
                    BlockingWait(300);
                    f.Show();
                } else if (step == 3) {
                    before = clicks;
                    PushClick(400, 300);
                } else if (step == 5) {
                    app.Terminate();
                }
            };
            app.Run();
            app.ClearTerminated();
            f.Hide();
            // Expects 0 and then 1. The starting value of -1 also fails if step 3 was never
            // reached.
            if (before != 0 || clicks != 1) {
                std::fprintf(stderr, "clicks before the window showed: %d, after: %d\n", before, clicks - before);
                return 5;
            }
        }
        // A termination signal in a battle ends the program at once: no box, no click awaited.
        {
            const int n = std::atoi(argv[3]);
            const TScenarioRec rec = DecodeScenarioRecord(db.data() + static_cast<std::size_t>(n - 1) * kScenarioRecBytes,
                                                          kScenarioRecBytes);
            if (!StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode)) return 1;
            std::vector<std::string> boxes;
            // Answers a message box at once and keeps its text, so an unexpected box is reported
            // instead of waiting for a click.
            app.messageBoxHook = [&](const MessageBoxInfo& m) {
                boxes.push_back(m.text);
                return mrOk;
            };
            int step = 0;
            Timer t(&window, 150);
            t.onTimer = [&] {
                ++step;
                if (step == 2) std::raise(SIGTERM);
                // A fallback after about 3 seconds, so a failed run ends and is reported instead
                // of hanging.
                if (step == 20) app.Terminate();  // the signal did nothing
            };
            window.Show();
            app.Run();
            // The hook refers to the local `boxes`, so it is removed before that goes out of
            // scope.
            app.messageBoxHook = nullptr;
            // Signalled() tells an end by the signal from the fallback of step 20.
            if (!app.Signalled() || !boxes.empty()) {
                std::fprintf(stderr, "a termination signal in the battle: %s\n",
                             boxes.empty() ? "the program went on" : boxes.front().c_str());
                return 3;
            }
            app.ClearTerminated();
            window.Hide();
            ResetBattleState();
            BeginMission();
        }
        // Checked last, so an error logged in an earlier phase also fails the run.
        if (!app.errorLog.empty()) {
            std::fprintf(stderr, "error box: %s\n", app.errorLog.front().c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "battle window: %s\n", e.what());
        return 1;
    }
    app.StopSdl();
    // A full run gives 3 for each record, 1 for air placement and 6 from OrderShots: 10 for one
    // record, 13 for two.
    std::printf("%d screenshots\n", shots);
    return 0;
}
