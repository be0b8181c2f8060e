#pragma once
// What the game may ask about the display. The game draws on an 800 x 600
// screen of its own whatever the desktop has; tests set other values to reach
// the code paths for odd displays.
namespace plat {

struct ScreenCaps {
    int width = 800;
    int height = 600;
    int bitsPerPixel = 32;
    int pixelsPerInch = 96;
};

// The size of the composed game screen; fixed, the SDL window scales it.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// Whether a window of w x h pixels shows the game screen at a whole multiple
// of its size, where each pixel is copied as it is (the art stays crisp); at
// any other size the picture is smoothed.
constexpr bool ScalesPixelForPixel(int w, int h) {
    if (w < kScreenWidth || h < kScreenHeight) return false;
    // The screen keeps its aspect ratio: the smaller factor of the two is used.
    const bool widthRules = w * kScreenHeight <= h * kScreenWidth;
    return widthRules ? w % kScreenWidth == 0 : h % kScreenHeight == 0;
}

inline ScreenCaps& ScreenCapsStorage() {
    static ScreenCaps caps;
    return caps;
}
inline const ScreenCaps& GetScreenCaps() { return ScreenCapsStorage(); }
inline void SetScreenCaps(const ScreenCaps& caps) { ScreenCapsStorage() = caps; }
inline void ResetScreenCaps() { ScreenCapsStorage() = ScreenCaps{}; }

}  // namespace plat
