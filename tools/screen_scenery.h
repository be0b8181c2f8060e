#pragma once
// Scenery for the screen pictures: sky, sea, coasts, harbours, warships and
// aircraft in silhouette, smoke, fire and shell splashes.
#include <vector>

#include "tools/screen_paint.h"

namespace tools::scr {

struct SkyStyle {
    std::vector<Stop> gradient;  // top (0) to horizon (1)
    float sunX = -1, sunY = -1, sunR = 0;  // sunR 0: no sun
    C sun{1, 0.95f, 0.8f};
    float cloudCover = 0.4f;  // 0 clear .. 1 overcast
    C cloudLit{0.95f, 0.9f, 0.85f}, cloudShade{0.45f, 0.47f, 0.55f};
    float cloudTop = 0.f, cloudBottom = 1.f;  // band of the sky holding clouds (0 top .. 1 horizon)
    bool stars = false;
    int seed = 1;
};
void Sky(Pic& pic, int horizon, const SkyStyle& s);

struct SeaStyle {
    C far{0.4f, 0.5f, 0.6f}, near{0.05f, 0.12f, 0.2f};
    float waves = 0.5f;  // 0 calm .. 1 storm
    float glitterX = -1;  // x of the sun's path on the water, -1 none
    C glitter{1, 0.9f, 0.7f};
    float glitterA = 0.6f;
    int seed = 2;
};
void Sea(Pic& pic, int horizon, const SeaStyle& s);

// A ridge of hills or mountains standing on baseY, between x0 and x1.
void Ridge(Pic& pic, float x0, float x1, float baseY, float height, C c, int seed, float roughness = 1.f,
           C snow = C{-1, 0, 0});
// Harbour front on baseY: sheds, cranes, a mole with a light.
void Harbour(Pic& pic, float x0, float x1, float baseY, float scale, C c, int seed, bool burning = false);

enum class ShipKind { Battleship, Battlecruiser, Cruiser, Destroyer, Escort, Carrier, Submarine, Merchant, Tanker, Liner, TorpedoBoat };
enum class Style { US, German, British, Japanese };

struct ShipOpts {
    float facing = 1;  // +1 bow to the right, -1 to the left
    C colour{0.2f, 0.22f, 0.25f};
    C light{0.55f, 0.57f, 0.6f};  // lit upper edges
    float lightAmount = 0.35f;
    float haze = 0;  // mixes the silhouette towards hazeColour
    C hazeColour{0.6f, 0.65f, 0.7f};
    bool smoke = true;
    bool wake = true;
    bool reflection = true;
    float speed = 0.6f;  // size of bow wave and wake
    bool burning = false;
    float list = 0;  // degrees of heel/pitch, for sinking ships
    float sink = 0;  // fraction of the height drawn below the water
    bool firing = false;  // muzzle flashes
    int seed = 3;
    C sea{0.1f, 0.15f, 0.2f};
};
// A ship of length `len` pixels with its midships waterline at (x, waterY).
void Ship(Pic& pic, ShipKind kind, Style style, float x, float waterY, float len, const ShipOpts& o);

enum class PlaneKind { Fighter, DiveBomber, TorpedoBomber, Bomber, FlyingBoat };
// An aircraft seen from below and behind, centred at (x, y), `size` pixels wingspan.
void Plane(Pic& pic, PlaneKind kind, float x, float y, float size, float bankDeg, C c, float a = 1.f);

void Smoke(Pic& pic, float x, float y, float dx, float dy, float length, float size, C c, float a, int seed);
void Fire(Pic& pic, float x, float y, float size, int seed);
void Splash(Pic& pic, float x, float waterY, float height, C c, int seed);
void Flash(Pic& pic, float x, float y, float size);
// Searchlight beam from (x0, y0) towards (x1, y1).
void Beam(Pic& pic, float x0, float y0, float x1, float y1, float width, C c, float a);

}  // namespace tools::scr
