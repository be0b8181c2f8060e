// Opens the battle window on shipped battles in a real SDL window, switches
// between the views and scrolls through SDL's own event queue, and saves a
// screenshot of each. Run under Xvfb by ctest.
//   battle_window_xvfb <game folder> <output prefix> <record>...
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/battle_window.h"
#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/binary_io.h"
#include "rules/battle_start.h"
#include "rules/objectives.h"

using namespace plat;

namespace {

void PushMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void PushClick(int x, int y) {
    PushMove(x, y);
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

}  // namespace

int main(int argc, char** argv) {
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
                        PushClick(str.x + 15, str.y + 8);
                        break;
                    case 4:
                        app.Present();
                        app.SaveScreenshot(name + "_strategic.png");
                        ++shots;
                        PushClick(str.x + 15, str.y + 8);
                        break;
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
        if (!app.errorLog.empty()) {
            std::fprintf(stderr, "error box: %s\n", app.errorLog.front().c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "battle window: %s\n", e.what());
        return 1;
    }
    app.StopSdl();
    std::printf("%d screenshots\n", shots);
    return 0;
}
