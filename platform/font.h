#pragma once
// Fonts: the game's face names map onto the metric-compatible Liberation
// faces, rendered through SDL2_ttf into 8-bit coverage masks that the canvas
// blends itself. Without any font file text measures 0 and draws nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/color.h"

namespace plat {

// Screen resolution for point sizes.
constexpr int kPixelsPerInch = 96;

class Font {
public:
    std::string name = "MS Sans Serif";
    Color color = clWindowText;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;

    // Size in points; the height follows at 96 pixels per inch (8 pt = 11 px).
    int Size() const;
    void SetSize(int points);
    // Character (em) height in pixels; a negative value means the same as its magnitude.
    int Height() const { return height_; }
    void SetHeight(int pixels);

    friend bool operator==(const Font&, const Font&) = default;

private:
    int height_ = 11;
};

enum class FontFamily { Sans, Serif, Mono };

// Face name to family, case-insensitive: Courier New (also "CURIER NEW") is
// mono, Times New Roman serif, everything else (Arial, MS Sans Serif, Small
// Fonts, unknown names) sans.
FontFamily FamilyOfFace(std::string_view face);

// The TrueType file for a family and style, "" when none can be found.
// Looked up once per combination through fc-match, then the Debian folder.
std::string FindFontFile(FontFamily family, bool bold, bool italic);

// One line of text rendered as coverage (0 transparent .. 255 full), top-down.
// The box is the text's advance width by the font's line height, so its top is
// the y passed to TextOut.
struct TextMask {
    int width = 0;
    int height = 0;
    int originX = 0;  // column of the pen start (glyphs may overhang to its left)
    std::vector<std::uint8_t> alpha;
};

// Text is single-byte Latin-1, as the game's files and captions are.
// The returned reference stays valid until the next call.
const TextMask& RenderText(const Font& font, std::string_view text);
// Advance width and line height in pixels; {0, 0} when no font is available.
int TextWidth(const Font& font, std::string_view text);
int TextHeight(const Font& font);

// Whether any font file could be opened (tests skip glyph checks otherwise).
bool FontsAvailable();

}  // namespace plat
