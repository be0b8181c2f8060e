/*
 * Builds the help page's path under the game folder once, so the fallback message names the very
 * file tried.
 */
#include "screens/help_page.h"

#include <string>

#include "data/game_state.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/shell.h"

void OpenHelpPage() {
    const std::string page = plat::GamePath(GGameDir, "\\help\\help.htm");
    if (plat::ShellOpen(page)) return;
    plat::ShowMessage("The help page could not be opened. You find it at:\n" + page);
}
