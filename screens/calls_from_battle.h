#pragma once
// Points the battle window's calls to the screens at the screens' windows.
void InstallScreensBattleLinks();
