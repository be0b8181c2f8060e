#pragma once
// Small pieces of look that several screens share.
#include <string>

#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/controls.h"
#include "platform/form.h"

// Sets a control's font: face, height in pixels, weight and colour.
void ConfigureFont(plat::Control& c, const char* face, int pixels, bool bold, plat::Color color);
// The title captions of the menu and the loading window: transparent
// Courier New of `px` pixels at (x, y), sized to their text.
plat::Label& TitleLabel(plat::Form& f, const std::string& text, int x, int y, int px, plat::Color color);
