/*
 * Paints the painted scenery of the screen pictures straight into a Pic: sky, sea, mountain
 * ridges, harbours, ships, aircraft and the effects around them. The painters blend over what is
 * already there, except that Sky and Sea overwrite their rows with opaque colour, so a scene is
 * built back to front with those two first. A ship takes two stages: BuildShip collects polygons
 * and effect points in ship units, then Ship draws them into a layer of its own, lights and hazes
 * that layer, and copies it to the picture with reflection, foam, smoke and fire. Nothing is kept
 * between calls; variation comes from hashes of an index and a seed, so equal arguments give the
 * same scene again.
 */
#include "tools/screen_scenery.h"

#include <algorithm>
#include <cmath>

namespace tools::scr {

namespace {

constexpr float kPi = 3.14159265f;

// Callers add a fixed offset to i (50, 90, 200) to draw several unrelated values for the same
// object. The result is used as a fraction from 0 to 1.
float Frand(int i, int seed) { return Hash(i, seed * 7 + 3, seed); }

}  // namespace

// ---------------------------------------------------------------- sky and sea

void Sky(Pic& pic, int horizon, const SkyStyle& s) {
    // Row horizon itself is included, so no gap is left above a sea that starts there; Sea then
    // overwrites that row.
    for (int y = 0; y < std::min(horizon + 1, pic.h); ++y) {
        // t runs from 0 at the top to 1 at the horizon. A horizon of 0 would divide by zero, so
        // its single row takes the end of the gradient instead.
        float t = horizon > 0 ? static_cast<float>(y) / horizon : 1.f;
        C base = Gradient(s.gradient, t);
        for (int x = 0; x < pic.w; ++x) {
            pic.At(x, y) = base;
            pic.A(x, y) = 1.f;
        }
    }
    if (s.stars) {
        // Stars stop at two thirds of the sky height, where fade is about 0.05. Going past 0.7 of
        // the horizon would make fade negative.
        for (int y = 0; y < horizon * 2 / 3; ++y)
            for (int x = 0; x < pic.w; ++x) {
                float hsh = Hash(x, y, s.seed + 77);
                // Only the top 0.0015 of the hash range becomes a star, and the position within
                // that range sets its brightness: 0.99925 gives half strength before the fade.
                if (hsh > 0.9985f) {
                    float fade = 1.f - static_cast<float>(y) / (horizon * 0.7f);
                    pic.Blend(x, y, C{0.95f, 0.95f, 1.f}, (hsh - 0.9985f) / 0.0015f * fade);
                }
            }
    }
    // The sun goes in before the clouds so that they can cover it. The wide glow comes first, then
    // the tight one, then the disc, which keeps the disc edge crisp. A radius of 0 means no sun,
    // and also switches off the cloud tint further down.
    if (s.sunR > 0) {
        pic.Glow(s.sunX, s.sunY, s.sunR * 14, s.sunR * 9, s.sun, 0.35f, 2.2f);
        pic.Glow(s.sunX, s.sunY, s.sunR * 4, s.sunR * 3.5f, s.sun, 0.5f, 1.6f);
        pic.Ellipse(s.sunX, s.sunY, s.sunR, s.sunR, Mix(s.sun, C{1, 1, 1}, 0.6f), 0.95f);
    }
    if (s.cloudCover <= 0.f) return;
    int ya = static_cast<int>(s.cloudTop * horizon), yb = static_cast<int>(s.cloudBottom * horizon);
    // More cover lowers the noise level at which cloud begins: a cover of 0.5 gives 0.51, a cover
    // of 1 gives 0.30.
    float th = 0.72f - s.cloudCover * 0.42f;
    for (int y = std::max(0, ya); y < std::min(yb, horizon); ++y) {
        float t = static_cast<float>(y) / std::max(1, horizon);
        // These divisors are the noise cell size in pixels. At the top a cell is 200 wide and 102
        // high, about 2 to 1; at the horizon it is 80 by 22, nearly 4 to 1.
        float sy = 22.f + 80.f * (1.f - t);  // clouds flatten towards the horizon
        float sx = 80.f + 120.f * (1.f - t);
        // Cloud density fades in over the first 8% of the band between ya and yb and out over the
        // last 15%, so the layer has no hard upper or lower edge.
        float band = Smooth(0.f, 0.08f, (y - ya) / static_cast<float>(std::max(1, yb - ya))) *
                     Smooth(1.f, 0.85f, (y - ya) / static_cast<float>(std::max(1, yb - ya)));
        for (int x = 0; x < pic.w; ++x) {
            float d = Fbm(x / sx, y / sy, 5, s.seed);
            float dens = Smooth(th, th + 0.16f, d) * band;
            if (dens <= 0.01f) continue;
            // The same noise is read five pixels lower. Where the cloud is denser here than just
            // beneath, the spot counts as an upper side and is lit: a difference of 0.05 lifts lit
            // from 0.55 to 0.9.
            float below = Fbm(x / sx, (y + 5.f) / sy, 3, s.seed);
            float lit = Clamp01(0.55f + (d - below) * 7.f);
            C c = Mix(s.cloudShade, s.cloudLit, lit);
            if (s.sunR > 0) {
                float dx = (x - s.sunX) / (pic.w * 0.5f), dy = (y - s.sunY) / (horizon * 0.8f + 1);
                // Falls from 1 at the sun to 0 at an ellipse half the picture wide and about 0.8
                // of the horizon high. Squaring it below keeps the warm tint close to the sun, and
                // the factor lit keeps it off the shaded undersides.
                float near = Clamp01(1.f - std::sqrt(dx * dx + dy * dy));
                c = Mix(c, Mix(s.sun, C{1, 1, 1}, 0.3f), near * near * 0.6f * lit);
            }
            pic.Blend(x, y, c, Clamp01(dens * 1.1f));
        }
    }
}

void Sea(Pic& pic, int horizon, const SeaStyle& s) {
    // At least 1, so a horizon at or below the picture's bottom cannot divide by zero; the loop
    // then has no rows to paint.
    int span = std::max(1, pic.h - horizon);
    for (int y = std::max(0, horizon); y < pic.h; ++y) {
        float t = static_cast<float>(y - horizon) / span;
        // The power below 1 brings in the near colour quickly: a quarter of the way down, the mix
        // is already about 47% near.
        C base = Mix(s.far, s.near, std::pow(t, 0.55f));
        // Perspective comes from stretching the noise cells with t, from 20 by 1.2 pixels at the
        // horizon to about 250 by 10 at the bottom edge.
        float sx = 20.f + 230.f * t, sy = 1.2f + 9.f * t;
        for (int x = 0; x < pic.w; ++x) {
            float n = Fbm(x / sx, y / sy, 3, s.seed);
            // Crests and troughs use separate noise ranges, so between 0.45 and 0.55 neither acts
            // and the base colour stays as it is.
            float hi = Smooth(0.55f, 0.8f, n), lo = Smooth(0.45f, 0.2f, n);
            // Contrast grows towards the viewer. With waves at 1, a full crest multiplies the base
            // by 1.14 at the horizon and by about 1.49 at the bottom, a full trough by 0.91 and
            // 0.61.
            C c = base * (1.f + 0.35f * s.waves * hi * (0.4f + t) - 0.3f * s.waves * lo * (0.3f + t));
            // A negative glitterX means there is no light path on the water.
            if (s.glitterX >= 0) {
                // Width of the light path: 12 pixels at the horizon, about 312 at the bottom. At
                // that distance to either side of glitterX the strength is down to 37%.
                float gw = 12.f + 300.f * t;
                float g = std::exp(-((x - s.glitterX) / gw) * ((x - s.glitterX) / gw));
                float sp = Smooth(0.58f, 0.82f, Noise(x / (3.f + 30 * t), y / (0.8f + 3 * t), s.seed + 9));
                c = Mix(c, s.glitter, Clamp01(g * sp * s.glitterA * (1.2f - t)));
            }
            // Foam appears only above a wave strength of 0.6 and grows from zero there, so calm
            // seas skip the extra noise. With waves at 1 it covers up to about 83% at the bottom
            // edge.
            if (s.waves > 0.6f) {
                float foam = Smooth(0.74f, 0.86f, Fbm(x / (sx * 0.5f), y / (sy * 0.7f), 4, s.seed + 5));
                c = Mix(c, C{0.85f, 0.9f, 0.92f}, foam * (s.waves - 0.6f) * 1.6f * (0.3f + t));
            }
            pic.At(x, y) = c;
            pic.A(x, y) = 1.f;
        }
    }
    // a faint bright line where the sea meets the sky
    for (int x = 0; x < pic.w && horizon >= 0 && horizon < pic.h; ++x)
        pic.Blend(x, horizon, Mix(s.far, C{1, 1, 1}, 0.3f), 0.35f);
}

// Works in two passes: the first finds the skyline height of each column, the second fills the
// columns, because shading a column needs the height of its right neighbour. A negative red in
// snow means no snow.
void Ridge(Pic& pic, float x0, float x1, float baseY, float height, C c, int seed, float roughness, C snow) {
    int xa = std::max(0, static_cast<int>(x0)), xb = std::min(pic.w - 1, static_cast<int>(x1));
    // One entry more than the columns drawn, for the slope of the last one. The size xb - xa + 2
    // equals the number of steps of the next loop, also when the ridge lies outside the picture
    // and the count drops to zero.
    std::vector<float> top(static_cast<std::size_t>(std::max(0, xb - xa + 2)), baseY);
    for (int x = xa; x <= xb + 1; ++x) {
        // Measured from the unclipped ends, so a ridge that runs off the picture keeps its shape
        // and is merely cut.
        float u = (x - x0) / std::max(1.f, x1 - x0);
        // sin(pi) comes out a hair below zero in float, and pow would make that NaN.
        float taper = std::max(0.f, std::sin(Clamp01(u) * kPi));
        // Gives the ridge steeper ends and a broader middle: a sine of 0.5 becomes about 0.66.
        taper = std::pow(taper, 0.6f);
        // Higher roughness means shorter noise cells: 1 gives 140 pixels, 2 gives 70.
        float n = Fbm(x / (140.f / roughness), seed * 0.37f, 5, seed);
        // Keeps a floor of a quarter of the height under the noise, so the ridge does not break
        // into separate hills.
        float peak = 0.25f + 0.75f * n;
        top[static_cast<std::size_t>(x - xa)] = baseY - height * peak * taper;
    }
    for (int x = xa; x <= xb; ++x) {
        float tp = top[static_cast<std::size_t>(x - xa)];
        // y grows downwards, so a positive slope is a side falling to the right. Those sides are
        // brightened by up to 25% and the others darkened by up to 15%, as if the light came from
        // the right; both reach their limit at a slope of 2 pixels per column.
        float slope = top[static_cast<std::size_t>(x - xa + 1)] - tp;
        C col = c * (1.f + Clamp01(slope * 0.5f) * 0.25f - Clamp01(-slope * 0.5f) * 0.15f);
        int ty = static_cast<int>(std::floor(tp));
        for (int y = std::max(0, ty); y < std::min(pic.h, static_cast<int>(baseY) + 2); ++y) {
            // The top row is covered in part, which smooths the skyline: with tp at 100.3, row 100
            // gets 0.7.
            float a = y == ty ? 1.f - (tp - ty) : 1.f;
            C cc = col;
            if (snow.r >= 0) {
                // Snow needs three things at once: the pixel lies near the top of its column (full
                // down to 10%, gone at 25%), the column reaches more than 45% of the full height,
                // and the patch noise allows it.
                float depth = (y - tp) / std::max(1.f, baseY - tp);
                float hgt = (baseY - tp) / std::max(1.f, height);
                float sn = Smooth(0.25f, 0.1f, depth) * Smooth(0.45f, 0.7f, hgt) *
                           Smooth(0.35f, 0.55f, Noise(x / 6.f, y / 4.f, seed + 3));
                cc = Mix(cc, snow * (slope > 0 ? 1.f : 0.8f), sn);
            }
            // slight haze towards the foot of the ridge
            float fog = Clamp01((y - tp) / std::max(1.f, baseY - tp));
            cc = Mix(cc, c * 1.15f, fog * 0.3f);
            pic.Blend(x, y, cc, a);
        }
    }
}

// Walks from x0 to x1 placing one building after another, with i picking the random values of
// each. scale has to be positive, since both the building width and the gap are multiples of it
// and x would otherwise not advance.
void Harbour(Pic& pic, float x0, float x1, float baseY, float scale, C c, int seed, bool burning) {
    float x = x0;
    int i = 0;
    std::vector<P> fires;
    pic.Rect(x0, baseY - 3 * scale, x1, baseY + 1, c * 0.9f);  // quay
    while (x < x1) {
        // r chooses the type and also the height, so the two are linked: below 0.2 a crane, up to
        // 0.35 a low shed with a chimney, above that a gabled shed at least 17 * scale high.
        float r = Frand(i, seed);
        float wdt = (14 + 30 * Frand(i + 50, seed)) * scale;
        float hgt = (8 + 26 * r) * scale;
        // The last building is cut at x1, so the sheds do not run past the quay.
        float x2 = std::min(x1, x + wdt);
        C cc = c * (0.85f + 0.3f * Frand(i + 90, seed));
        if (r < 0.2f) {
            // crane
            float cx = x + wdt / 2;
            pic.Line(cx, baseY, cx, baseY - 42 * scale, 2.2f * scale, cc);
            pic.Line(cx - 8 * scale, baseY - 38 * scale, cx + 26 * scale, baseY - 44 * scale, 1.8f * scale, cc);
            pic.Line(cx + 24 * scale, baseY - 44 * scale, cx + 24 * scale, baseY - 24 * scale, 0.8f * scale, cc);
        } else if (r < 0.35f) {
            // chimney with a shed
            pic.Rect(x, baseY - hgt * 0.6f, x2, baseY, cc);
            pic.Rect(x + wdt * 0.6f, baseY - hgt * 1.6f, x + wdt * 0.6f + 4 * scale, baseY, cc);
            // In a burning harbour the chimneys stay cold; the thick smoke of the fires takes
            // their place.
            if (!burning) Smoke(pic, x + wdt * 0.6f + 2 * scale, baseY - hgt * 1.6f, -1, -0.6f, 50 * scale, 3 * scale,
                                C{0.55f, 0.55f, 0.58f}, 0.25f, seed + i);
        } else {
            // shed with a gable roof
            pic.Poly({{x, baseY}, {x, baseY - hgt}, {(x + x2) / 2, baseY - hgt - wdt * 0.25f}, {x2, baseY - hgt}, {x2, baseY}},
                     cc);
            // windows
            for (float wx = x + 3 * scale; wx < x2 - 3 * scale; wx += 6 * scale)
                if (Frand(static_cast<int>(wx), seed + 11) < 0.3f)
                    pic.Rect(wx, baseY - hgt * 0.7f, wx + 2 * scale, baseY - hgt * 0.7f + 3 * scale, C{0.9f, 0.75f, 0.4f},
                             0.5f);
        }
        // Fires are only noted here and painted after the loop, otherwise the next buildings would
        // cover their smoke. About a third of the buildings burn.
        if (burning && Frand(i + 200, seed) < 0.35f) fires.push_back({x + wdt / 2, baseY - hgt * 0.8f});
        x = x2 + 2 * scale;
        ++i;
    }
    // lighthouse on the mole end
    pic.Rect(x1 - 6 * scale, baseY - 30 * scale, x1 - 2 * scale, baseY, c * 1.1f);
    pic.Glow(x1 - 4 * scale, baseY - 31 * scale, 9 * scale, 9 * scale, C{1, 0.9f, 0.6f}, 0.5f);
    for (std::size_t k = 0; k < fires.size(); ++k) {
        Smoke(pic, fires[k].x, fires[k].y, -0.6f, -1.f, 160 * scale, 7 * scale, C{0.12f, 0.1f, 0.1f}, 0.55f,
              seed + static_cast<int>(k));
        // Painted after its own smoke so the flames stay visible at the foot of the column.
        Fire(pic, fires[k].x, fires[k].y, 10 * scale, seed + static_cast<int>(k));
    }
}

// ---------------------------------------------------------------- ships

namespace {

// A ship in units of its own length: x from -0.5 at the stern to 0.5 at the bow, y upwards from
// the waterline at 0, keel at about -0.03. The first polygon must be the hull, because Ship shades
// index 0 differently from the rest.
struct Shape {
    std::vector<std::vector<P>> polys;
    std::vector<P> funnels;   // funnel tops (smoke)
    std::vector<P> muzzles;   // gun muzzles (flashes)
    std::vector<P> hot;       // places that burn
    // Starts at 0.2 and only grows, so low craft keep that minimum. It sizes the layer in Ship and
    // is also the distance a fully sunk ship goes down.
    float top = 0.2f;         // highest point
};

struct Builder {
    Shape s;
    // The other helpers add their polygons through this one, which keeps top correct. A polygon
    // pushed directly into s.polys could be cut off at the layer's upper edge.
    void Poly(std::vector<P> p) {
        for (const P& q : p) s.top = std::max(s.top, q.y);
        s.polys.push_back(std::move(p));
    }
    void Box(float x0, float x1, float y0, float y1) { Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
    // Trapezoid with the top shrunk by `in` on both ends.
    void Trap(float x0, float x1, float y0, float y1, float in) {
        // `in` has to stay below half the width, or the top edge turns inside out. For example
        // 0.07 to 0.15 with 0.008 gives a top from 0.078 to 0.142.
        Poly({{x0, y0}, {x1, y0}, {x1 - in, y1}, {x0 + in, y1}});
    }
    // A positive rake shifts the top towards the stern. Each funnel also registers its foot as a
    // burning point, so ships with more funnels burn in more places.
    void Funnel(float x, float w, float y0, float y1, float rake) {
        Poly({{x - w / 2, y0}, {x + w / 2, y0}, {x + w / 2 - rake, y1}, {x - w / 2 - rake, y1}});
        Box(x - w / 2 - rake - 0.002f, x + w / 2 - rake + 0.002f, y1 - 0.004f, y1 + 0.002f);  // cap
        s.funnels.push_back({x - rake, y1});
        s.hot.push_back({x, y0 + 0.005f});
    }
    // w is half the thickness, laid off to both sides along the normal. A line of zero length has
    // no normal and is skipped.
    void Line_(float x0, float y0, float x1, float y1, float w = 0.0025f) {
        float dx = x1 - x0, dy = y1 - y0, l = std::sqrt(dx * dx + dy * dy);
        if (l <= 0) return;
        float nx = -dy / l * w, ny = dx / l * w;
        Poly({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}});
    }
    void Mast(float x, float y0, float y1, float w) {
        Poly({{x - w, y0}, {x + w, y0}, {x + w * 0.4f, y1}, {x - w * 0.4f, y1}});
    }
    void Tripod(float x, float y0, float y1, float spread, float w) {
        Mast(x, y0, y1, w);
        // The slanting leg starts behind the mast by spread and meets it at 80% of its height.
        Poly({{x - spread - w, y0}, {x - spread + w, y0}, {x + w * 0.4f, y1 * 0.8f + y0 * 0.2f},
              {x - w * 0.4f, y1 * 0.8f + y0 * 0.2f}});
        Box(x - 0.012f, x + 0.012f, y1 - 0.012f, y1 - 0.004f);  // top
        Box(x - 0.03f, x + 0.012f, (y1 + y0) * 0.5f, (y1 + y0) * 0.5f + 0.002f);  // yard
    }
    // Gun turret at x on deck height y; barrels point to +x when dir > 0.
    void Turret(float x, float y, float size, float dir, int guns = 2) {
        float w = size, hgt = size * 0.42f;
        Poly({{x - w / 2, y}, {x + w / 2, y}, {x + w / 2 - dir * w * 0.12f, y + hgt}, {x - w / 2 + dir * w * 0.25f, y + hgt},
              {x - w / 2, y + hgt * 0.6f}});
        // Barrel length follows the turret size. A turret of 0.05 at x = 0.3 facing forward has
        // barrels from 0.315 to 0.3575, and a muzzle point is stored at the tip of each for
        // flashes.
        float bl = size * 0.85f;
        for (int g = 0; g < std::min(guns, 2); ++g) {
            float by = y + hgt * (0.45f + 0.22f * g);
            float bx0 = x + dir * w * 0.3f, bx1 = x + dir * (w * 0.3f + bl);
            Poly({{bx0, by}, {bx1, by + size * 0.03f}, {bx1, by + size * 0.03f + size * 0.07f}, {bx0, by + size * 0.13f}});
            s.muzzles.push_back({bx1, by + size * 0.06f});
        }
    }
};

// Level at mid between -0.3 and 0.1, then reaching exactly bow at 0.5 and stern at -0.5. Halfway
// up the forward rise, at x = 0.3, the deck has gained only about a third of the difference.
// Turrets near the bow ask here for their height so they sit on the sloping deck.
float DeckAt(float x, float stern, float mid, float bow) {
    // freeboard along the hull with a sheer rising to the bow
    if (x > 0.1f) return mid + (bow - mid) * std::pow((x - 0.1f) / 0.4f, 1.6f);
    if (x < -0.3f) return mid + (stern - mid) * ((-0.3f - x) / 0.2f);
    return mid;
}

// The outline runs along the keel to the bow, up the stem, then back along the deck in 21 points
// taken from DeckAt, and closes at the stern. clipper adds one point that bends the stem.
void Hull(Builder& b, float stern, float mid, float bow, float bowRake, float sternCut, bool clipper) {
    std::vector<P> pts;
    pts.push_back({-0.5f + sternCut, -0.03f});
    pts.push_back({0.5f - bowRake, -0.03f});
    if (clipper) pts.push_back({0.5f - bowRake * 0.3f, bow * 0.45f});
    pts.push_back({0.5f, bow});
    for (int i = 20; i >= 0; --i) {
        float x = -0.5f + i / 20.f;
        pts.push_back({x, DeckAt(x, stern, mid, bow)});
    }
    pts.push_back({-0.5f + sternCut * 0.2f, stern * 0.6f});
    b.Poly(pts);
}

Shape BuildShip(ShipKind kind, Style st, int seed) {
    Builder b;
    // Shifts the funnel in the last battleship branch by up to a hundredth of the length. The
    // other shapes do not depend on the seed.
    float v = Hash(seed, 5, 9) * 0.01f;
    switch (kind) {
        case ShipKind::Battleship:
        case ShipKind::Battlecruiser: {
            bool bc = kind == ShipKind::Battlecruiser;
            float mid = 0.032f, bow = st == Style::German ? 0.055f : 0.048f;
            Hull(b, 0.03f, mid, bow, 0.035f, 0.012f, st == Style::German);
            float d = mid;
            float ts = bc ? 0.048f : 0.055f;
            b.Turret(0.30f, DeckAt(0.30f, 0.03f, mid, bow), ts, 1, 2);
            // This turret stands 0.018 above the deck so that it clears the one in front; the box
            // after it fills the space underneath.
            b.Turret(0.20f, d + 0.018f, ts, 1, 2);
            b.Box(0.15f, 0.26f, d, d + 0.018f);
            b.Turret(-0.30f, d, ts, -1, 2);
            // A German battlecruiser has a single turret aft; the raised base at that place is
            // still drawn.
            if (st != Style::German || !bc) b.Turret(-0.20f, d + 0.016f, ts, -1, 2);
            b.Box(-0.26f, -0.15f, d, d + 0.016f);
            // superstructure
            b.Trap(-0.14f, 0.16f, d, d + 0.035f, 0.01f);
            b.Trap(-0.08f, 0.12f, d + 0.035f, d + 0.055f, 0.015f);
            for (int k = 0; k < 4; ++k) b.Box(-0.12f + k * 0.065f, -0.1f + k * 0.065f, d + 0.035f, d + 0.045f);
            if (st == Style::Japanese) {
                // pagoda bridge
                b.Trap(0.07f, 0.15f, d + 0.05f, d + 0.09f, 0.008f);
                b.Trap(0.08f, 0.14f, d + 0.09f, d + 0.13f, 0.006f);
                b.Trap(0.09f, 0.135f, d + 0.13f, d + 0.165f, 0.008f);
                b.Box(0.085f, 0.14f, d + 0.165f, d + 0.172f);
                b.Mast(0.115f, d + 0.17f, d + 0.2f, 0.004f);
                // The strong rake of 0.03 marks the Japanese profile; the other battleship funnels
                // lean by 0.004 or not at all.
                b.Funnel(-0.01f, 0.05f, d + 0.05f, d + 0.1f, 0.03f);
                b.Tripod(-0.09f, d + 0.05f, d + 0.12f, 0.02f, 0.003f);
            } else if (st == Style::German) {
                b.Trap(0.07f, 0.15f, d + 0.05f, d + 0.1f, 0.01f);
                b.Box(0.09f, 0.14f, d + 0.1f, d + 0.118f);
                b.Mast(0.115f, d + 0.118f, d + 0.15f, 0.004f);
                b.Funnel(0.0f, 0.055f, d + 0.05f, d + 0.105f, 0.004f);
                b.Mast(-0.08f, d + 0.05f, d + 0.14f, 0.005f);
                b.Line_(-0.075f, d + 0.11f, -0.03f, d + 0.09f);
            } else if (st == Style::British) {
                b.Trap(0.06f, 0.15f, d + 0.05f, d + 0.11f, 0.012f);
                b.Box(0.08f, 0.14f, d + 0.11f, d + 0.12f);
                b.Tripod(0.09f, d + 0.1f, d + 0.17f, 0.025f, 0.003f);
                b.Funnel(0.02f, 0.04f, d + 0.05f, d + 0.1f, 0.0f);
                if (!bc) b.Funnel(-0.05f, 0.04f, d + 0.05f, d + 0.095f, 0.0f);
                b.Tripod(-0.1f, d + 0.05f, d + 0.13f, 0.02f, 0.003f);
            } else {
                b.Trap(0.06f, 0.15f, d + 0.05f, d + 0.1f, 0.01f);
                b.Trap(0.08f, 0.14f, d + 0.1f, d + 0.125f, 0.01f);
                b.Mast(0.11f, d + 0.12f, d + 0.17f, 0.004f);
                b.Funnel(0.0f + v, 0.05f, d + 0.05f, d + 0.1f, 0.004f);
                b.Trap(-0.1f, -0.04f, d + 0.05f, d + 0.08f, 0.008f);
                b.Mast(-0.07f, d + 0.08f, d + 0.13f, 0.003f);
            }
            // These come on top of the points the funnels have added, so fire spreads over the
            // superstructure too.
            b.s.hot.push_back({0.1f, d + 0.06f});
            b.s.hot.push_back({-0.1f, d + 0.03f});
            break;
        }
        case ShipKind::Cruiser: {
            float mid = 0.03f, bow = 0.05f;
            Hull(b, 0.028f, mid, bow, 0.04f, 0.01f, st == Style::German);
            float d = mid;
            b.Turret(0.3f, DeckAt(0.3f, 0.028f, mid, bow), 0.045f, 1);
            b.Turret(0.21f, d + 0.016f, 0.045f, 1);
            b.Box(0.17f, 0.25f, d, d + 0.016f);
            b.Turret(-0.3f, d, 0.045f, -1);
            b.Turret(-0.21f, d + 0.014f, 0.045f, -1);
            b.Box(-0.25f, -0.17f, d, d + 0.014f);
            b.Trap(-0.15f, 0.16f, d, d + 0.03f, 0.01f);
            b.Trap(0.07f, 0.15f, d + 0.03f, d + 0.08f, 0.01f);
            if (st == Style::Japanese) {
                b.Trap(0.08f, 0.14f, d + 0.08f, d + 0.11f, 0.008f);
                b.Funnel(0.0f, 0.07f, d + 0.03f, d + 0.075f, 0.035f);
            } else if (st == Style::German) {
                b.Funnel(0.01f, 0.05f, d + 0.03f, d + 0.085f, 0.004f);
            } else {
                // Two thin upright funnels stand for the remaining styles, where the Japanese and
                // German cruisers have one broad one.
                b.Funnel(0.03f, 0.035f, d + 0.03f, d + 0.08f, 0.0f);
                b.Funnel(-0.04f, 0.035f, d + 0.03f, d + 0.078f, 0.0f);
            }
            b.Tripod(0.1f, d + 0.07f, d + 0.15f, 0.02f, 0.003f);
            b.Mast(-0.1f, d + 0.03f, d + 0.12f, 0.004f);
            b.s.hot.push_back({0.05f, d + 0.04f});
            break;
        }
        case ShipKind::Destroyer: {
            float mid = 0.028f, bow = 0.055f;
            // Drawn by hand instead of with Hull because the deck has a step: near x = 0.17 it
            // drops from the forecastle to mid. Parts forward of the step are therefore placed
            // from bow, those behind it from mid.
            std::vector<P> pts{{-0.49f, -0.03f}, {0.46f, -0.03f}, {0.5f, bow}, {0.18f, bow - 0.004f}, {0.17f, mid},
                               {-0.5f, mid - 0.004f}};
            b.Poly(pts);
            b.Turret(0.34f, bow - 0.004f, 0.05f, 1, 1);
            b.Turret(0.24f, bow + 0.01f, 0.05f, 1, 1);
            b.Box(0.2f, 0.28f, bow - 0.004f, bow + 0.01f);
            b.Trap(0.1f, 0.2f, bow - 0.004f, bow + 0.06f, 0.01f);
            b.Mast(0.12f, bow + 0.05f, bow + 0.13f, 0.004f);
            if (st == Style::Japanese) {
                b.Funnel(0.03f, 0.05f, mid, mid + 0.075f, 0.02f);
                b.Funnel(-0.1f, 0.045f, mid, mid + 0.07f, 0.02f);
            } else {
                b.Funnel(0.04f, 0.045f, mid, mid + 0.075f, 0.006f);
                b.Funnel(-0.06f, 0.045f, mid, mid + 0.07f, 0.006f);
            }
            b.Box(-0.2f, -0.12f, mid, mid + 0.02f);  // torpedo tubes
            b.Turret(-0.27f, mid + 0.012f, 0.05f, -1, 1);
            b.Turret(-0.37f, mid, 0.05f, -1, 1);
            b.Box(-0.32f, -0.23f, mid, mid + 0.012f);
            b.s.hot.push_back({0.0f, mid + 0.02f});
            break;
        }
        case ShipKind::Escort: {
            float mid = 0.04f, bow = 0.075f;
            std::vector<P> pts{{-0.48f, -0.03f}, {0.45f, -0.03f}, {0.5f, bow}, {0.1f, bow - 0.005f}, {0.08f, mid},
                               {-0.5f, mid - 0.005f}};
            b.Poly(pts);
            b.Turret(0.33f, bow - 0.004f, 0.07f, 1, 1);
            b.Trap(-0.02f, 0.18f, bow - 0.005f, bow + 0.07f, 0.015f);
            b.Mast(0.08f, bow + 0.06f, bow + 0.2f, 0.006f);
            b.Funnel(-0.12f, 0.08f, mid, mid + 0.11f, 0.02f);
            b.Box(-0.35f, -0.22f, mid, mid + 0.025f);
            b.s.hot.push_back({0.0f, mid + 0.03f});
            break;
        }
        // Adds no turret, funnel or burning point, so the smoke, burning and firing options have
        // nothing to draw for this kind.
        case ShipKind::TorpedoBoat: {
            b.Poly({{-0.5f, -0.03f}, {0.4f, -0.03f}, {0.5f, 0.07f}, {-0.5f, 0.05f}});
            b.Trap(-0.1f, 0.15f, 0.06f, 0.12f, 0.03f);
            b.Mast(0.05f, 0.1f, 0.22f, 0.008f);
            b.Box(-0.4f, -0.2f, 0.05f, 0.08f);
            b.Box(0.2f, 0.3f, 0.065f, 0.085f);
            break;
        }
        case ShipKind::Carrier: {
            // Height of the hangar roof; flight deck, island, aircraft and burning points are all
            // placed relative to it.
            float hang = st == Style::Japanese ? 0.055f : 0.065f;
            b.Poly({{-0.47f, -0.03f}, {0.45f, -0.03f}, {0.49f, 0.05f}, {0.44f, hang}, {-0.44f, hang}, {-0.48f, 0.04f}});
            b.Box(-0.5f, 0.47f, hang, hang + 0.009f);  // flight deck
            b.Poly({{0.42f, hang}, {0.47f, hang}, {0.47f, hang + 0.005f}});
            // hangar openings as darker gaps are not possible in a silhouette: galleries instead
            for (int k = 0; k < 9; ++k) b.Box(-0.4f + k * 0.09f, -0.37f + k * 0.09f, hang - 0.01f, hang);
            if (st == Style::Japanese) {
                b.Trap(0.12f, 0.18f, hang + 0.009f, hang + 0.04f, 0.005f);
                b.Mast(0.15f, hang + 0.04f, hang + 0.07f, 0.003f);
                b.Poly({{-0.02f, hang - 0.015f}, {0.04f, hang - 0.015f}, {0.03f, hang - 0.045f}, {-0.03f, hang - 0.04f}});
                // The funnel bends down below the flight deck, which the Funnel helper cannot
                // draw, so its smoke point is added by hand at the lower end.
                b.s.funnels.push_back({0.0f, hang - 0.04f});
            } else {
                b.Trap(0.02f, 0.16f, hang + 0.009f, hang + 0.05f, 0.01f);
                b.Trap(0.04f, 0.13f, hang + 0.05f, hang + 0.075f, 0.01f);
                b.Funnel(0.06f, 0.06f, hang + 0.05f, hang + 0.1f, 0.01f);
                b.Tripod(0.12f, hang + 0.07f, hang + 0.14f, 0.015f, 0.003f);
            }
            // parked aircraft aft
            for (int k = 0; k < 7; ++k) {
                // Seven aircraft 0.03 long at a spacing of 0.045, which leaves gaps of 0.015.
                float x = -0.45f + k * 0.045f;
                b.Poly({{x, hang + 0.009f}, {x + 0.03f, hang + 0.009f}, {x + 0.025f, hang + 0.016f}, {x + 0.004f, hang + 0.02f}});
            }
            b.s.hot.push_back({-0.1f, hang + 0.01f});
            b.s.hot.push_back({0.25f, hang + 0.01f});
            b.s.hot.push_back({0.08f, hang + 0.04f});
            break;
        }
        // Has a deck gun but no funnel or burning point: firing shows a flash, smoke and burning
        // show nothing.
        case ShipKind::Submarine: {
            b.Poly({{-0.5f, 0.0f}, {-0.45f, 0.012f}, {0.3f, 0.02f}, {0.47f, 0.015f}, {0.5f, 0.0f}, {0.45f, -0.03f},
                    {-0.45f, -0.03f}});
            b.Trap(0.02f, 0.14f, 0.018f, 0.055f, 0.01f);
            b.Box(0.045f, 0.13f, 0.055f, 0.062f);
            b.Mast(0.08f, 0.06f, 0.1f, 0.0025f);
            b.Mast(0.1f, 0.06f, 0.085f, 0.002f);
            b.Turret(0.22f, 0.02f, 0.03f, 1, 1);
            b.Box(-0.45f, 0.1f, 0.02f, 0.024f);
            break;
        }
        case ShipKind::Merchant:
        case ShipKind::Tanker: {
            bool tanker = kind == ShipKind::Tanker;
            float fb = 0.055f;
            // The raised ends at bow and stern are part of the hull outline; the cargo deck
            // between them lies at fb, and the deckhouses are built up from there.
            b.Poly({{-0.48f, -0.03f}, {0.46f, -0.03f}, {0.5f, fb + 0.02f}, {0.36f, fb + 0.018f}, {0.35f, fb},
                    {-0.4f, fb}, {-0.41f, fb + 0.018f}, {-0.5f, fb + 0.016f}});
            if (tanker) {
                b.Trap(-0.02f, 0.08f, fb, fb + 0.05f, 0.005f);
                b.Trap(-0.48f, -0.3f, fb, fb + 0.06f, 0.005f);
                b.Funnel(-0.38f, 0.05f, fb + 0.06f, fb + 0.1f, 0.01f);
                b.Box(-0.3f, 0.35f, fb + 0.012f, fb + 0.016f);  // catwalk
            } else {
                b.Trap(-0.1f, 0.08f, fb, fb + 0.05f, 0.005f);
                b.Trap(-0.07f, 0.06f, fb + 0.05f, fb + 0.075f, 0.005f);
                b.Funnel(-0.05f, 0.06f, fb + 0.05f, fb + 0.12f, 0.008f);
                b.Mast(0.22f, fb, fb + 0.17f, 0.005f);
                b.Mast(-0.28f, fb, fb + 0.16f, 0.005f);
                b.Line_(0.22f, fb + 0.12f, 0.32f, fb + 0.03f);
                b.Line_(-0.28f, fb + 0.11f, -0.38f, fb + 0.03f);
                b.Box(0.15f, 0.3f, fb, fb + 0.012f);  // hatches
                b.Box(-0.35f, -0.2f, fb, fb + 0.012f);
            }
            b.s.hot.push_back({0.0f, fb + 0.02f});
            break;
        }
        case ShipKind::Liner: {
            float fb = 0.07f;
            b.Poly({{-0.48f, -0.03f}, {0.46f, -0.03f}, {0.5f, fb + 0.01f}, {-0.5f, fb}});
            b.Trap(-0.35f, 0.3f, fb, fb + 0.03f, 0.02f);
            b.Trap(-0.28f, 0.24f, fb + 0.03f, fb + 0.055f, 0.02f);
            b.Trap(0.12f, 0.22f, fb + 0.055f, fb + 0.075f, 0.01f);
            // The funnels start 0.005 below the top of the deckhouse, so the overlap hides the
            // joint.
            b.Funnel(0.06f, 0.055f, fb + 0.05f, fb + 0.12f, 0.012f);
            b.Funnel(-0.06f, 0.055f, fb + 0.05f, fb + 0.12f, 0.012f);
            b.Funnel(-0.18f, 0.055f, fb + 0.05f, fb + 0.115f, 0.012f);
            b.Mast(0.32f, fb, fb + 0.14f, 0.004f);
            b.Mast(-0.38f, fb, fb + 0.13f, 0.004f);
            b.s.hot.push_back({0.0f, fb + 0.04f});
            break;
        }
    }
    return b.s;
}

}  // namespace

// The ship is finished in a separate layer first, because rim light, haze and reflection need its
// silhouette apart from the background. Then the reflection goes down, the ship over it, and foam,
// smoke, fire and flashes on top.
void Ship(Pic& pic, ShipKind kind, Style style, float x, float waterY, float len, const ShipOpts& o) {
    Shape sh = BuildShip(kind, style, o.seed);
    // Pixels needed above the waterline, with a margin for list. For len = 200 and the minimum top
    // of 0.2 this is about 52, which puts the waterline near row 56 of a layer some 268 wide and
    // 70 high.
    const float top = (sh.top + 0.06f) * len;
    const int lw = static_cast<int>(len * 1.3f) + 8;
    const int lh = static_cast<int>(top + 0.05f * len) + 8;
    const float wl = top + 4;  // waterline row inside the layer
    Pic layer = Layer(lw, lh);
    const float ca = std::cos(o.list * kPi / 180.f), sa = std::sin(o.list * kPi / 180.f);
    // Applied after the rotation, so a listing ship goes straight down. sink = 1 lowers an upright
    // ship until its highest point is at the waterline, and the copy below stops at that row.
    const float sinkBy = o.sink * sh.top;
    // Ship units to layer pixels: rotate about the middle of the waterline, lower by sinkBy,
    // mirror with facing (1 or -1) and turn y over, since rows count downwards.
    auto map = [&](P p) {
        float px = p.x * ca - p.y * sa, py = p.x * sa + p.y * ca - sinkBy;
        return P{lw / 2.f + o.facing * px * len, wl - py * len};
    };
    for (std::size_t k = 0; k < sh.polys.size(); ++k) {
        std::vector<P> pts;
        for (const P& p : sh.polys[k]) pts.push_back(map(p));
        if (k == 0) {
            // the hull: a dark band at the waterline, lighter towards the deck edge
            layer.PolyShaded(
                pts,
                [&](float, float yy) {
                    // Measured from the water and not from the hull, so the dark band stays at the
                    // surface when the ship lists or sinks.
                    float hgt = (wl - yy) / len;
                    if (hgt < 0.006f) return o.colour * 0.45f;
                    return Mix(o.colour * 0.8f, o.colour * 1.05f, Clamp01(hgt / 0.05f));
                },
                1.f);
        } else {
            // Neighbouring parts differ slightly in brightness, by factors 1.08, 1.12 and 1.16 in
            // turn; with one colour they would merge into a single flat shape.
            layer.Poly(pts, o.colour * (1.08f + 0.04f * static_cast<float>(k % 3)), 1.f);
        }
    }
    // rim light on upper edges
    for (int yy = 1; yy < lh; ++yy)
        for (int xx = 0; xx < lw; ++xx) {
            float a = layer.A(xx, yy);
            if (a < 0.5f) continue;
            float above = layer.A(xx, yy - 1);
            // A solid pixel under an empty one is an upper edge. Only colours change here, not
            // alpha, so the tests on later rows still see the original silhouette.
            if (above < 0.5f) {
                // Layer colours are already multiplied by alpha, so the light has to be scaled by
                // a as well or soft edges would come out too bright.
                layer.At(xx, yy) = Mix(layer.At(xx, yy), o.light * a, o.lightAmount);
                if (yy + 1 < lh && layer.A(xx, yy + 1) > 0.5f)
                    layer.At(xx, yy + 1) = Mix(layer.At(xx, yy + 1), o.light * layer.A(xx, yy + 1), o.lightAmount * 0.4f);
            }
        }
    // Done before the copy so that the reflection is hazed like the ship.
    if (o.haze > 0)
        for (int i = 0; i < lw * lh; ++i)
            layer.px[static_cast<std::size_t>(i)] =
                Mix(layer.px[static_cast<std::size_t>(i)], o.hazeColour * layer.alpha[static_cast<std::size_t>(i)], o.haze);
    // Places the layer so that its waterline row falls on waterY and its centre column on x.
    const int ox = static_cast<int>(x - lw / 2.f), oy = static_cast<int>(waterY - wl);
    const int wlRow = static_cast<int>(wl);
    // reflection, squeezed and rippled, fading with depth
    if (o.reflection) {
        for (int yy = wlRow; yy >= 0; --yy) {
            int d = wlRow - yy;
            // Mirrored rows are squeezed to three quarters, so some share a target: d = 0 and d =
            // 1 both land on the first row below the waterline, where they blend on top of each
            // other.
            int ty = static_cast<int>(waterY) + 1 + static_cast<int>(d * 0.75f);
            if (ty >= pic.h) continue;
            float fade = (1.f - static_cast<float>(d) / (wlRow + 1)) * 0.35f;
            if (ty % 3 == 0) fade *= 0.45f;
            // Each row is shifted sideways by a sine, one pixel at most near the hull and up to
            // three at d = 50, which gives the ripple.
            int shift = static_cast<int>(std::lround(std::sin(ty * 0.9f + o.seed) * (1.f + d * 0.04f)));
            for (int xx = 0; xx < lw; ++xx) {
                float a = layer.A(xx, yy);
                if (a <= 0.f) continue;
                // Blend gets the coverage separately, so the alpha already in the layer colour is
                // divided out. The skip above keeps a from being zero here.
                C c = layer.At(xx, yy) * (1.f / a);
                pic.Blend(ox + xx + shift, ty, Mix(c * 0.6f, o.sea, 0.35f), a * fade);
            }
        }
    }
    // the ship itself, above the water only
    for (int yy = 0; yy <= std::min(wlRow, lh - 1); ++yy)
        for (int xx = 0; xx < lw; ++xx) {
            float a = layer.A(xx, yy);
            if (a <= 0.f) continue;
            pic.Blend(ox + xx, oy + yy, layer.At(xx, yy) * (1.f / a), a);
        }
    // Effects go through the same map as the hull, so smoke, fire and flashes follow list, sinking
    // and facing.
    auto world = [&](P p) {
        P q = map(p);
        return P{ox + q.x, oy + q.y};
    };
    C foam{0.86f, 0.9f, 0.92f};
    // A ship that has begun to sink leaves no wake. At speed 0 a small bow wave remains, while the
    // patches astern vanish because their strength is multiplied by speed.
    if (o.wake && o.sink <= 0.f) {
        P bow = world({0.49f, 0.f}), stern = world({-0.5f, 0.f});
        pic.Glow(bow.x, waterY, len * 0.05f * (0.5f + o.speed), len * 0.012f * (0.5f + o.speed), foam, 0.7f, 1.2f);
        pic.Line(stern.x, waterY + 0.5f, bow.x, waterY + 0.5f, std::max(1.f, len * 0.004f), foam, 0.45f);
        for (int k = 0; k < 14; ++k) {
            float t = k / 14.f;
            float wx = stern.x - o.facing * len * 0.7f * t * o.speed;
            float sz = len * (0.03f + 0.05f * t);
            pic.Glow(wx, waterY + 1 + t * 2, sz, sz * 0.15f, foam, 0.35f * (1.f - t) * o.speed, 1.5f);
        }
    }
    if (o.sink > 0.f) {
        for (int k = 0; k < 6; ++k) {
            float wx = x + (Hash(k, o.seed, 4) - 0.5f) * len * 0.6f;
            pic.Glow(wx, waterY, len * 0.08f, len * 0.012f, foam, 0.4f, 1.3f);
        }
    }
    // Burning replaces the funnel smoke, as the fires send up their own columns.
    if (o.smoke && !o.burning) {
        for (std::size_t k = 0; k < sh.funnels.size(); ++k) {
            P f = world(sh.funnels[k]);
            Smoke(pic, f.x, f.y, -o.facing, -0.18f, len * 0.55f, len * 0.012f, Mix(o.hazeColour, C{0.25f, 0.25f, 0.27f}, 0.5f),
                  0.35f * (1.f - o.haze * 0.6f), o.seed + static_cast<int>(k));
        }
    }
    if (o.burning) {
        for (std::size_t k = 0; k < sh.hot.size(); ++k) {
            P f = world(sh.hot[k]);
            Smoke(pic, f.x, f.y, -o.facing * 0.7f, -1.f, len * 0.9f, len * 0.025f, C{0.1f, 0.09f, 0.09f}, 0.6f,
                  o.seed + 40 + static_cast<int>(k));
        }
        // A second loop, so that smoke from one burning point cannot cover the flames of another.
        for (std::size_t k = 0; k < sh.hot.size(); ++k) {
            P f = world(sh.hot[k]);
            Fire(pic, f.x, f.y, len * 0.035f, o.seed + static_cast<int>(k));
        }
    }
    if (o.firing) {
        for (std::size_t k = 0; k < sh.muzzles.size(); ++k) {
            // About 40% of the barrels stay silent, which breaks up the salvo. The choice hangs on
            // the barrel index and the seed, so a given ship fires the same ones each time.
            if (Hash(static_cast<int>(k), o.seed, 13) < 0.4f) continue;
            P f = world(sh.muzzles[k]);
            Flash(pic, f.x + o.facing * len * 0.012f, f.y, len * 0.022f);
            Smoke(pic, f.x + o.facing * len * 0.03f, f.y, o.facing, -0.3f, len * 0.12f, len * 0.012f, C{0.75f, 0.72f, 0.68f}, 0.4f, o.seed + 70 + static_cast<int>(k));
        }
    }
}

void Plane(Pic& pic, PlaneKind kind, float x, float y, float size, float bankDeg, C c, float a) {
    // side view, nose to the right when size > 0; `size` is the length
    float dir = size < 0 ? -1.f : 1.f;
    // The sign has been taken into dir, so from here on size is a plain length.
    size = std::fabs(size);
    float ca = std::cos(bankDeg * kPi / 180.f), sa = std::sin(bankDeg * kPi / 180.f);
    // Local units are fractions of the length with y downwards, the opposite of the ship shapes.
    // Mirroring comes before the rotation, so a positive bank turns clockwise on screen for both
    // directions: it lowers a nose pointing right and raises one pointing left.
    auto T = [&](float px, float py) {
        px *= dir;
        return P{x + (px * ca - py * sa) * size, y + (px * sa + py * ca) * size};
    };
    auto poly = [&](std::initializer_list<std::pair<float, float>> pts, float alpha = 1.f) {
        std::vector<P> v;
        for (auto& q : pts) v.push_back(T(q.first, q.second));
        pic.Poly(v, c, a * alpha);
    };
    bool big = kind == PlaneKind::Bomber || kind == PlaneKind::FlyingBoat;
    float fh = big ? 0.085f : 0.07f;  // fuselage depth
    // The flying boat has a complete outline of its own and returns early; the fuselage, wing and
    // propeller below do not fit it.
    if (kind == PlaneKind::FlyingBoat) {
        poly({{0.5f, -0.02f}, {0.42f, -0.07f}, {0.1f, -0.08f}, {-0.35f, -0.04f}, {-0.5f, -0.03f}, {-0.5f, 0.0f}, {-0.2f, 0.03f},
              {0.1f, 0.09f}, {0.4f, 0.08f}, {0.5f, 0.03f}});
        poly({{-0.42f, -0.03f}, {-0.47f, -0.2f}, {-0.4f, -0.2f}, {-0.3f, -0.04f}});
        poly({{-0.3f, -0.2f}, {0.3f, -0.2f}, {0.32f, -0.17f}, {-0.3f, -0.17f}});  // parasol wing, edge on
        poly({{0.02f, -0.08f}, {0.05f, -0.08f}, {0.02f, -0.17f}, {-0.01f, -0.17f}});
        poly({{0.12f, -0.25f}, {0.2f, -0.25f}, {0.22f, -0.2f}, {0.1f, -0.2f}});  // engine
        poly({{0.28f, -0.17f}, {0.29f, -0.17f}, {0.27f, 0.02f}, {0.26f, 0.02f}});
        poly({{0.22f, 0.02f}, {0.32f, 0.02f}, {0.3f, 0.05f}, {0.24f, 0.05f}});  // float
        return;
    }
    // fuselage with a canopy
    poly({{0.5f, 0.0f}, {0.46f, -fh * 0.6f}, {0.25f, -fh * 0.7f}, {0.18f, -fh * 1.35f}, {0.02f, -fh * 1.35f}, {-0.05f, -fh * 0.7f},
          {-0.45f, -fh * 0.35f}, {-0.5f, -fh * 0.3f}, {-0.5f, fh * 0.05f}, {-0.2f, fh * 0.45f}, {0.3f, fh * 0.6f}, {0.46f, fh * 0.4f}});
    // fin and tailplane
    poly({{-0.36f, -fh * 0.4f}, {-0.44f, -0.2f}, {-0.5f, -0.21f}, {-0.5f, -fh * 0.3f}});
    poly({{-0.5f, -0.005f}, {-0.32f, -0.01f}, {-0.3f, 0.01f}, {-0.5f, 0.012f}}, 0.9f);
    // the near wing, edge on and a little from below
    poly({{0.3f, fh * 0.3f}, {0.06f, fh * 0.1f}, {-0.08f, fh * 0.35f}, {0.02f, fh * 0.9f}, {0.26f, fh * 0.75f}});
    // propeller disc
    pic.Ellipse(T(0.51f, 0).x, T(0.51f, 0).y, size * 0.012f, size * (big ? 0.1f : 0.13f), c, a * 0.35f);
    // Only the bomber gets here with big set, because the flying boat has already returned.
    if (big) {
        poly({{0.38f, fh * 0.6f}, {0.2f, fh * 0.8f}, {0.12f, fh * 1.3f}, {0.36f, fh * 1.2f}});  // engine under the wing
        pic.Ellipse(T(0.39f, fh * 1.0f).x, T(0.39f, fh * 1.0f).y, size * 0.01f, size * 0.07f, c, a * 0.3f);
    }
    if (kind == PlaneKind::TorpedoBomber) poly({{0.22f, fh * 0.7f}, {-0.12f, fh * 0.75f}, {-0.12f, fh * 1.1f}, {0.22f, fh * 1.05f}});
    // Fixed undercarriage: a leg down to 1.6 fuselage depths and a wheel centred at 1.7, large
    // enough to overlap the end of the leg.
    if (kind == PlaneKind::DiveBomber || kind == PlaneKind::TorpedoBomber) {
        poly({{0.2f, fh * 0.6f}, {0.22f, fh * 0.6f}, {0.2f, fh * 1.6f}, {0.18f, fh * 1.6f}});
        pic.Ellipse(T(0.19f, fh * 1.7f).x, T(0.19f, fh * 1.7f).y, size * 0.022f, size * 0.022f, c, a);
    }
}

void Smoke(Pic& pic, float x, float y, float dx, float dy, float length, float size, C c, float a, int seed) {
    float l = std::sqrt(dx * dx + dy * dy);
    // A zero direction cannot be normalised, and a zero length or size has nothing to show.
    if (l <= 0 || length <= 0 || size <= 0) return;
    dx /= l;
    dy /= l;
    // One puff for each 0.6 of the start size, so neighbours overlap: length 100 and size 4 give
    // 41. The limits keep a short plume from looking empty and a long thin one from costing too
    // much.
    int n = std::clamp(static_cast<int>(length / std::max(1.f, size * 0.6f)), 4, 80);
    // From the far end back to the source, so the dense young puffs lie over the thin old ones.
    for (int i = n - 1; i >= 0; --i) {
        float t = static_cast<float>(i) / n;
        // The sideways drift is multiplied by t, so the plume leaves its source exactly and strays
        // by up to twice the size at the end.
        float wob = (Noise(t * 6.f, 0.5f, seed) - 0.5f) * size * 4.f * t;
        float px = x + dx * length * t - dy * wob;
        // The last term lifts the plume more and more with distance, whatever its direction, so
        // level smoke curves upwards.
        float py = y + dy * length * t + dx * wob - t * t * size * 3.f;
        float r = size * (1.f + 4.f * t);
        float alpha = a * std::pow(1.f - t, 1.3f) * (0.6f + 0.4f * Hash(i, seed, 2));
        pic.Glow(px, py, r, r * 0.8f, Mix(c, c * 1.3f, t), alpha, 1.4f);
    }
}

void Fire(Pic& pic, float x, float y, float size, int seed) {
    pic.Glow(x, y, size * 6, size * 4, C{1.f, 0.45f, 0.1f}, 0.3f, 2.f);
    for (int k = 0; k < 14; ++k) {
        // t is the random height of a tongue of flame and steers the rest: higher ones lie closer
        // to the middle and are smaller, redder and fainter.
        float t = Hash(k, seed, 22);
        float ox = (Hash(k, seed, 21) - 0.5f) * size * 1.8f * (1.f - t * 0.5f);
        float oy = -t * size * 2.6f;
        C col = Mix(C{1.f, 0.9f, 0.45f}, C{0.95f, 0.3f, 0.05f}, t);
        float r = size * (0.7f - 0.4f * t);
        pic.Glow(x + ox, y + oy, r, r * 1.6f, col, 0.85f - 0.4f * t, 1.1f);
    }
    // The bright core goes on last, otherwise the tongues would tint it.
    pic.Glow(x, y, size * 1.1f, size * 0.7f, C{1.f, 0.97f, 0.75f}, 0.9f, 1.2f);
}

void Splash(Pic& pic, float x, float waterY, float height, C c, int seed) {
    float w = height * 0.22f;
    // a column of spray that widens and thins towards its top
    for (int k = 0; k < 40; ++k) {
        float t = k / 40.f;
        float ox = (Hash(k, seed, 31) - 0.5f) * w * (0.5f + 1.2f * t);
        // The random factor of 0.85 to 1.15 makes the tip ragged, so single drops can rise a
        // little above height.
        float yy = waterY - height * t * (0.85f + 0.3f * Hash(k, seed, 32));
        float r = w * (0.35f + 0.5f * t);
        pic.Glow(x + ox, yy, r, r * 1.3f, c, 0.5f * (1.f - t * 0.6f), 1.3f);
    }
    // A wide flat patch of foam, painted last to hide the start of the column at the water.
    pic.Glow(x, waterY, w * 2.6f, w * 0.45f, c, 0.8f, 1.2f);
}

void Flash(Pic& pic, float x, float y, float size) {
    pic.Glow(x, y, size * 3, size * 2, C{1.f, 0.7f, 0.3f}, 0.4f, 2.f);
    pic.Glow(x, y, size, size * 0.6f, C{1.f, 0.95f, 0.7f}, 0.95f, 1.f);
    pic.Glow(x + size * 0.6f, y, size * 1.6f, size * 0.25f, C{1.f, 0.9f, 0.6f}, 0.8f, 1.f);
}

void Beam(Pic& pic, float x0, float y0, float x1, float y1, float width, C c, float a) {
    float dx = x1 - x0, dy = y1 - y0, l = std::sqrt(dx * dx + dy * dy);
    if (l <= 0) return;
    float nx = -dy / l, ny = dx / l;
    // Four nested triangles from the source, each a quarter of the opacity. The centre is covered
    // by all four and the rim by one, which softens the edge: a = 0.4 gives about 0.34 in the
    // middle and 0.1 outside. width is the half width at the far end.
    for (int k = 1; k <= 4; ++k) {
        float wdt = width * k / 4.f;
        pic.Poly({{x0, y0}, {x1 + nx * wdt, y1 + ny * wdt}, {x1 - nx * wdt, y1 - ny * wdt}}, c, a / 4.f);
    }
}

}  // namespace tools::scr
