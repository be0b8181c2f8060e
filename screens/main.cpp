// The game's main program. Until the windows are built it runs the start-up
// step, loads the sprite sheets and sets up every shipped battle the way a
// pick in the scenario list would, then exits.
#include <cstdio>
#include <exception>
#include <vector>

#include "data/game_state.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "platform/binary_io.h"
#include "rules/battle_start.h"
#include "screens/startup.h"

int main() {
    try {
        InitializeStartupState();
        std::printf("Tallorn %s in %s\n", GVersionText.c_str(), GGameDir.c_str());
        LoadGameBitmaps();
        GGraphicsLoaded = 1;
        std::printf("Sprite sheets loaded: %d unit pictures per side\n", GPlayerSprites.Count());
        const std::vector<std::uint8_t> db = plat::ReadFileBytes(ScenarioDatabasePath());
        const std::size_t records = db.size() / kScenarioRecBytes;
        int battles = 0;
        for (std::size_t n = 1; n <= records && n <= 255; ++n) {
            const TScenarioRec rec = DecodeScenarioRecord(db.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
            if (rec.Mode == gmCampaign) continue;
            if (!StartChosenBattle(static_cast<std::uint8_t>(n), rec.Mode)) return 1;
            ++battles;
        }
        ResetBattleState();
        std::printf("%d battles ready. The game's windows come next.\n", battles);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tallorn: %s\n", e.what());
        return 1;
    }
    return 0;
}
