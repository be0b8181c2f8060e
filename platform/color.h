#pragma once
// Colours as 0x00RRGGBB, the pixel format of every bitmap and canvas.
#include <cstdint>

namespace plat {

using Color = std::uint32_t;

constexpr Color MakeColor(int r, int g, int b) {
    return (static_cast<Color>(r & 0xFF) << 16) | (static_cast<Color>(g & 0xFF) << 8) |
           static_cast<Color>(b & 0xFF);
}
constexpr int RedOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>(c & 0xFF); }

// The sixteen standard colours.
constexpr Color clBlack = 0x000000;
constexpr Color clMaroon = 0x800000;
constexpr Color clGreen = 0x008000;
constexpr Color clOlive = 0x808000;
constexpr Color clNavy = 0x000080;
constexpr Color clPurple = 0x800080;
constexpr Color clTeal = 0x008080;
constexpr Color clGray = 0x808080;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clRed = 0xFF0000;
constexpr Color clLime = 0x00FF00;
constexpr Color clYellow = 0xFFFF00;
constexpr Color clBlue = 0x0000FF;
constexpr Color clFuchsia = 0xFF00FF;
constexpr Color clAqua = 0x00FFFF;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clLtGray = clSilver;
constexpr Color clDkGray = clGray;

// Extra named colours.
constexpr Color clMoneyGreen = 0xC0DCC0;
constexpr Color clSkyBlue = 0xA6CAF0;
constexpr Color clCream = 0xFFFBF0;
constexpr Color clMedGray = 0xA0A0A4;

// Desktop element colours, fixed to the classic grey scheme so every machine looks the same.
constexpr Color clBtnFace = 0xC0C0C0;
constexpr Color clBtnShadow = 0x808080;
constexpr Color clBtnHighlight = 0xFFFFFF;
constexpr Color clBtnText = 0x000000;
constexpr Color cl3DDkShadow = 0x000000;
constexpr Color cl3DLight = 0xDFDFDF;
constexpr Color clWindow = 0xFFFFFF;
constexpr Color clWindowText = 0x000000;
constexpr Color clWindowFrame = 0x000000;
constexpr Color clHighlight = 0x000080;
constexpr Color clHighlightText = 0xFFFFFF;
constexpr Color clGrayText = 0x808080;
constexpr Color clMenu = 0xC0C0C0;
constexpr Color clMenuText = 0x000000;
constexpr Color clScrollBar = 0xC0C0C0;
constexpr Color clActiveCaption = 0x000080;
constexpr Color clInactiveCaption = 0x808080;
constexpr Color clCaptionText = 0xFFFFFF;
constexpr Color clInfoBk = 0xFFFFE1;
constexpr Color clInfoText = 0x000000;
constexpr Color clBackground = 0x008080;

// "No colour": never a pixel value (pixels keep the top byte 0).
constexpr Color clNone = 0x1FFFFFFF;

}  // namespace plat
