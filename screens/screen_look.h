#pragma once
// Small pieces of look that several screens share.
#include <cstdint>
#include <string>

#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/image_list.h"

// Sets a control's font: face, height in pixels, weight and colour.
void ConfigureFont(plat::Control& c, const char* face, int pixels, bool bold, plat::Color color);
// Gives a control its hint, shown when there is one.
template <class C>
C& Hinted(C& c, const std::string& hint) {
    c.hint = hint;
    c.showHint = !hint.empty();
    return c;
}
// A transparent label in bold Arial of `pixels` pixels at (left, top), sized to its caption.
plat::Label& MakeLabel(plat::Control& parent, const std::string& caption, int left, int top, int pixels,
                       plat::Color color);
// The same label in a box of a fixed size.
plat::Label& MakeLabel(plat::Control& parent, const std::string& caption, int left, int top, int width, int height,
                       int pixels, plat::Color color);
// A canvas font of `points` points scaled to the screen (GFontScale).
plat::Font ScaledFont(const char* face, int points, bool bold, plat::Color color);
// The title captions of the menu and the loading window: transparent
// Courier New of `px` pixels at (x, y), sized to their text.
plat::Label& TitleLabel(plat::Form& f, const std::string& text, int x, int y, int px, plat::Color color);
// The version text of the menu and the loading window: bold blue Arial at
// (x, y), its caption set on showing; and the yellow square before it.
plat::Label& VersionLabel(plat::Form& f, int x, int y);
plat::Shape& VersionMark(plat::Form& f, int x, int y);

// The navy's picture of the data folder, "\BMP\MENI\GOTOV....JPG", for a navy
// 1..4; nullptr for any other.
const char* NavyPicture(std::uint8_t nation);
// "DEATH MATCH", "MISSION" or "CAMPAIGN" for a game mode 1..3; empty for any other.
std::string GameModeName(std::uint8_t mode);

// The six 70 x 100 medals of "\BMP\MR_MED.BMP" (0..2 first row, 3..5 second),
// masked with the picture itself.
void CutMedalImages(plat::ImageList& list);
// The medal of a result 1..3 for a navy: major victory 0, victory 1, minor
// victory 2, Germany and Japan the same from the second row; -1 for any other result.
int MedalIndexForResult(std::uint8_t result, std::uint8_t nation);
