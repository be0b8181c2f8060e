/*
 * Builds the labels, fonts and marks that several windows share, and maps navies, game modes and
 * mission results to their pictures and names. The label makers go through ConfigureFont, so a
 * change there reaches them all. CutMedalImages and MedalIndexForResult belong together: the first
 * fixes the order of the medals in the list, the second computes positions in that order.
 */
#include "screens/screen_look.h"

#include "data/game_state.h"
#include "platform/bitmap.h"
#include "platform/paths.h"

void ConfigureFont(plat::Control& c, const char* face, int pixels, bool bold, plat::Color color) {
    // Starts from the control's present font, so settings not named here keep their values.
    plat::Font f = c.GetFont();
    f.name = face;
    f.SetHeight(pixels);
    f.bold = bold;
    f.color = color;
    // Through SetFont, so that the controls that follow this one's font resize.
    c.SetFont(f);
}

plat::Label& MakeLabel(plat::Control& parent, const std::string& caption, int left, int top, int pixels,
                       plat::Color color) {
    plat::Label& l = parent.Make<plat::Label>(caption);
    l.SetTransparent(true);
    ConfigureFont(l, "Arial", pixels, true, color);
    // Has to follow the font, since the size of the text depends on it.
    l.AdjustSize();
    l.SetPos(left, top);
    return l;
}

plat::Label& MakeLabel(plat::Control& parent, const std::string& caption, int left, int top, int width, int height,
                       int pixels, plat::Color color) {
    plat::Label& l = parent.Make<plat::Label>(caption);
    // Switched off before the bounds are set, so that the caption does not change the size of the
    // box.
    l.SetAutoSize(false);
    l.SetTransparent(true);
    l.SetBounds(left, top, width, height);
    ConfigureFont(l, "Arial", pixels, true, color);
    return l;
}

plat::Font ScaledFont(const char* face, int points, bool bold, plat::Color color) {
    plat::Font f;
    f.name = face;
    f.SetSize(ScaledFontSize(points));
    f.bold = bold;
    f.color = color;
    return f;
}

plat::Label& TitleLabel(plat::Form& f, const std::string& text, int x, int y, int px, plat::Color color) {
    auto& l = f.Make<plat::Label>(text);
    l.SetTransparent(true);
    ConfigureFont(l, "Courier New", px, false, color);
    l.AdjustSize();
    l.SetPos(x, y);
    return l;
}

plat::Label& VersionLabel(plat::Form& f, int x, int y) {
    plat::Label& l = f.Make<plat::Label>();
    l.SetTransparent(true);
    ConfigureFont(l, "Arial", 15, true, plat::clBlue);
    l.SetPos(x, y);
    return l;
}

plat::Shape& VersionMark(plat::Form& f, int x, int y) {
    plat::Shape& s = f.Make<plat::Shape>();
    s.SetBounds(x, y, 12, 12);
    s.brush.color = plat::clYellow;
    s.pen.color = plat::clYellow;
    return s;
}

const char* NavyPicture(std::uint8_t nation) {
    switch (nation) {
        case naUSA: return "\\BMP\\MENI\\GOTOVUSA.JPG";
        case naGermany: return "\\BMP\\MENI\\GOTOVSCHAR.JPG";
        case naBritain: return "\\BMP\\MENI\\GOTOVENG.JPG";
        case naJapan: return "\\BMP\\MENI\\GOTOVJAPAN.JPG";
        default: return nullptr;
    }
}

std::string GameModeName(std::uint8_t mode) {
    switch (mode) {
        case gmDeathMatch: return "DEATH MATCH";
        case gmMission: return "MISSION";
        case gmCampaign: return "CAMPAIGN";
        default: return std::string();
    }
}

void CutMedalImages(plat::ImageList& list) {
    plat::Bitmap sheet;
    sheet.LoadFromFile(plat::GamePath(GGameDir, "\\BMP\\MR_MED.BMP"));
    list = plat::ImageList(70, 100, true);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            plat::Bitmap medal(70, 100, plat::clWhite);
            // The medals lie 71 pixels apart across and 101 down, one more than their size, which
            // skips a dividing line. Row 1, column 2 is cut at (142, 101) and becomes image 5.
            medal.Canvas().CopyRect(plat::Bounds(0, 0, 70, 100), sheet.Canvas(), plat::Bounds(71 * c, 101 * r, 70, 100));
            list.Add(medal, medal);
        }
}

int MedalIndexForResult(std::uint8_t result, std::uint8_t nation) {
    if (result < mrMinorVictory || result > mrMajorVictory) return -1;
    const int m = 3 - result;  // major 0, victory 1, minor 2
    // The second row starts at image 3: a victory has m = 1, which gives 1 for the USA and 4 for
    // Germany.
    return nation == naGermany || nation == naJapan ? m + 3 : m;
}
