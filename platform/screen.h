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

inline ScreenCaps& ScreenCapsStorage() {
    static ScreenCaps caps;
    return caps;
}
inline const ScreenCaps& GetScreenCaps() { return ScreenCapsStorage(); }
inline void SetScreenCaps(const ScreenCaps& caps) { ScreenCapsStorage() = caps; }
inline void ResetScreenCaps() { ScreenCapsStorage() = ScreenCaps{}; }

}  // namespace plat
