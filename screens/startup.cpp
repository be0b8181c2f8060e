#include "screens/startup.h"

#include "data/battle_window_state.h"
#include "data/game_state.h"
#include "data/scenario.h"
#include "data/unit_types.h"
#include "platform/paths.h"

std::uint8_t GLoadingShown = 0;
std::uint8_t GGraphicsLoaded = 0;
std::uint8_t GFogOfWar = 0;
std::string GVersionText;
std::string GVersionSeparator;
std::uint8_t GVersionBuild = 0;
std::uint8_t GQuickHelp = 0;
std::string GStartupFault;

void InitializeStartupState() {
    // The whole folder name: cut short, every data path below a long folder would be wrong.
    GGameDir = plat::CurrentDirectory();
    GLoadingShown = 0;
    GGraphicsLoaded = 0;
    GStartupFault.clear();
    GFogOfWar = 1;
    GVersionText = "Ver 2.20";
    GVersionSeparator = ".0.";
    GVersionBuild = 5;
    GFINALE = 1;
    InitUnitTypes();
    PrepareScenarioDatabase();
#ifdef TALLORN_DEVELOPER_BUILD
    // The developer's build plays with the release switch off; it is turned off
    // only after the scenario database step, which would otherwise rewrite the
    // shipped database at every start.
    GFINALE = 0;
#endif
    GInputMode = 1;
    GQuickHelp = 1;
    ResetBattleState();
    ResetGameProgress();
}
