#pragma once
// The help page, opened from the menu and the headquarters.

// Hands the page to the desktop's handler; when none can be started, a box
// tells the player where the page is, so it can be opened by hand.
void OpenHelpPage();
