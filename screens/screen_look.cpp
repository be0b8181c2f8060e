#include "screens/screen_look.h"

void ConfigureFont(plat::Control& c, const char* face, int pixels, bool bold, plat::Color color) {
    plat::Font& f = c.Font();
    f.name = face;
    f.SetHeight(pixels);
    f.bold = bold;
    f.color = color;
}

plat::Label& TitleLabel(plat::Form& f, const std::string& text, int x, int y, int px, plat::Color color) {
    auto& l = f.Make<plat::Label>(text);
    l.SetTransparent(true);
    l.Font().name = "Courier New";
    l.Font().SetHeight(px);
    l.Font().color = color;
    l.AdjustSize();
    l.SetPos(x, y);
    return l;
}
