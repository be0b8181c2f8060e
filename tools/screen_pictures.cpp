/*
 * Builds a list of picture jobs, each with a path, size, format flag and callbacks that paint it
 * later. Most scene painters follow one course: MakeScene lays down sky and sea, land, ships and
 * aircraft go on top in painting order, and Finish adds grain and darkening. A Scene carries the
 * picture, its Look and its horizon row together, so RowAt and PutShip can place and tint ships to
 * match. The emblem and logo are instead drawn on a transparent layer, which OnKey sets on a key
 * colour. Seeds come from constants, style numbers or picture names, so the layouts repeat from
 * run to run.
 */
#include "tools/screen_pictures.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/screen_scenery.h"

namespace tools::scr {

// The index is the level handed to Portrait in ScreenPictureJobs, so changing the order here swaps
// which face goes into which file.
const char* const kLevelPortraits[3] = {"LEV1.JPG", "LEV2.JPG", "LEV3.JPG"};

namespace {

constexpr float kPi = 3.14159265f;

// Each value needs its own branch in LookFor; one without a branch would leave ship, rim and haze
// black. Night and Storm are missing from the table in MissionPicture and appear just where a
// template names them.
enum class Light { Day, Tropical, Golden, Dusk, Night, Storm, Arctic, Overcast };

// One set of colours that belong together: the sky and sea settings, plus the hull, edge light and
// haze colours PutShip gives to ships. Branches that don't set rimAmount keep 0.35.
struct Look {
    SkyStyle sky;
    SeaStyle sea;
    C ship, rim, haze;
    float rimAmount = 0.35f;
};

// sunX and horizon are in pixels, not fractions, because the sun's row is worked out from horizon.
// Fields a branch leaves alone keep the defaults of SkyStyle and SeaStyle. The sea gets seed + 1,
// so sky and sea don't share one noise pattern.
Look LookFor(Light l, int w, int horizon, float sunX, int seed) {
    Look k;
    k.sky.seed = seed;
    k.sea.seed = seed + 1;
    switch (l) {
        case Light::Day:
            k.sky.gradient = {{0, Hex(0x2c5a92)}, {0.6f, Hex(0x7fa6c8)}, {1, Hex(0xc9dae4)}};
            k.sky.cloudCover = 0.45f;
            k.sky.cloudLit = Hex(0xf4f4f2);
            k.sky.cloudShade = Hex(0x8e9cae);
            k.sky.sunX = sunX;
            k.sky.sunY = horizon * 0.18f;
            k.sky.sunR = 0;
            k.sea.far = Hex(0x6f8ea6);
            k.sea.near = Hex(0x12304c);
            k.sea.waves = 0.5f;
            // The glitter uses the same column as the sun, so its reflection stays beneath it when
            // a caller moves sunX.
            k.sea.glitterX = sunX;
            k.sea.glitter = Hex(0xe8eef0);
            k.sea.glitterA = 0.35f;
            k.ship = Hex(0x4e5862);
            k.rim = Hex(0xd5dce2);
            k.haze = Hex(0xb4c6d2);
            break;
        // No sun position is set here; sunX reaches just the glitter on the water.
        case Light::Tropical:
            k.sky.gradient = {{0, Hex(0x1d64ad)}, {0.55f, Hex(0x5d9fd0)}, {1, Hex(0xd3e8ee)}};
            k.sky.cloudCover = 0.38f;
            k.sky.cloudTop = 0.35f;
            k.sky.cloudLit = Hex(0xffffff);
            k.sky.cloudShade = Hex(0x9fb2c4);
            k.sea.far = Hex(0x4f97b3);
            k.sea.near = Hex(0x0a3a5c);
            k.sea.waves = 0.45f;
            k.sea.glitterX = sunX;
            k.sea.glitter = Hex(0xf2f8f8);
            k.sea.glitterA = 0.4f;
            k.ship = Hex(0x56616c);
            k.rim = Hex(0xeef2f4);
            k.haze = Hex(0xbfdbe6);
            break;
        case Light::Golden:
            k.sky.gradient = {{0, Hex(0x8fa8c0)}, {0.45f, Hex(0xd9c6a6)}, {0.8f, Hex(0xf0b679)}, {1, Hex(0xf7cf8c)}};
            k.sky.cloudCover = 0.4f;
            k.sky.cloudLit = Hex(0xffe2b0);
            k.sky.cloudShade = Hex(0x8a7f88);
            k.sky.sunX = sunX;
            // A low sun: with the horizon at row 360 its centre lands near row 310.
            k.sky.sunY = horizon * 0.86f;
            k.sky.sunR = 11;
            k.sky.sun = Hex(0xffd890);
            k.sea.far = Hex(0xc89a70);
            k.sea.near = Hex(0x1c2433);
            k.sea.waves = 0.45f;
            k.sea.glitterX = sunX;
            k.sea.glitter = Hex(0xffd79a);
            k.sea.glitterA = 0.75f;
            k.ship = Hex(0x272a33);
            k.rim = Hex(0xf2b870);
            k.haze = Hex(0xc9a888);
            k.rimAmount = 0.45f;
            break;
        case Light::Dusk:
            k.sky.gradient = {{0, Hex(0x161c38)}, {0.45f, Hex(0x5a3d5c)}, {0.8f, Hex(0xc0604a)}, {1, Hex(0xf0a050)}};
            k.sky.cloudCover = 0.5f;
            k.sky.cloudLit = Hex(0xf09060);
            k.sky.cloudShade = Hex(0x3a2c44);
            k.sky.sunX = sunX;
            // Close to the horizon: for a horizon at row 330 the centre is at about row 320,
            // nearer than the radius of 14.
            k.sky.sunY = horizon * 0.97f;
            k.sky.sunR = 14;
            k.sky.sun = Hex(0xffb060);
            k.sea.far = Hex(0x9a5a48);
            k.sea.near = Hex(0x0c0f1c);
            k.sea.waves = 0.5f;
            k.sea.glitterX = sunX;
            k.sea.glitter = Hex(0xffa050);
            k.sea.glitterA = 0.8f;
            k.ship = Hex(0x14151c);
            k.rim = Hex(0xd07040);
            k.haze = Hex(0x8a5050);
            k.rimAmount = 0.4f;
            break;
        case Light::Night:
            k.sky.gradient = {{0, Hex(0x02040a)}, {0.7f, Hex(0x0c1428)}, {1, Hex(0x1f2c48)}};
            k.sky.cloudCover = 0.3f;
            k.sky.cloudLit = Hex(0x5a6680);
            k.sky.cloudShade = Hex(0x0c101c);
            k.sky.stars = true;
            k.sky.sunX = sunX;
            // The sun fields are reused for a pale blue disc, high in a starry sky.
            k.sky.sunY = horizon * 0.3f;
            k.sky.sunR = 9;
            k.sky.sun = Hex(0xc8d4e8);
            k.sea.far = Hex(0x1c2840);
            k.sea.near = Hex(0x020408);
            k.sea.waves = 0.5f;
            k.sea.glitterX = sunX;
            k.sea.glitter = Hex(0xa8b8d0);
            k.sea.glitterA = 0.45f;
            k.ship = Hex(0x07080c);
            k.rim = Hex(0x56627c);
            k.haze = Hex(0x1a2438);
            k.rimAmount = 0.35f;
            break;
        // Neither sun nor glitter is set, so the sunX a caller passes has no effect in this light.
        // The same holds for Overcast.
        case Light::Storm:
            k.sky.gradient = {{0, Hex(0x22272e)}, {0.6f, Hex(0x4a525c)}, {1, Hex(0x7b838b)}};
            k.sky.cloudCover = 0.95f;
            k.sky.cloudLit = Hex(0x8c949c);
            k.sky.cloudShade = Hex(0x262b31);
            k.sea.far = Hex(0x47535c);
            k.sea.near = Hex(0x0c1418);
            k.sea.waves = 0.95f;
            k.ship = Hex(0x262c32);
            k.rim = Hex(0x8a949c);
            k.haze = Hex(0x6c757e);
            break;
        case Light::Arctic:
            k.sky.gradient = {{0, Hex(0x3e4e68)}, {0.55f, Hex(0x8796aa)}, {0.9f, Hex(0xd7c9c0)}, {1, Hex(0xe6d7c8)}};
            k.sky.cloudCover = 0.55f;
            k.sky.cloudLit = Hex(0xe8e2e0);
            k.sky.cloudShade = Hex(0x6a7488);
            k.sky.sunX = sunX;
            k.sky.sunY = horizon * 0.93f;
            k.sky.sunR = 9;
            k.sky.sun = Hex(0xfff0d8);
            k.sea.far = Hex(0x7b8a98);
            k.sea.near = Hex(0x0e1820);
            k.sea.waves = 0.55f;
            k.sea.glitterX = sunX;
            k.sea.glitter = Hex(0xf4eadc);
            k.sea.glitterA = 0.5f;
            k.ship = Hex(0x3a4048);
            k.rim = Hex(0xe8dcd0);
            k.haze = Hex(0xaab4c0);
            break;
        case Light::Overcast:
            k.sky.gradient = {{0, Hex(0x56606c)}, {0.6f, Hex(0x8c96a0)}, {1, Hex(0xbcc3c8)}};
            k.sky.cloudCover = 0.8f;
            k.sky.cloudLit = Hex(0xc8cdd2);
            k.sky.cloudShade = Hex(0x5e6670);
            k.sea.far = Hex(0x76848e);
            k.sea.near = Hex(0x142028);
            k.sea.waves = 0.7f;
            k.ship = Hex(0x4a525a);
            k.rim = Hex(0xc0c8d0);
            k.haze = Hex(0x9aa4ae);
            break;
    }
    (void)w;
    return k;
}

// The three parts must come from one MakeScene call: RowAt measures from horizon and pic.h, and
// PutShip takes its colours from look. Replacing pic alone would put ships on the wrong rows.
struct Scene {
    Pic pic;
    Look look;
    int horizon = 0;
    int seed = 0;
};

// The horizon and sun are given as fractions, so one setting suits several picture sizes; 0.58 of
// 540 rows becomes row 313 after truncation. The Look has to follow the horizon, since it derives
// the sun's row from it, and Sky and Sea both need the finished Look.
Scene MakeScene(int w, int h, float horizonFrac, Light l, float sunXFrac, int seed) {
    Scene s;
    s.pic = Pic(w, h);
    s.horizon = static_cast<int>(h * horizonFrac);
    s.seed = seed;
    s.look = LookFor(l, w, s.horizon, w * sunXFrac, seed);
    Sky(s.pic, s.horizon, s.look.sky);
    Sea(s.pic, s.horizon, s.look.sea);
    return s;
}

// A ship on the scene at distance d (0 near .. 1 at the horizon): hazed, lit.
void PutShip(Scene& s, ShipKind kind, Style st, float x, float waterY, float len, float haze, float facing, int seed,
             bool smoke = true, bool burning = false, bool firing = false) {
    // Colours come from the scene's Look, but distance does not set anything by itself: callers
    // must choose waterY, len and haze so that they agree. List, sink and the other options not
    // set here keep their defaults; painters that need them fill a ShipOpts themselves.
    ShipOpts o;
    o.facing = facing;
    o.colour = s.look.ship;
    o.light = s.look.rim;
    o.lightAmount = s.look.rimAmount;
    o.haze = haze;
    o.hazeColour = s.look.haze;
    o.sea = s.look.sea.far;
    o.seed = seed;
    o.smoke = smoke;
    o.burning = burning;
    o.firing = firing;
    // Speed varies between 0.4 and 0.9 with the ship's seed, so ships of one group don't all look
    // equally fast.
    o.speed = 0.4f + 0.5f * Hash(seed, 1, 2);
    Ship(s.pic, kind, st, x, waterY, len, o);
}

// Water row for a distance 0 (front) .. 1 (horizon).
float RowAt(const Scene& s, float d) { return s.horizon + (s.pic.h - s.horizon) * std::pow(1.f - d, 1.4f) * 0.9f + 1; }

// The leader is i = 0; after it odd and even planes form pairs, each pair one step further back
// and lower. At size 40, planes 1 and 2 sit 57 and 26 pixels left of the leader and 22 lower. Each
// plane is 5 % smaller than the one before, so n must not go above 20.
void Formation(Scene& s, PlaneKind k, float x, float y, float size, int n, float bank, C c, float a = 1.f) {
    for (int i = 0; i < n; ++i) {
        float ox = (i % 2 ? -1.f : 1.f) * ((i + 1) / 2) * size * 1.3f;
        float oy = ((i + 1) / 2) * size * 0.55f;
        Plane(s.pic, k, x - std::fabs(ox) * 0.8f + ox * 0.3f, y + oy, size * (1.f - 0.05f * i), bank, c, a);
    }
}

// The last Hash argument separates the draws for column, row and radius; sharing one would line
// the bursts up along a diagonal. Radii run from 3 to 9 before the glow widens them.
void Flak(Scene& s, float x0, float x1, float y0, float y1, int n, int seed) {
    for (int i = 0; i < n; ++i) {
        float x = x0 + (x1 - x0) * Hash(i, seed, 61), y = y0 + (y1 - y0) * Hash(i, seed, 62);
        float r = 3.f + 6.f * Hash(i, seed, 63);
        s.pic.Glow(x, y, r * 1.6f, r * 1.4f, C{0.12f, 0.12f, 0.13f}, 0.75f, 1.1f);
    }
}

// Any letter other than G, E or J, including U, gives the US style.
Style StyleOf(char letter) {
    switch (letter) {
        case 'G': return Style::German;
        case 'E': return Style::British;
        case 'J': return Style::Japanese;
        default: return Style::US;
    }
}

// ---------------------------------------------------------------- mission pictures

Pic MissionPicture(const std::string& name) {
    const int w = 720, h = 540;
    char letter = name.empty() ? 'U' : name[0];
    // A name is a navy letter followed by a number. Everything below derives from these two, so a
    // name keeps its layout: U121 gives number 121 and, with 'U' being 85, seed 121 * 31 + 85 * 7
    // = 4346.
    int number = std::atoi(name.c_str() + 1);
    int seed = number * 31 + letter * 7;
    Style own = StyleOf(letter);
    Style foe;
    // The number picks between two opponents from the other side, so no navy meets itself or an
    // ally. For U121, 121 % 3 is 1, which gives a Japanese foe.
    switch (own) {
        case Style::US: foe = number % 3 == 0 ? Style::German : Style::Japanese; break;
        case Style::German: foe = number % 2 ? Style::British : Style::US; break;
        case Style::British: foe = number % 3 == 1 ? Style::Japanese : Style::German; break;
        default: foe = number % 2 ? Style::US : Style::British; break;
    }
    // As 5 and 12 share no factor, twelve consecutive numbers of one navy run through all twelve
    // templates. U121 gives (605 + 20) % 12 = 1, the carrier strike. The letter must be a capital,
    // since one below 'A' could make the result negative.
    int tmpl = (number * 5 + (letter - 'A')) % 12;
    // Keeps the sun between 20 % and 80 % of the width, clear of the picture's sides.
    float sunX = 0.2f + 0.6f * Hash(number, letter, 3);
    float facing = Hash(number, letter, 4) < 0.5f ? 1.f : -1.f;
    Light lights[] = {Light::Day, Light::Golden, Light::Dusk, Light::Overcast, Light::Tropical, Light::Arctic};
    Light l = lights[(number + letter) % 6];
    // Tropical light is kept for pictures with a Japanese side and Arctic light for those without.
    // G107 draws Tropical from the table, as (107 + 71) % 6 is 4, but faces the British and so
    // becomes Overcast. Templates may still replace the result, and the snow convoy sets Arctic
    // for every navy.
    if (own == Style::Japanese || foe == Style::Japanese) {
        if (l == Light::Arctic) l = Light::Tropical;
    } else if (l == Light::Tropical) {
        l = Light::Overcast;
    }
    Scene s;
    switch (tmpl) {
        case 0: {  // convoy under submarine attack
            s = MakeScene(w, h, 0.5f, l == Light::Tropical ? Light::Golden : l, sunX, seed);
            for (int i = 0; i < 7; ++i) {
                // Distances fall between 0.55 and 0.77, in three staggered lanes with some
                // scatter. The same d then sets row, length and haze, so a ship further off is
                // also smaller, at 63 instead of 105 pixels, and paler.
                float d = 0.55f + 0.06f * (i % 3) + 0.1f * Hash(i, seed, 5);
                float x = 60 + i * 95 + 30 * Hash(i, seed, 6);
                ShipKind k = i % 3 == 1 ? ShipKind::Tanker : ShipKind::Merchant;
                // Just the fourth ship, i == 3, is burning.
                PutShip(s, k, own, x, RowAt(s, d), 190 * (1.1f - d), 0.2f + 0.5f * d, facing, seed + i, true, i == 3);
            }
            // RowAt maps 0.22 to about row 442 here, with the horizon at row 270; distance 0 would
            // give 514 and distance 1 gives 271.
            PutShip(s, ShipKind::Escort, own, w * 0.75f, RowAt(s, 0.22f), 230, 0.05f, -facing, seed + 20);
            Splash(s.pic, w * 0.42f, RowAt(s, 0.55f), 70, C{0.9f, 0.92f, 0.94f}, seed);
            // Painted last because it is nearest, so it covers whatever it overlaps. The final
            // false turns off its smoke.
            PutShip(s, ShipKind::Submarine, foe, w * 0.22f, RowAt(s, 0.05f), 300, 0.f, facing, seed + 30, false);
            break;
        }
        case 1: {  // carrier strike
            // Dusk is swapped for Day in this template. For U121 the table gives Dusk, so its
            // strike takes place in daylight.
            s = MakeScene(w, h, 0.58f, l == Light::Dusk ? Light::Day : l, sunX, seed);
            PutShip(s, ShipKind::Carrier, foe, w * 0.5f, RowAt(s, 0.35f), 420, 0.12f, facing, seed, true, true);
            PutShip(s, ShipKind::Destroyer, foe, w * 0.15f, RowAt(s, 0.6f), 150, 0.35f, facing, seed + 1);
            PutShip(s, ShipKind::Cruiser, foe, w * 0.86f, RowAt(s, 0.55f), 200, 0.3f, facing, seed + 2, true, false, true);
            Splash(s.pic, w * 0.36f, RowAt(s, 0.36f) + 4, 90, C{0.92f, 0.94f, 0.95f}, seed + 3);
            Splash(s.pic, w * 0.66f, RowAt(s, 0.3f) + 6, 70, C{0.92f, 0.94f, 0.95f}, seed + 4);
            // The bursts go on after the ships and before the aircraft, so the planes stay dark
            // and clear in front of them. The lower limit of horizon - 60 keeps burst centres well
            // above the water.
            Flak(s, 80, w - 80, 40, s.horizon - 60, 26, seed);
            // Odd planes are dive bombers banked at 35, even ones torpedo bombers at -10; the
            // hashes scatter position and size so that the row doesn't look ruled.
            for (int i = 0; i < 5; ++i)
                Plane(s.pic, i % 2 ? PlaneKind::DiveBomber : PlaneKind::TorpedoBomber, 100 + i * 130 + 30 * Hash(i, seed, 7),
                      60 + 120 * Hash(i, seed, 8), 34 + 20 * Hash(i, seed, 9), (i % 2 ? 35.f : -10.f), C{0.1f, 0.11f, 0.13f});
            break;
        }
        case 2: {  // night surface action
            s = MakeScene(w, h, 0.55f, Light::Night, sunX, seed);
            // The beam is painted before both ships, so the hulls stand out against it instead of
            // being washed over.
            Beam(s.pic, w * 0.2f, RowAt(s, 0.3f) - 40, w * 0.75f, RowAt(s, 0.6f) - 20, 34, C{0.8f, 0.85f, 0.95f}, 0.35f);
            // One draw decides ship kinds, positions and sizes together, so they vary in step.
            // With j = 0.6 the foe is a battleship 278 long at 0.74 of the width, the own ship is
            // a destroyer 416 long, and a torpedo boat joins because j is above 0.5.
            float j = Hash(seed, 3, 77);
            PutShip(s, j < 0.5f ? ShipKind::Cruiser : ShipKind::Battleship, foe, w * (0.62f + 0.2f * j), RowAt(s, 0.6f),
                    230 + 80 * j, 0.05f, -facing, seed, false, true, true);
            PutShip(s, j < 0.3f ? ShipKind::Cruiser : ShipKind::Destroyer, own, w * (0.25f + 0.15f * j), RowAt(s, 0.22f),
                    380 + 60 * j, 0.f, facing, seed + 1, true, false, true);
            if (j > 0.5f) PutShip(s, ShipKind::TorpedoBoat, own, w * 0.55f, RowAt(s, 0.4f), 90, 0.f, facing, seed + 5, false);
            for (int i = 0; i < 3; ++i) s.pic.Glow(120 + i * 230.f, 70 + 40 * Hash(i, seed, 9), 60, 50, C{1, 0.9f, 0.7f}, 0.35f);
            Splash(s.pic, w * 0.62f, RowAt(s, 0.6f), 60, C{0.6f, 0.65f, 0.75f}, seed + 2);
            break;
        }
        case 3: {  // battleship duel
            s = MakeScene(w, h, 0.56f, l, sunX, seed);
            // The far battleship is short and heavily hazed, the near one below more than three
            // times as long with no haze. That contrast carries the depth, so these values should
            // be changed together.
            PutShip(s, ShipKind::Battleship, foe, w * 0.78f, RowAt(s, 0.82f), 170, 0.55f, -facing, seed + 1, true, false, true);
            // The splashes stand at 0.65, 0.72, 0.79 and 0.86 of the width, on both sides of the
            // foe at 0.78. Mixing haze into the white keeps them as faint as the distant ship.
            for (int i = 0; i < 4; ++i)
                Splash(s.pic, w * (0.65f + 0.07f * i), RowAt(s, 0.8f), 40, Mix(s.look.haze, C{1, 1, 1}, 0.5f), seed + i);
            PutShip(s, ShipKind::Battleship, own, w * 0.42f, RowAt(s, 0.15f), 560, 0.f, facing, seed + 2, true, false, true);
            break;
        }
        case 4: {  // invasion
            s = MakeScene(w, h, 0.52f, l, sunX, seed);
            // The land colour is mixed from the scene's own haze and ship colours, so the coast
            // follows whichever light was chosen.
            C land = Mix(s.look.haze, s.look.ship, 0.5f);
            Ridge(s.pic, -20, w + 20, s.horizon + 1, 90, land, seed, 1.3f);
            Harbour(s.pic, w * 0.3f, w * 0.6f, s.horizon + 1, 0.6f, land * 0.8f, seed, true);
            for (int i = 0; i < 9; ++i) {
                // The landing craft are scattered over distances 0.5 to 0.85 and shrink from 42 to
                // 21 pixels on the way, with haze rising alongside.
                float d = 0.5f + 0.35f * Hash(i, seed, 10);
                PutShip(s, ShipKind::TorpedoBoat, own, 40 + i * 80.f, RowAt(s, d), 60 * (1.2f - d), 0.3f * d, facing, seed + i, false);
            }
            // The large ships come after the small craft, which lets their hulls cover any boat
            // behind them.
            PutShip(s, ShipKind::Cruiser, own, w * 0.7f, RowAt(s, 0.2f), 380, 0.f, -facing, seed + 11, true, false, true);
            PutShip(s, ShipKind::Liner, own, w * 0.2f, RowAt(s, 0.4f), 220, 0.15f, facing, seed + 12);
            break;
        }
        case 5: {  // port raid
            s = MakeScene(w, h, 0.6f, l == Light::Night ? Light::Dusk : l, sunX, seed);
            C land = Mix(s.look.haze, s.look.ship, 0.6f);
            Ridge(s.pic, -20, w + 20, s.horizon + 1, 110, land * 1.1f, seed + 5, 0.9f);
            Harbour(s.pic, 20, w - 40, s.horizon + 1, 0.9f, land * 0.75f, seed, true);
            PutShip(s, ShipKind::Battleship, foe, w * 0.35f, RowAt(s, 0.55f), 260, 0.1f, facing, seed + 1, false, true);
            PutShip(s, ShipKind::Cruiser, foe, w * 0.75f, RowAt(s, 0.45f), 220, 0.1f, -facing, seed + 2, false);
            Flak(s, 40, w - 40, 30, s.horizon - 80, 30, seed);
            // The other planes trail to the left of the point given, so the leader is placed right
            // of the middle to leave them room.
            Formation(s, PlaneKind::TorpedoBomber, w * 0.62f, 80, 46, 5, -5, C{0.1f, 0.1f, 0.12f});
            break;
        }
        case 6: {  // raider and its prize
            s = MakeScene(w, h, 0.6f, l == Light::Arctic ? Light::Day : l, sunX, seed);
            PutShip(s, ShipKind::Merchant, foe, w * 0.72f, RowAt(s, 0.6f), 200, 0.25f, -facing, seed + 1, false, true);
            PutShip(s, ShipKind::Cruiser, own, w * 0.36f, RowAt(s, 0.12f), 520, 0.f, facing, seed + 2);
            break;
        }
        case 7: {  // arctic convoy in snow
            s = MakeScene(w, h, 0.5f, Light::Arctic, sunX, seed);
            for (int i = 0; i < 5; ++i)
                PutShip(s, ShipKind::Merchant, own, 80 + i * 140.f, RowAt(s, 0.7f + 0.05f * (i % 2)), 140, 0.55f, facing, seed + i);
            // The fog pass affects everything painted so far and runs before the near destroyer,
            // which therefore stays crisp against the faded merchant ships. It replaces at most 30
            // % of a pixel.
            s.pic.ForEach([&](int x, int y, C& c) {
                float fog = Fbm(x / 90.f, y / 50.f, 3, seed + 7);
                c = Mix(c, Hex(0xdfe3e8), 0.3f * fog);
            });
            PutShip(s, ShipKind::Destroyer, own, w * 0.45f, RowAt(s, 0.15f), 480, 0.f, facing, seed + 9);
            // Snow comes after the last ship so that flakes also fall in front of it. The
            // threshold passes about 0.4 % of the pixels, roughly 1,500 of 388,800.
            s.pic.ForEach([&](int x, int y, C& c) {
                float sn = Hash(x, y, seed + 99);
                if (sn > 0.996f) c = Mix(c, C{1, 1, 1}, 0.7f);
            });
            break;
        }
        case 8: {  // destroyers in a gale
            s = MakeScene(w, h, 0.45f, Light::Storm, sunX, seed);
            PutShip(s, ShipKind::Destroyer, own, w * 0.7f, RowAt(s, 0.5f), 230, 0.25f, facing, seed + 1);
            // PutShip offers no list, so this ship's options are filled by hand. Multiplying by
            // facing mirrors the lean along with the ship.
            ShipOpts o;
            o.facing = facing;
            o.colour = s.look.ship;
            o.light = s.look.rim;
            o.list = 6 * facing;
            o.seed = seed;
            o.sea = s.look.sea.far;
            o.speed = 1.f;
            Ship(s.pic, ShipKind::Destroyer, own, w * 0.38f, RowAt(s, 0.1f), 470, o);
            // The offset of 220 is just short of half the 470 length, on the side the ship faces,
            // and must change with that length.
            Splash(s.pic, w * 0.38f + facing * 220, RowAt(s, 0.1f), 110, C{0.8f, 0.84f, 0.86f}, seed);
            break;
        }
        case 9: {  // submarine on the surface
            s = MakeScene(w, h, 0.55f, l == Light::Day ? Light::Dusk : l, sunX, seed);
            PutShip(s, ShipKind::Tanker, foe, w * 0.75f, RowAt(s, 0.8f), 150, 0.5f, -facing, seed + 1, true, true);
            PutShip(s, ShipKind::Submarine, own, w * 0.42f, RowAt(s, 0.1f), 560, 0.f, facing, seed + 2, false);
            break;
        }
        case 10: {  // patrol aircraft finds a U-boat
            s = MakeScene(w, h, 0.5f, l, sunX, seed);
            PutShip(s, ShipKind::Submarine, foe, w * 0.55f, RowAt(s, 0.45f), 220, 0.15f, facing, seed + 1, false);
            Splash(s.pic, w * 0.5f, RowAt(s, 0.45f), 60, C{0.92f, 0.94f, 0.95f}, seed + 2);
            // Sized far above the submarine's 220 in apparent importance: the aircraft hangs in
            // the sky at 45 % of the horizon's height, using the darkened hull colour so it suits
            // the light.
            Plane(s.pic, PlaneKind::FlyingBoat, w * 0.35f, s.horizon * 0.45f, 230, -8, s.look.ship * 0.8f);
            break;
        }
        // Template 11 ends up here, and any value without a case of its own would too.
        default: {  // fleet sortie past the mountains
            s = MakeScene(w, h, 0.55f, l, sunX, seed);
            C land = Mix(s.look.haze, s.look.ship, 0.45f);
            // Arctic and Overcast pass a pale colour for the heights. Other lights pass a negative
            // red, a value that Hex cannot produce.
            Ridge(s.pic, -30, w * 0.55f, s.horizon + 1, 170, land, seed + 2, 1.2f,
                  l == Light::Arctic || l == Light::Overcast ? Hex(0xe6eaee) : C{-1, 0, 0});
            Ridge(s.pic, w * 0.5f, w + 30, s.horizon + 1, 120, land * 1.1f, seed + 3, 1.f);
            PutShip(s, ShipKind::Destroyer, own, w * 0.2f, RowAt(s, 0.6f), 160, 0.3f, facing, seed + 4);
            PutShip(s, ShipKind::Cruiser, own, w * 0.78f, RowAt(s, 0.45f), 230, 0.2f, facing, seed + 5);
            PutShip(s, ShipKind::Carrier, own, w * 0.48f, RowAt(s, 0.18f), 480, 0.f, facing, seed + 6);
            break;
        }
    }
    // Runs after everything else so that grain and darkening cover ships and land alike; a shape
    // painted later would look pasted on.
    Finish(s.pic, 0.35f, 0.03f, seed);
    return s.pic;
}

// ---------------------------------------------------------------- main menu and other screens

void DarkPanel(Pic& pic, float x1, float) {
    // the button column: a navy glass pane over the scene, with a gold edge
    pic.ForEach([&](int x, int y, C& c) {
        // Right of the pane the scene stays, apart from a soft shadow along the edge. With x1 =
        // 180, column 180 keeps 65 % of its light, column 187 82.5 %, and from column 194 on
        // nothing changes.
        if (x >= x1) {
            float shade = Smooth(x1 + 14, x1, static_cast<float>(x));
            c = c * (1.f - 0.35f * shade);
            return;
        }
        float t = y / static_cast<float>(pic.h);
        C pane = Mix(Hex(0x18264a), Hex(0x070b18), t);
        // Noise is read along x / 30 + y / 60 with its second coordinate fixed, so it changes in
        // one slanting direction and forms diagonal streaks, adding at most 0.06.
        float sheen = 0.06f * Smooth(0.5f, 0.9f, Noise(x / 30.f + y / 60.f, 0.3f, 5));
        // The pane replaces 84 % of the pixel, leaving a trace of the scene visible through it.
        c = Mix(c, pane, 0.84f) + C{sheen, sheen, sheen};
    });
    // The edge is two gold columns and a dark one, drawn after the pane so that neither is tinted
    // by it.
    pic.Rect(x1 - 3, 0, x1 - 1, static_cast<float>(pic.h), Hex(0xd8b048), 0.9f);
    pic.Rect(x1 - 1, 0, x1, static_cast<float>(pic.h), Hex(0x6a4a10), 0.9f);
}

// The 800 x 600 size is repeated in the job list, and ship positions are plain pixel numbers, so a
// new size means placing everything again.
Pic MenuPicture() {
    Scene s = MakeScene(800, 600, 0.66f, Light::Golden, 0.64f, 11);
    Ridge(s.pic, 560, 830, s.horizon + 1, 40, Hex(0x8c7c80), 5, 1.4f);
    PutShip(s, ShipKind::Destroyer, Style::British, 300, RowAt(s, 0.86f), 110, 0.55f, -1, 3);
    PutShip(s, ShipKind::Cruiser, Style::British, 420, RowAt(s, 0.78f), 150, 0.45f, -1, 4);
    PutShip(s, ShipKind::Battleship, Style::US, 740, RowAt(s, 0.8f), 150, 0.5f, -1, 5);
    PutShip(s, ShipKind::Battleship, Style::British, 520, RowAt(s, 0.3f), 540, 0.f, -1, 6);
    Formation(s, PlaneKind::Bomber, 330, 120, 40, 3, 4, Hex(0x3a3440), 0.85f);
    Plane(s.pic, PlaneKind::Fighter, 680, 200, 34, -12, Hex(0x3a3440), 0.85f);
    // Laid over the finished scene but before Finish, so the pane gets the same grain and
    // darkening as the rest.
    DarkPanel(s.pic, 180, 0);
    Finish(s.pic, 0.3f, 0.025f, 11);
    return s.pic;
}

Pic LoadingPicture() {
    Scene s = MakeScene(800, 600, 0.6f, Light::Golden, 0.3f, 21);
    // The two kinds alternate along with the distance, merchants at 0.62 and tankers at 0.70,
    // which gives two loose columns.
    for (int i = 0; i < 6; ++i) {
        float d = 0.62f + 0.08f * (i % 2);
        PutShip(s, i % 2 ? ShipKind::Tanker : ShipKind::Merchant, Style::British, 90 + i * 125.f, RowAt(s, d), 150, 0.4f, 1,
                30 + i);
    }
    PutShip(s, ShipKind::Escort, Style::British, 600, RowAt(s, 0.3f), 300, 0.05f, 1, 40);
    PutShip(s, ShipKind::Destroyer, Style::US, 210, RowAt(s, 0.4f), 260, 0.1f, -1, 41);
    Formation(s, PlaneKind::FlyingBoat, 560, 110, 60, 1, -4, Hex(0x4a4448), 0.9f);
    // a pale band behind the loading texts
    s.pic.ForEach([&](int x, int y, C& c) {
        // The product of a rising and a falling ramp makes a soft-edged strip: full strength on
        // rows 508 to 566, nothing above 492 or below 580.
        float band = Smooth(492, 508, static_cast<float>(y)) * Smooth(580, 566, static_cast<float>(y));
        float side = Smooth(150, 260, static_cast<float>(x)) * Smooth(650, 540, static_cast<float>(x));
        // Both strips multiply, so corners fade most. At column 205 and row 500 each is 0.5, which
        // leaves 0.82 * 0.25 = 0.205 of the pale colour; the middle gets the full 0.82.
        c = Mix(c, Hex(0xf3e9d6), 0.82f * band * side);
    });
    Finish(s.pic, 0.25f, 0.02f, 21);
    return s.pic;
}

// Used for both 800 x 600 and 798 x 250, so positions and sizes are fractions of w and h. A fixed
// pixel value would suit just one of the two.
Pic TirpitzPicture(int w, int h, int seed) {
    Scene s = MakeScene(w, h, 0.62f, Light::Arctic, 0.78f, seed);
    // dusk in the fjord: darken the sky towards the top
    s.pic.ForEach([&](int, int y, C& c) {
        // The ramp is 0 at the horizon and reaches 1 at the top row. Clamping keeps it 0 below the
        // horizon, so the sea is left as it was.
        float k = Smooth(static_cast<float>(s.horizon), 0.f, static_cast<float>(y));
        c = Mix(c, Hex(0x0e1526), 0.55f * k);
    });
    C rock = Hex(0x39414e);
    Ridge(s.pic, -40, w * 0.45f, s.horizon + 1, h * 0.42f, rock, seed, 1.1f, Hex(0xdfe5ec));
    Ridge(s.pic, w * 0.55f, w + 40, s.horizon + 1, h * 0.33f, rock * 1.1f, seed + 1, 1.3f, Hex(0xdfe5ec));
    Ridge(s.pic, w * 0.3f, w * 0.75f, s.horizon + 1, h * 0.16f, Hex(0x6b7686), seed + 2, 1.f, Hex(0xe9edf2));
    // Filled by hand for its own hull colour, the low speed and no smoke; PutShip would take the
    // colour from the Look and a speed of at least 0.4.
    ShipOpts o;
    o.facing = 1;
    o.colour = Hex(0x3b424c);
    o.light = Hex(0xe0d6cc);
    o.lightAmount = 0.35f;
    o.seed = seed;
    o.sea = Hex(0x7b8a98);
    o.speed = 0.1f;
    o.smoke = false;
    Ship(s.pic, ShipKind::Battleship, Style::German, w * 0.45f, RowAt(s, 0.45f), w * 0.6f, o);
    PutShip(s, ShipKind::Destroyer, Style::German, w * 0.86f, RowAt(s, 0.7f), w * 0.16f, 0.3f, -1, seed + 3);
    Finish(s.pic, 0.35f, 0.02f, seed);
    return s.pic;
}

Pic CarrierPicture() {
    Scene s = MakeScene(800, 600, 0.6f, Light::Tropical, 0.7f, 31);
    PutShip(s, ShipKind::Cruiser, Style::US, 140, RowAt(s, 0.75f), 170, 0.45f, 1, 32);
    PutShip(s, ShipKind::Destroyer, Style::US, 660, RowAt(s, 0.7f), 150, 0.4f, 1, 33);
    // The carrier is painted after its escorts because it is the nearest, so its 600-pixel hull
    // covers them where they meet.
    PutShip(s, ShipKind::Carrier, Style::US, 400, RowAt(s, 0.25f), 600, 0.f, 1, 34);
    Formation(s, PlaneKind::DiveBomber, 520, 100, 44, 5, 6, Hex(0x2e3640));
    Plane(s.pic, PlaneKind::Fighter, 180, 190, 40, -15, Hex(0x2e3640));
    Finish(s.pic, 0.3f, 0.02f, 31);
    return s.pic;
}

Pic HoodPicture() {
    Scene s = MakeScene(800, 600, 0.52f, Light::Storm, 0.5f, 41);
    PutShip(s, ShipKind::Destroyer, Style::British, 130, RowAt(s, 0.7f), 160, 0.45f, 1, 42);
    // Needed for the list of 3 and the full speed. The sea colour repeats the Storm value for the
    // far water and must follow if that changes.
    ShipOpts o;
    o.facing = 1;
    o.colour = Hex(0x2b3138);
    o.light = Hex(0x9aa4ae);
    o.lightAmount = 0.4f;
    o.seed = 43;
    o.sea = Hex(0x47535c);
    o.speed = 1.f;
    o.list = 3;
    Ship(s.pic, ShipKind::Battlecruiser, Style::British, 430, RowAt(s, 0.22f), 640, o);
    Splash(s.pic, 720, RowAt(s, 0.22f), 130, Hex(0xc8d0d6), 44);
    s.pic.ForEach([&](int x, int y, C& c) {
        // Slow change along y stretches the noise into streaks, and the y share in the first
        // argument slants them: each row down moves the pattern about 0.4 pixels left.
        float rain = Noise(x * 0.9f + y * 0.35f, y * 0.02f, 45);
        // Noise below 0.6 adds nothing, which leaves gaps between the streaks; the strongest
        // replace 12 % of a pixel.
        c = Mix(c, Hex(0x9aa2aa), 0.12f * Smooth(0.6f, 0.9f, rain));
    });
    // Here Finish comes before the last pass, so the wash below also softens its grain and dark
    // corners.
    Finish(s.pic, 0.4f, 0.03f, 41);
    // Rain and spray wash the scene out, most of all on the right: the
    // headquarters' navy and black captions and pips read on it as on the chart.
    s.pic.ForEach([&](int x, int y, C& c) {
        // The noise shifts the edge by up to 30 pixels and depends mostly on the row, so the
        // brighter right part starts along a ragged line between columns 440 and 470.
        const float side = Smooth(470.f, 572.f, static_cast<float>(x) + 30.f * Fbm(y / 80.f, x / 200.f, 3, 47));
        const float drift = 0.06f * Fbm(x / 90.f, y / 60.f, 3, 46);
        // At least half of each pixel turns pale, and at most 0.5 + 0.22 + 0.06 = 0.78, so the
        // ship stays faintly visible throughout.
        c = Mix(c, Hex(0xdfe4e8), 0.5f + 0.22f * side + drift);
    });
    return s.pic;
}

// A sea chart: coastlines from noise, grid, routes and markers.
Pic ChartPicture(int w, int h, int seed) {
    Pic pic(w, h, Hex(0x3a2618));
    // wooden frame and table
    pic.ForEach([&](int x, int y, C& c) {
        // The noise changes about 33 times faster down the picture than across it, which draws it
        // out into long horizontal wood grain.
        float grain = Fbm(x / 200.f, y / 6.f, 4, seed);
        c = Mix(Hex(0x2a1a10), Hex(0x6a4428), grain);
    });
    const int m = 18;
    pic.ForEach([&](int x, int y, C& c) {
        // The outer 18 pixels are left alone, and the wood painted before shows there as the
        // frame.
        if (x < m || y < m || x >= w - m || y >= h - m) return;
        float u = x / 170.f, v = y / 170.f;
        // The second term tilts the chart: it lowers the value by 0.036 at the left edge and
        // raises it by 0.084 at the right, so land gathers on the right.
        float land = Fbm(u + 3.1f, v + 1.7f, 6, seed + 1) + 0.12f * (x / static_cast<float>(w) - 0.3f);
        C sea = Mix(Hex(0xbcd0d4), Hex(0x9cb8c2), Fbm(u * 2, v * 2, 3, seed + 2));
        C paper = Hex(0xe8dcc0);
        C col;
        // One height value decides everything: above 0.58 is land, the narrow band down to 0.56 is
        // the inked coastline, and the rest is sea. Water turns paler from 0.50 upwards, so
        // shallows follow the coast.
        if (land > 0.58f) col = Mix(paper, Hex(0xd4c49c), Smooth(0.58f, 0.75f, land));
        else if (land > 0.56f) col = Hex(0x5a4a3a);
        else col = Mix(sea, Hex(0xdbe6e6), Smooth(0.56f, 0.5f, land) * 0.0f + Smooth(0.5f, 0.56f, land) * 0.6f);
        // grid
        if ((x - m) % 60 == 0 || (y - m) % 60 == 0) col = Mix(col, Hex(0x6a7a88), 0.45f);
        // paper stains
        col = col * (0.9f + 0.12f * Fbm(x / 60.f, y / 60.f, 3, seed + 3));
        c = col;
    });
    // compass rose, below the middle: the headquarters' buttons stand on the right
    float cx = w * 0.5f, cy = h * 0.8f, r = std::min(w, h) * 0.1f;
    // Even points are full length and odd ones 55 % of that, giving four long and four short rays.
    for (int i = 0; i < 8; ++i) {
        float a = i * kPi / 4, rr = i % 2 ? r * 0.55f : r;
        P tip{cx + std::cos(a) * rr, cy + std::sin(a) * rr};
        P l{cx + std::cos(a + 0.3f) * r * 0.18f, cy + std::sin(a + 0.3f) * r * 0.18f};
        P rt{cx + std::cos(a - 0.3f) * r * 0.18f, cy + std::sin(a - 0.3f) * r * 0.18f};
        // The shape starts and ends beside the centre, 0.3 radians either side of the ray, and
        // includes the centre itself so that no hole is left in the middle.
        pic.Poly({l, tip, rt, {cx, cy}}, i % 2 ? Hex(0x8a6a3a) : Hex(0x7a2a20), 0.85f);
    }
    pic.Ellipse(cx, cy, r * 0.12f, r * 0.12f, Hex(0xe8dcc0));
    // routes and markers, between the headquarters' unit list and its buttons
    for (int k = 0; k < 4; ++k) {
        // Routes start between 36 % and 44 % of the width and end between 52 % and 68 %, so they
        // run left to right. The arrowhead below depends on this, as it points right.
        float x0 = w * (0.36f + 0.08f * Hash(k, seed, 1)), y0 = h * (0.2f + 0.6f * Hash(k, seed, 2));
        float x1 = w * (0.52f + 0.16f * Hash(k, seed, 3)), y1 = h * (0.15f + 0.7f * Hash(k, seed, 4));
        C rc = k % 2 ? Hex(0x9a2018) : Hex(0x1c3a78);
        // Stepping by 2 leaves out every second piece, which makes seven dashes with equal gaps.
        for (int i = 0; i < 14; i += 2) {
            float t0 = i / 14.f, t1 = (i + 1) / 14.f;
            // The sine bends the route by up to 20 pixels. The arrowhead and markers add the same
            // term, at their own t, and would drift off the line without it.
            pic.Line(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0 + std::sin(t0 * 3) * 20, x0 + (x1 - x0) * t1,
                     y0 + (y1 - y0) * t1 + std::sin(t1 * 3) * 20, 2.5f, rc, 0.75f);
        }
        pic.Poly({{x1, y1 + std::sin(3.f) * 20 - 8}, {x1 + 12, y1 + std::sin(3.f) * 20}, {x1, y1 + std::sin(3.f) * 20 + 8}}, rc,
                 0.85f);
        // The markers sit at 0.2, 0.45 and 0.7 of the route, leaving the last part free for the
        // arrowhead.
        for (int j = 0; j < 3; ++j) {
            float mx = x0 + (x1 - x0) * (0.2f + 0.25f * j), my = y0 + (y1 - y0) * (0.2f + 0.25f * j) + std::sin((0.2f + 0.25f * j) * 3) * 20;
            pic.Rect(mx - 7, my - 4, mx + 7, my + 4, rc * 0.8f, 0.9f);
            pic.Rect(mx - 2, my - 8, mx + 2, my - 4, rc * 0.8f, 0.9f);
        }
    }
    // lamp light
    pic.Glow(w * 0.3f, h * 0.25f, w * 0.9f, h * 0.9f, Hex(0xfff2d0), 0.18f, 1.5f);
    Finish(pic, 0.45f, 0.03f, seed);
    return pic;
}

// A navy's picture: the campaign list shows a 400 x 400 part of it (the
// United States' from 0,150, Germany's from 400,0, Britain's from 200,40,
// Japan's from 0,0), so each has its main ship inside that part.
Pic NavyPicture(Style st) {
    Scene s;
    // A style without a case would leave s.pic empty, with no pixels to save.
    switch (st) {
        case Style::US: {
            s = MakeScene(800, 600, 0.62f, Light::Tropical, 0.6f, 51);
            PutShip(s, ShipKind::Battleship, Style::US, 640, RowAt(s, 0.72f), 190, 0.4f, 1, 52);
            PutShip(s, ShipKind::Destroyer, Style::US, 330, RowAt(s, 0.8f), 120, 0.5f, 1, 53);
            // RowAt gives about row 523 here, above the shown part's lower edge at 550. A smaller
            // distance moves the ship down towards that edge.
            PutShip(s, ShipKind::Carrier, Style::US, 230, RowAt(s, 0.2f), 460, 0.f, 1, 54);
            Formation(s, PlaneKind::Fighter, 520, 230, 34, 5, 3, Hex(0x2e3640));
            break;
        }
        case Style::German: {
            s = MakeScene(800, 600, 0.5f, Light::Arctic, 0.25f, 61);
            PutShip(s, ShipKind::Destroyer, Style::German, 160, RowAt(s, 0.72f), 130, 0.45f, 1, 62);
            // Centred at column 600, a length of 340 fits within columns 400 to 800, and the water
            // row of about 376 stays above 400.
            PutShip(s, ShipKind::Battleship, Style::German, 600, RowAt(s, 0.6f), 340, 0.1f, 1, 63, true, false, true);
            Splash(s.pic, 140, RowAt(s, 0.85f), 30, Hex(0xdce2e8), 64);
            break;
        }
        case Style::British: {
            s = MakeScene(800, 600, 0.55f, Light::Overcast, 0.5f, 71);
            PutShip(s, ShipKind::Destroyer, Style::British, 680, RowAt(s, 0.7f), 150, 0.4f, -1, 72);
            PutShip(s, ShipKind::Cruiser, Style::British, 110, RowAt(s, 0.75f), 160, 0.45f, -1, 73);
            // The shown part covers columns 200 to 600 and rows 40 to 440; column 400 is its
            // middle and the water row comes to about 410.
            PutShip(s, ShipKind::Battleship, Style::British, 400, RowAt(s, 0.55f), 340, 0.1f, -1, 74);
            break;
        }
        case Style::Japanese: {
            s = MakeScene(800, 600, 0.5f, Light::Golden, 0.25f, 81);
            // The disc ends at row 295, just above the horizon at 300, so it doesn't spill onto
            // the sea painted before it. The glow is wider and does reach the water.
            s.pic.Ellipse(200, 225, 70, 70, Hex(0xd84a30), 0.85f);
            s.pic.Glow(200, 225, 160, 150, Hex(0xf08a50), 0.3f);
            PutShip(s, ShipKind::Destroyer, Style::Japanese, 600, RowAt(s, 0.75f), 130, 0.45f, 1, 82);
            PutShip(s, ShipKind::Battleship, Style::Japanese, 200, RowAt(s, 0.6f), 340, 0.1f, 1, 83);
            break;
        }
    }
    // The style number keeps the grain different from one navy to the next.
    Finish(s.pic, 0.3f, 0.02f, 90 + static_cast<int>(st));
    return s.pic;
}

Pic LexingtonPicture() {
    Scene s = MakeScene(800, 600, 0.58f, Light::Dusk, 0.2f, 101);
    PutShip(s, ShipKind::Destroyer, Style::US, 640, RowAt(s, 0.6f), 170, 0.2f, -1, 102);
    // The last two arguments switch ordinary smoke off and fire on.
    PutShip(s, ShipKind::Carrier, Style::US, 370, RowAt(s, 0.28f), 560, 0.f, 1, 103, false, true);
    PutShip(s, ShipKind::Destroyer, Style::US, 120, RowAt(s, 0.5f), 190, 0.15f, 1, 104);
    Finish(s.pic, 0.4f, 0.03f, 101);
    return s.pic;
}

Pic DefeatPicture() {
    Scene s = MakeScene(800, 600, 0.55f, Light::Dusk, 0.75f, 111);
    s.pic.ForEach([&](int, int y, C& c) {
        // The reddish tint stops at the horizon, which leaves the sea's own colours alone.
        if (y < s.horizon) c = Mix(c, Hex(0x301018), 0.3f);
    });
    // PutShip has no way to set list or sink, so the options are filled here; the steep list and
    // the sink of 0.45 show the ship going down.
    ShipOpts o;
    o.facing = -1;
    o.colour = Hex(0x121318);
    o.light = Hex(0xc06040);
    o.list = -24;
    o.sink = 0.45f;
    o.burning = true;
    o.seed = 112;
    o.sea = Hex(0x5a2a2a);
    Ship(s.pic, ShipKind::Battleship, Style::US, 420, RowAt(s, 0.3f), 520, o);
    // Wreckage is painted after the ship so that pieces can float in front of it. Distances 0.1 to
    // 0.4 put them on rows of about 450 to 541, and widths run from 8 to 16.
    for (int i = 0; i < 14; ++i) {
        float x = 150 + 500 * Hash(i, 5, 113), y = RowAt(s, 0.1f + 0.3f * Hash(i, 6, 113));
        s.pic.Rect(x, y - 2, x + 8 + 8 * Hash(i, 7, 113), y + 1, Hex(0x1a1a1c), 0.8f);
    }
    Finish(s.pic, 0.45f, 0.03f, 111);
    return s.pic;
}

Pic VictoryPicture(Style st) {
    Scene s;
    // Steps of 10 leave room for the ship seeds up to seed + 3 without meeting those of the next
    // style.
    int seed = 120 + 10 * static_cast<int>(st);
    switch (st) {
        case Style::US: s = MakeScene(800, 600, 0.6f, Light::Tropical, 0.5f, seed); break;
        case Style::German: s = MakeScene(800, 600, 0.6f, Light::Arctic, 0.5f, seed); break;
        case Style::British: s = MakeScene(800, 600, 0.6f, Light::Golden, 0.5f, seed); break;
        default: s = MakeScene(800, 600, 0.6f, Light::Golden, 0.5f, seed); break;
    }
    // rays of light from behind the clouds
    for (int i = 0; i < 9; ++i) {
        // The angles run from 0.1 to 0.9 of pi, and the sine is subtracted as rows count
        // downwards, so the rays fan out upwards; i = 4 stands upright. A reach of 900 takes them
        // past the picture's edge.
        float a = kPi * (0.1f + 0.8f * i / 8.f);
        Beam(s.pic, 400, s.horizon * 0.9f, 400 + std::cos(a) * 900, s.horizon * 0.9f - std::sin(a) * 900, 60,
             st == Style::Japanese ? Hex(0xffb080) : Hex(0xfff4d8), 0.16f);
    }
    // Painted after the rays: it spans about rows 221 to 341 and so covers their common origin
    // near row 324.
    if (st == Style::Japanese) s.pic.Ellipse(400, s.horizon * 0.78f, 60, 60, Hex(0xd84a30), 0.8f);
    ShipKind lead = st == Style::US ? ShipKind::Carrier : ShipKind::Battleship;
    PutShip(s, ShipKind::Cruiser, st, 130, RowAt(s, 0.7f), 170, 0.4f, 1, seed + 1);
    PutShip(s, ShipKind::Destroyer, st, 690, RowAt(s, 0.72f), 140, 0.4f, 1, seed + 2);
    PutShip(s, lead, st, 420, RowAt(s, 0.35f), 420, 0.f, 1, seed + 3);
    Formation(s, st == Style::US ? PlaneKind::Fighter : PlaneKind::Bomber, 420, 90, 36, 7, 0, s.look.ship * 0.8f);
    Finish(s.pic, 0.3f, 0.02f, seed);
    return s.pic;
}

// Light "watercolour" card for the message window: a scene washed towards paper.
Pic Wash(Pic pic, float amount, int seed) {
    // The picture was passed by value, so the wash works on its own copy and the caller's scene is
    // unchanged.
    C paper = Hex(0xf2ead8);
    pic.ForEach([&](int x, int y, C& c) {
        float n = Fbm(x / 40.f, y / 40.f, 3, seed);
        // The noise moves the wash by at most 0.1 either way, which gives uneven paper: an amount
        // of 0.55 varies between 0.45 and 0.65.
        c = Mix(c, paper, Clamp01(amount + (n - 0.5f) * 0.2f));
    });
    // deckled border
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            // The distance to the nearest edge makes the border equally wide on all sides: pixels
            // 0 to 2 are solid, 3 to 5 half mixed. It follows the wash, which would otherwise
            // bleach it.
            int d = std::min(std::min(x, y), std::min(pic.w - 1 - x, pic.h - 1 - y));
            if (d < 3) pic.At(x, y) = Hex(0x5a4a38);
            else if (d < 6) pic.At(x, y) = Mix(pic.At(x, y), Hex(0x8a7458), 0.5f);
        }
    return pic;
}

// The three scenes share the strong wash at the end. Other kinds take the default branch, which
// builds its own picture, uses a lighter wash and returns early, leaving s unused.
Pic MessageScene(int kind) {
    const int w = 346, h = 240;
    Scene s;
    switch (kind) {
        case 0: {  // aircraft
            s = MakeScene(w, h, 0.78f, Light::Day, 0.3f, 201);
            Formation(s, PlaneKind::Fighter, 230, 170, 30, 3, -6, Hex(0x2a3038));
            break;
        }
        case 1: {  // harbour lost
            s = MakeScene(w, h, 0.7f, Light::Dusk, 0.8f, 211);
            Harbour(s.pic, 10, w - 10, s.horizon + 1, 0.55f, Hex(0x1a1418), 212, true);
            break;
        }
        case 2: {  // harbour liberated
            s = MakeScene(w, h, 0.7f, Light::Day, 0.6f, 221);
            Harbour(s.pic, 10, w - 10, s.horizon + 1, 0.55f, Hex(0x4a4a50), 222, false);
            PutShip(s, ShipKind::Destroyer, Style::British, 90, RowAt(s, 0.5f), 90, 0.1f, 1, 223);
            break;
        }
        default: {  // signal form
            Pic p(w, h, Hex(0xeee4cc));
            p.ForEach([&](int x, int y, C& c) { c = c * (0.93f + 0.08f * Fbm(x / 30.f, y / 30.f, 4, 231)); });
            // Seven ruled lines, the first on row 77 and then one every 24 rows.
            for (int y = 62; y < h - 20; y += 24) p.Rect(12, y + 15, w - 12, y + 16, Hex(0x9aa6b0), 0.6f);
            p.Rect(8, 4, w - 8, 56, Hex(0xc9d4dc), 0.55f);
            // With smoke, wake and reflection off and colours close to the paper, the ship reads
            // as a faint printed figure instead of part of a scene.
            ShipOpts o;
            o.colour = Hex(0xb8b0a0);
            o.light = Hex(0xd8d0c0);
            o.smoke = false;
            o.wake = false;
            o.reflection = false;
            Ship(p, ShipKind::Battleship, Style::US, w / 2.f, h * 0.78f, 300, o);
            return Wash(p, 0.25f, 232);
        }
    }
    return Wash(s.pic, 0.55f, 240 + kind);
}

// ---------------------------------------------------------------- emblems, medals, panels

constexpr std::uint32_t kKey = 0xFF00FF;  // transparent key of the emblem bitmaps (their bottom-left pixel)

// Lays a layer onto the key colour with a hard outline, so the key never mixes into the edge.
Pic OnKey(const Pic& layer) {
    Pic out(layer.w, layer.h, Hex(kKey));
    for (int y = 0; y < layer.h; ++y)
        for (int x = 0; x < layer.w; ++x) {
            float a = layer.A(x, y);
            // Layer colours are stored multiplied by coverage, so dividing by a restores them;
            // without it edge pixels would come out too dark. The 0.5 limit also rules out
            // division by zero, and pixels below it stay pure key.
            if (a >= 0.5f) out.At(x, y) = layer.At(x, y) * (1.f / a);
        }
    // Set again in case a shape reached this corner, because this pixel tells which colour counts
    // as transparent.
    out.At(0, layer.h - 1) = Hex(kKey);
    return out;
}

// All parts are multiples of s around the centre, so the anchor scales as a whole.
void Anchor(Pic& p, float cx, float cy, float s, C c) {
    p.Line(cx, cy - s * 0.75f, cx, cy + s * 0.7f, s * 0.12f, c);            // shank
    p.Line(cx - s * 0.35f, cy - s * 0.45f, cx + s * 0.35f, cy - s * 0.45f, s * 0.1f, c);  // stock
    p.Ellipse(cx, cy - s * 0.86f, s * 0.12f, s * 0.12f, c);
    // The outline runs along the outer arc and back along the inner one, closing a crescent
    // without crossing itself. Rows grow downwards, so angles between 0.15 and 0.85 of pi lie
    // below the centre.
    std::vector<P> arm;
    for (int i = 0; i <= 20; ++i) {
        float a = kPi * (0.15f + 0.7f * i / 20.f);
        arm.push_back({cx + std::cos(a) * s * 0.62f, cy + s * 0.1f + std::sin(a) * s * 0.62f});
    }
    for (int i = 20; i >= 0; --i) {
        float a = kPi * (0.15f + 0.7f * i / 20.f);
        arm.push_back({cx + std::cos(a) * s * 0.5f, cy + s * 0.1f + std::sin(a) * s * 0.5f});
    }
    p.Poly(arm, c);
    for (int side = -1; side <= 1; side += 2) {
        // Each fluke sits at one end of the crescent, at radius 0.56, the middle between the arcs'
        // 0.62 and 0.5. These angles must match the arc's limits.
        float a = kPi * (side < 0 ? 0.85f : 0.15f);
        float tx = cx + std::cos(a) * s * 0.56f, ty = cy + s * 0.1f + std::sin(a) * s * 0.56f;
        p.Poly({{tx - side * s * 0.02f, ty + s * 0.08f}, {tx + side * s * 0.16f, ty - s * 0.16f}, {tx + side * s * 0.1f, ty + s * 0.04f}},
               c);
    }
}

void Laurel(Pic& p, float cx, float cy, float r, C c, C dark) {
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 11; ++i) {
            // The leaves start near the bottom, a quarter of the radius from the middle, and climb
            // along each side to above the centre; side puts the two branches left and right.
            float a = kPi * (0.58f + 0.07f * i);
            float x = cx + side * std::cos(a) * -r, y = cy + std::sin(a) * r * 0.95f;
            float la = a + side * 0.9f;
            float lx = std::cos(la) * r * 0.16f * side, ly = std::sin(la) * r * 0.16f;
            // Each leaf is a four-cornered sliver from its stem to its tip, with the other corners
            // set sideways at half length. Alternate leaves are darker so that they stay distinct
            // where they overlap.
            p.Poly({{x, y}, {x + lx * 0.5f - ly * 0.3f, y + ly * 0.5f + lx * 0.3f}, {x + lx, y + ly},
                    {x + lx * 0.5f + ly * 0.3f, y + ly * 0.5f - lx * 0.3f}},
                   i % 2 ? c : Mix(c, dark, 0.3f));
        }
}

Pic EmblemPicture() {
    const int w = 180, h = 128;
    Pic l = Layer(w, h);
    C gold = Hex(0xd8b048), dark = Hex(0x6a4a10), navy = Hex(0x14224a);
    // Discs of shrinking radius are stacked: 58, 55 and then 50 leave a dark rim 3 pixels wide and
    // a gold ring of 5.
    l.Ellipse(w / 2.f, h / 2.f, 58, 58, dark);
    l.Ellipse(w / 2.f, h / 2.f, 55, 55, gold);
    l.PolyShaded(
        [&] {
            std::vector<P> v;
            for (int i = 0; i < 64; ++i) v.push_back({w / 2.f + 50 * std::cos(i * kPi / 32), h / 2.f + 50 * std::sin(i * kPi / 32)});
            return v;
        }(),
        [&](float, float y) { return Mix(Hex(0x2a3c78), navy, (y - 14) / 100.f); });
    Laurel(l, w / 2.f, h / 2.f + 4, 44, Hex(0xc8a040), dark);
    Anchor(l, w / 2.f, h / 2.f + 2, 34, Hex(0xe8c860));
    // wings
    for (int side = -1; side <= 1; side += 2)
        for (int k = 0; k < 5; ++k) {
            // Lower feathers are shorter, from 34 down to 14 pixels. The longest ends at column
            // 176 of 180, so there is little room to widen the wings.
            float y0 = h / 2.f - 10 + k * 6.f;
            float x0 = w / 2.f + side * 52.f;
            float len = 34.f - k * 5.f;
            l.Poly({{x0, y0}, {x0 + side * len, y0 - 6 + k * 1.5f}, {x0 + side * (len - 4), y0 + 3}, {x0, y0 + 5}},
                   k % 2 ? gold : Hex(0xb08a30));
        }
    // star
    std::vector<P> star;
    // Outer and inner radii alternate every 36 degrees, beginning straight up, which gives five
    // points.
    for (int i = 0; i < 10; ++i) {
        float a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 5.f : 12.f;
        star.push_back({w / 2.f + std::cos(a) * r, 20 + std::sin(a) * r});
    }
    l.Poly(star, Hex(0xf0e0a0));
    // OnKey needs the finished layer: anything blended afterwards could mix its soft edge with the
    // key colour.
    return OnKey(l);
}

Pic LogoPicture() {
    const int w = 170, h = 80;
    Pic l = Layer(w, h);
    // steel plaque with a bevel and rivets
    l.PolyShaded({{4, 4}, {w - 4.f, 4}, {w - 4.f, h - 4.f}, {4, h - 4.f}},
                 [&](float x, float y) { return Mix(Hex(0x9aa4ae), Hex(0x4a525c), (y + x * 0.2f) / (h + w * 0.2f)); });
    // The dark field lies 4 pixels inside the plaque, and the strip left around it forms the
    // bevel.
    l.Rect(8, 8, w - 8.f, h - 8.f, Hex(0x1c2a44));
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row, so i = 2 is the bottom-left
        // rivet.
        float x = i % 2 ? w - 10.f : 10.f, y = i / 2 ? h - 10.f : 10.f;
        l.Ellipse(x, y, 2.5f, 2.5f, Hex(0xd0d6dc));
    }
    // compass star on the left
    for (int i = 0; i < 8; ++i) {
        float a = i * kPi / 4, rr = i % 2 ? 10.f : 20.f;
        l.Poly({{32 + std::cos(a + 0.4f) * 4, 40 + std::sin(a + 0.4f) * 4}, {32 + std::cos(a) * rr, 40 + std::sin(a) * rr},
                {32 + std::cos(a - 0.4f) * 4, 40 + std::sin(a - 0.4f) * 4}},
               i % 2 ? Hex(0x8a9aaa) : Hex(0xd8b048));
    }
    return OnKey(l);
}

// Kept apart from LogoPicture because Text belongs on the main thread. It draws on the plaque
// after OnKey, so its letters must stay over solid pixels to avoid blending with the key.
void LogoText(Pic& p) {
    Text(p, "Arial", 18, true, "VARNHOLT", 56, 17, Hex(0xe8c860));
    Text(p, "Arial", 10, true, "NAVAL WARFARE", 60, 42, Hex(0xc8d0d8));
    Text(p, "Arial", 10, true, "1939 - 1945", 70, 54, Hex(0xc8d0d8));
    // key pixels that text may have touched in the corner stay key
    p.At(0, p.h - 1) = Hex(kKey);
}

// Medal c (0 major, 1 victory, 2 minor) of row r (0 the Allied style, 1 the Axis style).
void Medal(Pic& p, int ox, int oy, int r, int c) {
    // The first index is the row and the second the column; the three colours are the outer
    // stripes, the middle one and the pair between them.
    const C ribbons[2][3][3] = {
        {{Hex(0x1c3a8a), Hex(0xf0f0ec), Hex(0x1c3a8a)}, {Hex(0xb02030), Hex(0xf0f0ec), Hex(0x1c3a8a)},
         {Hex(0x2a6a3a), Hex(0xd8b048), Hex(0x2a6a3a)}},
        {{Hex(0x101010), Hex(0xf0f0ec), Hex(0xb02020)}, {Hex(0xb02020), Hex(0xf0f0ec), Hex(0xb02020)},
         {Hex(0xd8a020), Hex(0x1c3a8a), Hex(0xd8a020)}}};
    const C metals[3] = {Hex(0xe0b840), Hex(0xc8ccd4), Hex(0xb8784a)};
    // ribbon
    for (int k = 0; k < 5; ++k) {
        // Stripes 0 to 4 take entries 0, 2, 1, 2, 0, which makes the ribbon symmetric from three
        // colours.
        C col = ribbons[r][c][k == 0 || k == 4 ? 0 : (k == 2 ? 1 : 2)];
        float x0 = ox + 17 + k * 7.2f;
        // The lower corners move towards the middle stripe, by 1.6 pixels for the outer ones, so
        // the ribbon narrows as it hangs. Neighbouring stripes differ by 0.8.
        p.PolyShaded({{x0, oy + 2.f}, {x0 + 7.2f, oy + 2.f}, {x0 + 7.2f - (k - 2) * 0.8f, oy + 40.f}, {x0 - (k - 2) * 0.8f, oy + 40.f}},
                     [&](float, float y) { return col * (0.8f + 0.25f * (1.f - (y - oy) / 40.f)); });
    }
    p.Poly({{ox + 17.f, oy + 40.f}, {ox + 53.f, oy + 40.f}, {ox + 35.f, oy + 50.f}}, ribbons[r][c][0] * 0.8f);
    p.Rect(ox + 30, oy + 44, ox + 40, oy + 52, metals[c] * 0.8f);  // suspension ring
    float cx = ox + 35.f, cy = oy + 74.f;
    // The darker shade makes edges and the lighter one highlights, so changing the metal changes
    // all three.
    C m = metals[c], md = metals[c] * 0.6f, ml = Mix(metals[c], C{1, 1, 1}, 0.45f);
    if (r == 0) {
        if (c == 0) {
            // cross pattee with a central disc
            for (int i = 0; i < 4; ++i) {
                float a = i * kPi / 2;
                // Turns a point given as outward and sideways distance into picture coordinates,
                // so one arm's outline serves all four. For i = 1, R(22, -10) lands 10 right of
                // and 22 below the centre.
                auto R = [&](float u, float v) { return P{cx + u * std::cos(a) - v * std::sin(a), cy + u * std::sin(a) + v * std::cos(a)}; };
                // The dark outline goes first and a slightly smaller light shape on top, leaving a
                // thin edge. Swapping the two would hide the light one.
                p.Poly({R(4, -4), R(22, -10), R(22, 10), R(4, 4)}, md);
                p.Poly({R(5, -3), R(20, -8), R(20, 8), R(5, 3)}, m);
            }
            p.Ellipse(cx, cy, 8, 8, Hex(0x1c3a8a));
            p.Ellipse(cx, cy, 4, 4, ml);
        } else {
            // five-pointed star
            std::vector<P> star, inner;
            // Columns 1 and 2 share this shape and differ in metal and ribbon. The inner star is
            // the same outline at 80 %, which leaves the darker one showing as a border.
            for (int i = 0; i < 10; ++i) {
                float a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? 9.f : 22.f;
                star.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
                inner.push_back({cx + std::cos(a) * rr * 0.8f, cy + std::sin(a) * rr * 0.8f});
            }
            p.Poly(star, md);
            p.Poly(inner, m);
            p.Ellipse(cx, cy, 5, 5, ml);
        }
    } else {
        if (c == 0) {
            // black cross with a silver edge, no emblem
            for (int i = 0; i < 4; ++i) {
                float a = i * kPi / 2;
                auto R = [&](float u, float v) { return P{cx + u * std::cos(a) - v * std::sin(a), cy + u * std::sin(a) + v * std::cos(a)}; };
                // These arms start at the centre line, so they meet in the middle, unlike the
                // other cross, where a disc covers the gap.
                p.Poly({R(0, -5), R(23, -12), R(23, 12), R(0, 5)}, Hex(0xd0d4da));
                p.Poly({R(0, -3.5f), R(20.5f, -9.5f), R(20.5f, 9.5f), R(0, 3.5f)}, Hex(0x141416));
            }
            p.Ellipse(cx, cy, 3, 3, Hex(0xd0d4da));
        } else {
            // sunburst disc
            for (int i = 0; i < 16; ++i) {
                // Sixteen narrow triangles in alternating shades; their bases at radius 8 vanish
                // under the disc of radius 9.
                float a = i * kPi / 8;
                p.Poly({{cx + std::cos(a - 0.12f) * 8, cy + std::sin(a - 0.12f) * 8}, {cx + std::cos(a) * 22, cy + std::sin(a) * 22},
                        {cx + std::cos(a + 0.12f) * 8, cy + std::sin(a + 0.12f) * 8}},
                       i % 2 ? md : m);
            }
            p.Ellipse(cx, cy, 9, 9, Hex(0xb02020));
            p.Ellipse(cx - 2, cy - 2, 3, 3, Hex(0xe07060), 0.7f);
        }
    }
    // a glint
    p.Glow(cx - 8, cy - 9, 7, 7, Hex(0xfefefe), 0.5f, 1.5f);
}

Pic MedalSheet() {
    // Three columns of 71 and two rows of 101 fill 213 x 202 exactly. A medal ends about 97 rows
    // below its cell's top, so it doesn't run into the next row.
    Pic p(213, 202, Hex(0xffffff));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) Medal(p, 71 * c, 101 * r, r, c);
    return p;
}

// Just the white sheet; LabelText draws the plates and the words, as it has to measure and paint
// text.
Pic LabelSheet() { return Pic(51, 127, Hex(0xffffff)); }

void LabelText(Pic& p) {
    const char* labels[8] = {"CADET", "CAPTAIN", "ADMIRAL", "+2 TURNS", "NORMAL", "-2 TURNS", "EASY", "HARD"};
    const C back[8] = {Hex(0x14224a), Hex(0x14224a), Hex(0x14224a), Hex(0xc0c4c8), Hex(0xc0c4c8),
                       Hex(0xc0c4c8), Hex(0x2a6a3a), Hex(0x9a2020)};
    const C fore[8] = {Hex(0xf0d040), Hex(0xf0d040), Hex(0xf0d040), Hex(0x101010), Hex(0x101010),
                       Hex(0x101010), Hex(0xfefefe), Hex(0xfefefe)};
    for (int j = 0; j < 8; ++j) {
        // Each plate is 15 rows high with one white row after it; eight of them take 8 * 16 - 1 =
        // 127 rows, the sheet's height.
        int y = 16 * j;
        p.Rect(0, y, 51, y + 15, back[j]);
        // A lighter top row and a darker bottom row make the plate look raised.
        p.Rect(0, y, 51, y + 1, back[j] * 1.3f);
        p.Rect(0, y + 14, 51, y + 15, back[j] * 0.6f);
        // The size drops from 10 until the word fits 48 of the 51 columns. It stops at 7 even if
        // the word is still wider.
        int px = 10;
        while (px > 7 && TextWidth("Arial", px, true, labels[j]) > 48) --px;
        int tw = TextWidth("Arial", px, true, labels[j]);
        // Centred across and nearly so in height, one pixel higher than the middle: size 10 starts
        // 1.5 below the plate's top before Text rounds it.
        Text(p, "Arial", px, true, labels[j], (51 - tw) / 2.f, y + (15 - px) / 2.f - 1.f, fore[j]);
    }
}

// The level changes the stripes, badge and visor, while face and uniform stay the same. Shapes are
// stacked from back to front, so the cap has to follow the head.
Pic Portrait(int level) {
    const int w = 76, h = 93;
    Pic p(w, h);
    p.VGrad(0, h - 1, {{0, Hex(0x5a6a80)}, {1, Hex(0x1c2434)}});
    p.Glow(w * 0.35f, h * 0.3f, 60, 60, Hex(0xd0d8e0), 0.25f);
    C jacket = Hex(0x141c30), skin = Hex(0xc89878), gold = Hex(0xd8b048);
    // shoulders and jacket
    p.Poly({{4, h + 2.f}, {8, 70}, {22, 62}, {54, 62}, {68, 70}, {72, h + 2.f}}, jacket);
    p.Poly({{31, 62}, {45, 62}, {38, 82}}, Hex(0xeeeeee));  // shirt
    p.Poly({{36, 63}, {40, 63}, {41, 78}, {38, 82}, {35, 78}}, Hex(0x101010));  // tie
    // shoulder boards with stripes by level
    for (int side = -1; side <= 1; side += 2) {
        float x0 = 38 + side * 24.f;
        p.Poly({{x0 - 9, 66}, {x0 + 9, 66}, {x0 + 8, 71}, {x0 - 8, 71}}, Hex(0x0c1224));
        // Level 0 gets one stripe and level 2 three, each 2 wide at steps of 4. The board has room
        // for four.
        for (int k = 0; k < level + 1; ++k) p.Rect(x0 - 8 + k * 4.f, 66.5f, x0 - 6 + k * 4.f, 70.5f, gold);
    }
    // neck and head
    p.Rect(32, 52, 44, 63, skin * 0.85f);
    p.Ellipse(38, 42, 12, 14, skin);
    p.Ellipse(34, 42, 1.5f, 1.2f, Hex(0x2a1a10));
    p.Ellipse(42, 42, 1.5f, 1.2f, Hex(0x2a1a10));
    p.Line(35, 50, 41, 50, 1.2f, Hex(0x7a4a38));
    // cap
    p.Ellipse(38, 28, 17, 6, Hex(0xf0f0ec));
    p.Rect(24, 28, 52, 34, Hex(0x101010));
    p.Poly({{25, 34}, {51, 34}, {47, 38}, {29, 38}}, Hex(0x080808));  // visor
    // Highest of the three levels; the leaves go on after the visor they decorate.
    if (level >= 2) {
        for (int k = 0; k < 6; ++k) p.Ellipse(29 + k * 3.6f, 36, 1.6f, 1.f, gold);  // oak leaves on the visor
    }
    p.Ellipse(38, 30, level >= 1 ? 4.f : 3.f, 3.f, gold);  // badge
    Finish(p, 0.3f, 0.02f, 300 + level);
    return p;
}

// Brushed steel panel background for the unit panels.
Pic SteelPanel(int w, int h, C tint, int seed) {
    Pic p(w, h);
    p.ForEach([&](int x, int y, C& c) {
        // The noise changes slowly across and quickly from row to row, which gives horizontal
        // brush marks; averaging a coarse and a finer pattern keeps them from looking regular.
        float brush = Noise(x / 40.f, y * 1.3f, seed) * 0.5f + Noise(x / 9.f, y * 0.7f, seed + 1) * 0.5f;
        // Darkens evenly towards the bottom, by up to 18 %.
        float grad = 1.f - 0.18f * y / static_cast<float>(h);
        c = Mix(Hex(0xa6acb4), tint, 0.25f) * (grad * (0.92f + 0.12f * brush));
    });
    // bevel
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Light falls from the top left: the two pixels along the top and left are brightened,
            // those along the bottom and right darkened. Where the strips cross, both steps apply
            // in this order.
            if (x < 2 || y < 2) p.At(x, y) = Mix(p.At(x, y), C{1, 1, 1}, 0.5f);
            if (x >= w - 2 || y >= h - 2) p.At(x, y) = p.At(x, y) * 0.55f;
        }
    for (int i = 0; i < 4; ++i) {
        float x = i % 2 ? w - 7.f : 7.f, y = i / 2 ? h - 7.f : 7.f;
        // A dark disc, shifted 0.6 down and right, goes under each rivet and shows as its shadow.
        p.Ellipse(x + 0.6f, y + 0.6f, 2.4f, 2.4f, Hex(0x50565e));
        p.Ellipse(x, y, 2.2f, 2.2f, Hex(0xd6dade));
    }
    return p;
}

// At 39 rows the horizon falls on row 24, leaving 15 rows of sea, and the ship's waterline comes
// to about row 29.
Pic SmallShipStrip() {
    Scene s = MakeScene(200, 39, 0.62f, Light::Day, 0.7f, 401);
    PutShip(s, ShipKind::Destroyer, Style::British, 100, RowAt(s, 0.6f), 150, 0.f, 1, 402);
    Finish(s.pic, 0.2f, 0.02f, 401);
    return s.pic;
}

}  // namespace

// The table repeats names, G106 for one three times. insert reports whether a name is new, so each
// is kept once, in order of first appearance, and each file gets a single job.
std::vector<std::string> MissionPictureNames() {
    static const char* const table[] = {
        "U121", "U119", "G101", "U117", "G115", "U106", "J108", "U111", "U102", "E109", "U116", "E103", "E111", "U112",
        "E104", "E108", "U118", "J105", "G105", "G109", "U113", "U120", "G112", "G106", "U110", "G105", "U100", "U111",
        "U108", "G104", "U122", "G107", "E101", "G110", "J109", "U123", "E105", "E107", "G114", "U105", "G103", "E102",
        "U120", "E102", "G106", "U124", "J108", "U123", "U121", "G106", "U105", "G108", "U101", "J101", "J112", "E106",
        "G113", "E101", "J106", "U124", "E112", "U103", "J103", "E110", "G116", "G102", "U108", "E105"};
    std::set<std::string> seen;
    std::vector<std::string> out;
    for (const char* n : table)
        if (seen.insert(n).second) out.push_back(n);
    return out;
}

// The width and height given here repeat what the painters use, and both have to be changed
// together. Callbacks may run long after this function returns, so they hold copies and no
// references to its locals.
std::vector<PictureJob> ScreenPictureJobs() {
    std::vector<PictureJob> jobs;
    // The text step is separate and empty unless given, because Text is for the main thread only;
    // the logo and the label sheet are the two that use it.
    auto add = [&](std::string path, int w, int h, bool jpeg, std::function<Pic()> paint,
                   std::function<void(Pic&)> text = nullptr) {
        jobs.push_back({std::move(path), w, h, jpeg, std::move(paint), std::move(text)});
    };
    const std::string meni = "\\BMP\\MENI\\";
    add(meni + "uvod.bmp", 800, 600, false, MenuPicture);
    // Saved without JPEG, as lossy compression would shift the key colour and spoil the exact
    // match that transparency needs.
    add(meni + "ZNAK.BMP", 180, 128, false, EmblemPicture);
    add(meni + "LOGO.BMP", 170, 80, false, LogoPicture, LogoText);
    add(meni + "sareni.JPG", 800, 600, true, LoadingPicture);
    add(meni + "TIRP.BMP", 800, 600, false, [] { return TirpitzPicture(800, 600, 501); });
    // The same painter at another size and seed gives a wide strip with different mountains.
    add(meni + "KRATKITIRP.BMP", 798, 250, false, [] { return TirpitzPicture(798, 250, 502); });
    add(meni + "GOTOVnos.BMP", 800, 600, false, CarrierPicture);
    add(meni + "GOTOVHOOD.BMP", 800, 600, false, HoodPicture);
    add(meni + "HQ.BMP", 800, 600, false, [] { return ChartPicture(800, 600, 601); });
    add(meni + "GOTOVUSA.JPG", 800, 600, true, [] { return NavyPicture(Style::US); });
    add(meni + "GOTOVSCHAR.JPG", 800, 600, true, [] { return NavyPicture(Style::German); });
    add(meni + "GOTOVENG.JPG", 800, 600, true, [] { return NavyPicture(Style::British); });
    add(meni + "GOTOVJAPAN.JPG", 800, 600, true, [] { return NavyPicture(Style::Japanese); });
    add(meni + "LEX.JPG", 800, 600, true, LexingtonPicture);
    add(meni + "PORAZ.JPG", 800, 600, true, DefeatPicture);
    add(meni + "POBusa.JPG", 800, 600, true, [] { return VictoryPicture(Style::US); });
    add(meni + "POBnem.JPG", 800, 600, true, [] { return VictoryPicture(Style::German); });
    add(meni + "POBeng.JPG", 800, 600, true, [] { return VictoryPicture(Style::British); });
    add(meni + "POBjap.JPG", 800, 600, true, [] { return VictoryPicture(Style::Japanese); });
    add(meni + "AVIO.JPG", 346, 240, true, [] { return MessageScene(0); });
    add(meni + "LUKA.JPG", 346, 240, true, [] { return MessageScene(1); });
    add(meni + "LUKAPC.JPG", 346, 240, true, [] { return MessageScene(2); });
    add(meni + "PORUKA.JPG", 346, 240, true, [] { return MessageScene(3); });
    add(meni + "maska.BMP", 205, 285, false, [] { return SteelPanel(205, 285, Hex(0x3a5a9a), 701); });
    add(meni + "maska2.BMP", 204, 156, false, [] { return SteelPanel(204, 156, Hex(0x9a3a3a), 702); });
    add(meni + "MALIbrod.BMP", 200, 39, false, SmallShipStrip);
    add("\\BMP\\MR_MED.BMP", 213, 202, false, MedalSheet);
    add("\\BMP\\MR_CIN.BMP", 51, 127, false, LabelSheet, LabelText);
    // Plain white, with nothing drawn on it.
    add("\\BMP\\bmPOM1.BMP", 70, 100, false, [] { return Pic(70, 100, Hex(0xffffff)); });
    // The level is captured by value; by reference, the jobs would refer to a loop variable that
    // no longer exists.
    for (int i = 0; i < 3; ++i)
        add(std::string("\\BMP\\1\\") + kLevelPortraits[i], 76, 93, true, [i] { return Portrait(i); });
    // Copying n matters here too, since the list of names is a temporary that is gone once the
    // loop ends.
    for (const std::string& n : MissionPictureNames())
        add("\\BMP\\1\\" + n + ".JPG", 720, 540, true, [n] { return MissionPicture(n); });
    return jobs;
}

}  // namespace tools::scr
