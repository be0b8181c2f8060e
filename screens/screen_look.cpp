#include "screens/screen_look.h"

#include "data/game_state.h"
#include "platform/bitmap.h"
#include "platform/jpeg.h"
#include "platform/paths.h"

void ConfigureFont(plat::Control& c, const char* face, int pixels, bool bold, plat::Color color) {
    plat::Font f = c.GetFont();
    f.name = face;
    f.SetHeight(pixels);
    f.bold = bold;
    f.color = color;
    // Through SetFont, so that the controls that follow this one's font resize.
    c.SetFont(f);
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

void DrawPictureFile(plat::Canvas& c, int x, int y, const std::string& relative, bool transparent) {
    plat::Bitmap bmp = plat::LoadPicture(plat::GamePath(GGameDir, relative));
    bmp.transparent = transparent;
    c.Draw(x, y, bmp);
}
