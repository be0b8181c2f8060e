#pragma once
// What happens before the first window is shown.
#include <cstdint>
#include <string>

extern std::uint8_t GLoadingShown;
extern std::uint8_t GGraphicsLoaded;
extern std::uint8_t GFogOfWar;
extern std::string GVersionText;
extern std::string GVersionSeparator;
extern std::uint8_t GVersionBuild;
extern std::uint8_t GQuickHelp;
// Why the start-up could not go on (a sprite sheet that cannot be read); empty
// while it can. The program ends with it.
extern std::string GStartupFault;

// Sets the game folder to the current directory, the version texts and the
// release switch, builds the unit types and clears the battle and the game.
void InitializeStartupState();
