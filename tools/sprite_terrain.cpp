#include "tools/sprite_terrain.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/sprite_units.h"

namespace tools::spr {

namespace {

constexpr int T = 42;
constexpr double kPi = 3.14159265358979323846;
constexpr Rgb kSea = 0x1E4880;

// A picture painted per sample by a shader: (x, y) -> colour, opaque.
struct Sample {
    Rgb c = 0;
    bool on = false;
};
using Shader = std::function<Sample(double, double)>;

Img ShadeImg(int w, int h, int ss, const Shader& f) {
    Img out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    Sample s = f(x + (i + 0.5) / ss, y + (j + 0.5) / ss);
                    if (!s.on) continue;
                    r += R(s.c);
                    g += G(s.c);
                    b += B(s.c);
                    ++n;
                }
            std::size_t p = std::size_t(y) * w + x;
            if (n) out.rgb[p] = MakeRgb(int(r / n + 0.5), int(g / n + 0.5), int(b / n + 0.5));
            out.a[p] = std::uint8_t(n * 255 / (ss * ss));
        }
    return out;
}

// Jungle pixels must stay the exact key even where samples average.
Img ShadeImgJungle(int w, int h, int ss, const Shader& f) {
    Img out = ShadeImg(w, h, ss, f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Sample s = f(x + 0.5, y + 0.5);
            if (s.on && s.c == kJungle) {
                out.rgb[std::size_t(y) * w + x] = kJungle;
                out.a[std::size_t(y) * w + x] = 255;
            }
        }
    return out;
}

double N42(double x, double y, int cell, int oct, unsigned seed) { return TileFractal(x, y, T, cell, oct, seed); }

// ---- backgrounds ------------------------------------------------------------

Img SeaBackground(Rgb base, double amp, int cell, unsigned seed) {
    return ShadeImg(T, T, 1, [=](double x, double y) {
        double n = N42(x, y, cell, 3, seed) - 0.5;
        double ripple = std::sin((x * 0.5 + y * 0.9 + n * 9) * 0.55) * 0.5;
        return Sample{Shade(base, 1.0 + amp * (n * 1.3 + ripple * 0.35)), true};
    });
}

// ---- land ---------------------------------------------------------------------

enum class Ground { Temperate, Jungle, Arid };

Rgb GroundColour(Ground g, double x, double y) {
    switch (g) {
        case Ground::Temperate: {
            double n = N42(x, y, 21, 4, 11), m = N42(x, y, 14, 3, 12);
            Rgb grass = Mix(0x5F8E3E, 0x7A9E48, n);
            if (m > 0.58) {  // woods
                double d = N42(x, y, 3, 2, 13);
                grass = Mix(0x2F5A28, 0x44733A, d);
            } else if (m < 0.3) {
                grass = Mix(grass, 0xA4A060, 0.35);  // fields
            }
            return grass;
        }
        case Ground::Jungle: return kJungle;
        case Ground::Arid: {
            double n = N42(x, y, 21, 4, 21), m = N42(x, y, 6, 2, 22);
            Rgb c = Mix(0xC2A263, 0xD6BC80, n);
            if (m > 0.7) c = Mix(c, 0x7E7A44, 0.6);  // scrub
            if (n < 0.28) c = Mix(c, 0x9A7E58, 0.5);  // rock
            return c;
        }
    }
    return 0x5F8E3E;
}

Rgb BeachColour(Ground g) {
    return g == Ground::Jungle ? 0xE2D6A6 : g == Ground::Arid ? 0xDCC890 : 0xD2C48E;
}

// Land cells meet the sea along the sides that face a sea cell (mask bit 1
// north, 2 east, 4 south, 8 west). The coast runs a little inside those
// sides; where the next cell along the coast is land it comes out at a fixed
// small depth, which is also the radius of the notch that a land cell cut
// only across a corner shows, so neighbouring cells always meet.
constexpr double kCoastDepth = 9.0, kCoastEnd = 4.5, kCornerRadius = 4.5;

double SoftMin(double a, double b, double k) {
    double h = std::clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return b + (a - b) * h - k * h * (1 - h);
}

// Distance (in pixels, positive on land) of a point from the coast of a land
// cell with sea on the sides of seaMask and sea across the corners of notchMask
// (bit 1 NE, 2 SE, 4 SW, 8 NW).
double CoastField(int seaMask, int notchMask, double x, double y) {
    struct SideDef {
        int bit;
        double dist, along;
        int startBit, endBit;  // the sides at either end of this one
    };
    const SideDef sides[4] = {{1, y, x, 8, 2}, {2, T - x, y, 1, 4}, {4, T - y, T - x, 2, 8}, {8, x, T - y, 4, 1}};
    double f = 1e9;
    for (const SideDef& s : sides) {
        if (!(seaMask & s.bit)) continue;
        double n = TileNoise(s.along * 1.0, double(s.bit) * 13.0, 1000, 9, 41) - 0.5;
        double depth = kCoastDepth * (1.0 + 0.45 * n);
        auto taper = [&](double d) {  // towards an end that continues as land
            double t = std::clamp(d / 13.0, 0.0, 1.0);
            t = t * t * (3 - 2 * t);
            return kCoastEnd + (depth - kCoastEnd) * t;
        };
        if (!(seaMask & s.startBit)) depth = taper(s.along);
        if (!(seaMask & s.endBit)) depth = std::min(depth, taper(T - s.along));
        f = SoftMin(f, s.dist - depth, 5.0);
    }
    const double cx[4] = {T, T, 0, 0}, cy[4] = {0, T, T, 0};
    for (int k = 0; k < 4; ++k)
        if (notchMask & (1 << k)) f = std::min(f, std::hypot(x - cx[k], y - cy[k]) - kCornerRadius);
    return f;
}

Sample CoastPixel(Ground g, double f, double x, double y) {
    // f in pixels: surf and shallows seaward, sand then ground landward
    if (f < -4.5) return {0, false};
    if (f < -1.2) {
        Rgb shallow = g == Ground::Jungle ? 0x3A94B0 : 0x3A74A2;
        return {Mix(Shade(kSea, 1.08), shallow, (f + 4.5) / 3.3), true};
    }
    if (f < 0.0) return {0xD6E6EE, true};
    if (f < 2.6) return {Mix(BeachColour(g), 0xB8A878, N42(x, y, 3, 1, 5) * 0.4), true};
    if (g == Ground::Jungle) return {f < 4.0 ? 0x2C6428 : kJungle, true};
    if (f < 4.0) return {Mix(BeachColour(g), GroundColour(g, x, y), (f - 2.6) / 1.4), true};
    return {GroundColour(g, x, y), true};
}

Img CoastTile(Ground g, int seaMask, int notchMask) {
    Shader sh = [=](double x, double y) { return CoastPixel(g, CoastField(seaMask, notchMask, x, y), x, y); };
    return g == Ground::Jungle ? ShadeImgJungle(T, T, 3, sh) : ShadeImg(T, T, 3, sh);
}

// A town on lowland: blocks of roofs between streets, the edges left as fields.
Img Town() {
    return ShadeImg(T, T, 3, [](double x, double y) {
        Rgb ground = GroundColour(Ground::Temperate, x, y);
        if (x < 5 || y < 5 || x > T - 5 || y > T - 5) return Sample{ground, true};
        bool street = std::fmod(x + 1, 12.0) < 2.2 || std::fmod(y + 3, 11.0) < 2.2;
        if (street) return Sample{0xA49C8C, true};
        int bx = int((x + 1) / 12), by = int((y + 3) / 11);
        double h = Hash01(unsigned(bx), unsigned(by), 7);
        if (h < 0.18) return Sample{Mix(ground, 0x3E6A30, 0.5), true};  // a park
        double lx = std::fmod(x + 1, 12.0), ly = std::fmod(y + 3, 11.0);
        Rgb roof = h < 0.55 ? 0xA2503A : h < 0.8 ? 0x8A4634 : 0x6E6A66;
        if (lx < 3.2 || ly < 3.2) roof = Shade(roof, 0.8);
        return Sample{roof, true};
    });
}

Img FullLand(Ground g) {
    Shader sh = [=](double x, double y) { return Sample{GroundColour(g, x, y), true}; };
    return g == Ground::Jungle ? ShadeImgJungle(T, T, 1, sh) : ShadeImg(T, T, 2, sh);
}

// A peak on temperate ground: the edges stay temperate so it sits among any
// temperate cells.
Img Peak(bool snow) {
    return ShadeImg(T, T, 3, [=](double x, double y) {
        double dx = (x - 21) / 19, dy = (y - 23) / 17;
        double r = std::sqrt(dx * dx + dy * dy);
        double ridge = N42(x, y, 7, 3, snow ? 91 : 92) - 0.5;
        double h = 1.0 - r + ridge * 0.45;
        if (h < 0.18) return Sample{GroundColour(Ground::Temperate, x, y), true};
        // light from the top left
        double gx = N42(x + 1, y, 7, 3, snow ? 91 : 92) - N42(x - 1, y, 7, 3, snow ? 91 : 92);
        double gy = N42(x, y + 1, 7, 3, snow ? 91 : 92) - N42(x, y - 1, 7, 3, snow ? 91 : 92);
        double light = 1.0 + (-(dx + dy) * 0.22 - (gx + gy) * 2.2);
        Rgb base;
        if (snow && h > 0.62)
            base = Mix(0xC8D2DC, 0xEEF2F6, std::clamp((h - 0.62) * 3, 0.0, 1.0));
        else if (h > 0.3)
            base = snow ? Mix(0x7C7468, 0x968E80, h) : Mix(0x8A7452, 0xA88E62, h);
        else
            base = Mix(GroundColour(Ground::Temperate, x, y), snow ? 0x6E6A5A : 0x7E6C48, (h - 0.18) / 0.12);
        return Sample{Shade(base, std::clamp(light, 0.7, 1.25)), true};
    });
}

Img Islet(int kind) {
    // 0 temperate islet, 1 rocks, 2 tropical cay
    Shader sh = [=](double x, double y) -> Sample {
        double dx = (x - 21) / 15, dy = (y - 21) / 12;
        double r = std::sqrt(dx * dx + dy * dy);
        double n = N42(x, y, 7, 3, 300u + unsigned(kind)) - 0.5;
        if (kind == 1) {
            // three rocks with surf rings
            double best = -1;
            const double rx[3] = {15, 27, 22}, ry[3] = {17, 20, 29}, rr[3] = {6, 5, 4};
            for (int k = 0; k < 3; ++k) {
                double d = std::hypot(x - rx[k], y - ry[k]) / rr[k];
                best = std::max(best, 1.0 - d + n * 0.5);
            }
            if (best < -0.25) return {0, false};
            if (best < 0) return {0xD2E2EC, true};
            double light = 1.0 + ((21 - x) + (21 - y)) * 0.012;
            return {Shade(Mix(0x6A665E, 0x8C867A, best), light), true};
        }
        double f = (1.0 - r) * 0.9 + n * 0.6;
        Ground g = kind == 2 ? Ground::Jungle : Ground::Temperate;
        if (kind == 2 && f > 0.2) {
            // a ring of sand around a small palm grove
            return f > 0.42 ? Sample{kJungle, true} : Sample{0xE2D6A6, true};
        }
        return CoastPixel(g, (f - 0.05) * 30.0, x, y);
    };
    return kind == 2 ? ShadeImgJungle(T, T, 3, sh) : ShadeImg(T, T, 3, sh);
}

// ---- sea textures ---------------------------------------------------------------

enum class Climate { Arctic, Cold, Temperate, Warm, Tropical };

Climate ClimateOf(int theatre) {
    switch (theatre) {
        // The theatres of the shipped battles: 1 North Atlantic, 2 Arctic, 3 Central
        // Pacific, 4 South Pacific, 5 Western Pacific, 6 Mediterranean, 7 Channel, 8 Malaya.
        case 2: return Climate::Arctic;
        case 1: case 17: return Climate::Cold;
        case 7: case 14: return Climate::Temperate;
        case 5: case 6: case 9: case 11: case 15: return Climate::Warm;
        default: return Climate::Tropical;  // 3, 4, 8, 10, 12, 13, 16
    }
}

struct SeaPal {
    Rgb crest, crestDark, foam, shoal, shoalLight;
};

SeaPal SeaPalOf(Climate c) {
    switch (c) {
        case Climate::Arctic: return {0x7A96B2, 0x3A5676, 0xE6EEF4, 0x4E7A92, 0x86A8B4};
        case Climate::Cold: return {0x6484A8, 0x2E4A6E, 0xDCE6EE, 0x3E7090, 0x6E9AAA};
        case Climate::Temperate: return {0x5A86B8, 0x284A78, 0xE2EAF2, 0x4A80A8, 0x7CA8C2};
        case Climate::Warm: return {0x5896CC, 0x22508A, 0xEAF2F8, 0x4C96BC, 0x86C2D4};
        case Climate::Tropical: return {0x52A8D0, 0x1E5A8C, 0xEEF6FA, 0x3CB0C4, 0x9AD8D4};
    }
    return {0x5A86B8, 0x284A78, 0xE2EAF2, 0x4A80A8, 0x7CA8C2};
}

// Short curved crest strokes scattered inside the cell (kept off the edges so
// single textures never show a cut).
void Swell(Canvas& c, const SeaPal& p, unsigned seed, int strokes, bool foam, double x0, double w) {
    for (int k = 0; k < strokes; ++k) {
        double cx = x0 + 6 + Hash01(seed, unsigned(k), 1) * (w - 12);
        double cy = 6 + Hash01(seed, unsigned(k), 2) * (T - 12);
        double len = 5 + Hash01(seed, unsigned(k), 3) * 6;
        double bend = 1.2 + Hash01(seed, unsigned(k), 4) * 1.5;
        std::vector<Pt> pts;
        const int n = 8;
        for (int i = 0; i <= n; ++i) {
            double t = double(i) / n - 0.5;
            pts.push_back({cx + t * len, cy - bend * (1 - 4 * t * t)});
        }
        for (int i = 0; i < n; ++i) {
            c.Line(pts[i].x, pts[i].y + 0.9, pts[i + 1].x, pts[i + 1].y + 0.9, 1.0, p.crestDark);
            c.Line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, 1.1, p.crest);
        }
        if (foam && k % 2 == 0) {
            c.Ellipse(cx, cy - bend + 0.3, len * 0.22, 0.9, p.foam);
            c.Circle(cx + len * 0.2, cy - bend * 0.6, 0.7, p.foam);
        }
    }
}

void Blob(Canvas& c, double cx, double cy, double rx, double ry, unsigned seed, Rgb col, double wobble = 0.3) {
    std::vector<Pt> pts;
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        double r = 1.0 + (Hash01(seed, unsigned(i)) - 0.5) * wobble * 2;
        pts.push_back({cx + std::cos(a) * rx * r, cy + std::sin(a) * ry * r});
    }
    // smooth the wobble a little
    std::vector<Pt> sm;
    for (int i = 0; i < n; ++i) {
        const Pt& a = pts[(i + n - 1) % n];
        const Pt& b = pts[i];
        const Pt& d = pts[(i + 1) % n];
        sm.push_back({(a.x + 2 * b.x + d.x) / 4, (a.y + 2 * b.y + d.y) / 4});
    }
    c.Poly(sm, col);
}

void IceFloe(Canvas& c, double cx, double cy, double rx, double ry, unsigned seed) {
    Blob(c, cx + 0.8, cy + 0.8, rx, ry, seed, 0x8AA4BC, 0.25);
    Blob(c, cx, cy, rx, ry, seed, 0xE2EAF0, 0.25);
    Blob(c, cx - rx * 0.15, cy - ry * 0.2, rx * 0.6, ry * 0.5, seed + 1, 0xF2F6FA, 0.2);
}

void Shoal(Canvas& c, const SeaPal& p, double cx, double cy, double rx, double ry, unsigned seed, bool sand) {
    Blob(c, cx, cy, rx, ry, seed, p.shoal, 0.22);
    Blob(c, cx, cy, rx * 0.7, ry * 0.66, seed + 5, p.shoalLight, 0.22);
    if (sand) Blob(c, cx, cy, rx * 0.36, ry * 0.3, seed + 9, 0xD8CC9C, 0.25);
}

void Reef(Canvas& c, const SeaPal& p, double cx, double cy, double rx, double ry, unsigned seed) {
    Shoal(c, p, cx, cy, rx, ry, seed, false);
    for (int k = 0; k < 14; ++k) {
        double a = Hash01(seed, unsigned(k), 1) * 2 * kPi, d = std::sqrt(Hash01(seed, unsigned(k), 2)) * 0.75;
        Rgb col = k % 3 == 0 ? 0xD49A82 : k % 3 == 1 ? 0xC8B27E : 0x6E9A86;
        c.Circle(cx + std::cos(a) * rx * d, cy + std::sin(a) * ry * d, 1.0 + Hash01(seed, unsigned(k), 3), col);
    }
    // breakers along the windward edge
    for (int k = 0; k < 8; ++k) {
        double a0 = kPi * (1.15 + 0.09 * k), a1 = a0 + 0.08;
        c.Line(cx + std::cos(a0) * rx * 1.02, cy + std::sin(a0) * ry * 1.05, cx + std::cos(a1) * rx * 1.02,
               cy + std::sin(a1) * ry * 1.05, 1.0, p.foam);
    }
}

void Rocks(Canvas& c, const SeaPal& p, unsigned seed) {
    for (int k = 0; k < 4; ++k) {
        double x = 12 + Hash01(seed, unsigned(k), 1) * 18, y = 12 + Hash01(seed, unsigned(k), 2) * 18;
        double r = 2.2 + Hash01(seed, unsigned(k), 3) * 2.5;
        Blob(c, x, y, r + 1.6, r * 0.8 + 1.4, seed + unsigned(k), p.foam, 0.3);
        Blob(c, x, y, r, r * 0.8, seed + 10u + unsigned(k), 0x5E5A54, 0.3);
        Blob(c, x - r * 0.3, y - r * 0.3, r * 0.5, r * 0.4, seed + 20u + unsigned(k), 0x8A847A, 0.3);
    }
}

void Wreck(Canvas& c, const SeaPal& p) {
    // a grounded freighter, awash, with the sea breaking over her
    c.Push();
    c.Translate(21, 22);
    c.Rotate(-28);
    std::vector<Pt> hull{{-15, -3.5}, {9, -4.5}, {15, 0}, {9, 4.5}, {-15, 3.5}};
    c.PolyGrown(hull, 1.4, p.foam);
    c.Poly(hull, 0x4E3A2C);
    c.Poly({{-15, -3.5}, {-6, -3.9}, {-8, 3.8}, {-15, 3.5}}, Shade(p.shoal, 0.9));  // stern under water
    c.Rect(-3, -2.6, 4, 2.6, 0x7A5A3E);
    c.Rect(-1.5, -1.6, 2.5, 1.6, 0x966E48);
    c.Circle(-4.5, 0, 1.5, 0x2A201A);
    c.Line(7, -3, 7, 3, 0.7, 0x2A201A);
    c.Line(-9, -2.4, -9, 2.4, 0.7, 0x2A201A);
    c.Pop();
}

// Lighter water over sand, seamless from cell to cell so shallows can cover an area.
void Shallows(Canvas& c, const SeaPal& p, double x0, unsigned seed) {
    c.Rect(x0, 0, x0 + T, T, Mix(kSea, p.shoal, 0.55));
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            double n = N42(x, y, 14, 3, seed);
            double ripple = std::sin((x + y * 0.35 + n * 14) * 0.9);
            if (ripple > 0.75) c.Rect(x0 + x, y, x0 + x + 1, y + 1, Mix(kSea, p.shoalLight, 0.55));
            else if (n > 0.62) c.Rect(x0 + x, y, x0 + x + 1, y + 1, Mix(kSea, p.shoal, 0.75));
        }
}

// Pack ice, seamless from cell to cell: floes with dark leads between them.
void PackIce(Canvas& c, double x0, unsigned seed) {
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            unsigned s = seed + unsigned(j * 3 + i);
            double cx = 7 + i * 14 + (Hash01(s, 1) - 0.5) * 5, cy = 7 + j * 14 + (Hash01(s, 2) - 0.5) * 5;
            double rx = 5 + Hash01(s, 3) * 2.5, ry = 4.5 + Hash01(s, 4) * 2.5;
            for (int oy = -1; oy <= 1; ++oy)
                for (int ox = -1; ox <= 1; ++ox) {
                    double X = cx + ox * T, Y = cy + oy * T;
                    if (X < -10 || Y < -10 || X > T + 10 || Y > T + 10) continue;
                    c.Push();
                    c.Translate(x0, 0);
                    IceFloe(c, X, Y, rx, ry, s);
                    c.Pop();
                }
        }
    // keep the floes inside this cell
    c.Erase(RectPts(x0 - 20, -20, x0, T + 20));
    c.Erase(RectPts(x0 + T, -20, x0 + T + 20, T + 20));
    c.Erase(RectPts(x0 - 20, -20, x0 + T + 20, 0));
    c.Erase(RectPts(x0 - 20, T, x0 + T + 20, T + 20));
}

void ClimateFeature(Canvas& c, Climate cl, const SeaPal& p, double x0, unsigned s) {
    switch (cl) {
        case Climate::Arctic:
            IceFloe(c, x0 + 15, 16, 9, 6, s);
            IceFloe(c, x0 + 28, 28, 6, 4, s + 3);
            break;
        case Climate::Cold:
            for (int k = 0; k < 5; ++k)
                IceFloe(c, x0 + 8 + Hash01(s, unsigned(k)) * 26, 8 + Hash01(s, unsigned(k), 1) * 26, 2.2, 1.6, s + unsigned(k));
            break;
        case Climate::Temperate:
            for (int k = 0; k < 4; ++k)
                Blob(c, x0 + 11 + Hash01(s, unsigned(k)) * 20, 11 + Hash01(s, unsigned(k), 1) * 20, 4, 2.5, s + unsigned(k),
                     k % 2 ? 0x3E5230 : 0x4E5E34, 0.4);
            break;
        case Climate::Warm:
            for (int k = 0; k < 12; ++k) {
                double x = x0 + 6 + Hash01(s, unsigned(k)) * 30, y = 6 + Hash01(s, unsigned(k), 1) * 30;
                c.Line(x, y, x + 2.5, y, 1.0, 0xF2F4E6);
            }
            break;
        case Climate::Tropical: Reef(c, p, x0 + 21, 21, 13, 9, s); break;
    }
}

// One sea texture z (1..34) into the cell at x0.
void SeaTexture(Canvas& c, int theatre, int z, double x0) {
    Climate cl = ClimateOf(theatre);
    SeaPal p = SeaPalOf(cl);
    unsigned s = unsigned(theatre) * 1000u + unsigned(z) * 17u;
    if (z == 1) Shallows(c, p, x0, 900u + unsigned(theatre));
    else if (z == 2 || (z >= 5 && z <= 8) || (z >= 21 && z <= 28)) Swell(c, p, s, 3 + int(Hash01(s, 5) * 3), false, x0, T);
    else if (z == 3 || (z >= 9 && z <= 12) || z >= 29) Swell(c, p, s, 4 + int(Hash01(s, 5) * 3), true, x0, T);
    else if (z == 4) PackIce(c, x0, 700u + unsigned(theatre));
    else if (z == 13 || z == 14) ClimateFeature(c, cl, p, x0, s);
    else if (z == 15 || z == 16) Shoal(c, p, x0 + 21, 21, 14, 10, s, cl == Climate::Tropical || cl == Climate::Warm);
    else if (z == 19) Rocks(c, p, s);
    else if (z == 20) {
        c.Push();
        c.Translate(x0, 0);
        Wreck(c, p);
        c.Pop();
    }
}

Img SeaTexturePair(int theatre, int pair) {
    Canvas c(2 * T, T, 4);
    int z = pair * 2 + 1;
    if (z == 17) {
        // one feature across both cells: 17 on the left, 18 to its right
        Climate cl = ClimateOf(theatre);
        SeaPal p = SeaPalOf(cl);
        unsigned seed = unsigned(theatre) * 1000u + 289u;
        switch (cl) {
            case Climate::Arctic: IceFloe(c, 42, 21, 30, 12, seed); break;
            case Climate::Tropical: Reef(c, p, 42, 21, 32, 11, seed); break;
            default: Shoal(c, p, 42, 21, 32, 11, seed, cl != Climate::Cold); break;
        }
        Swell(c, p, seed + 3, 2, true, 0, T);
        return c.Resolve();
    }
    // two single textures, each drawn on its own so nothing crosses between them
    Img out(2 * T, T);
    for (int k = 0; k < 2; ++k) {
        Canvas one(T, T, 4);
        SeaTexture(one, theatre, z + k, 0);
        Img img = one.Resolve();
        for (int y = 0; y < T; ++y)
            for (int x = 0; x < T; ++x) {
                out.rgb[std::size_t(y) * 2 * T + k * T + x] = img.rgb[std::size_t(y) * T + x];
                out.a[std::size_t(y) * 2 * T + k * T + x] = img.a[std::size_t(y) * T + x];
            }
    }
    return out;
}

// ---- symbols ----------------------------------------------------------------

void Anchor(Canvas& c, double cx, double cy, double s, Rgb col) {
    c.Line(cx, cy - 3.6 * s, cx, cy + 3.4 * s, 1.0 * s, col);
    c.Line(cx - 2.2 * s, cy - 2.0 * s, cx + 2.2 * s, cy - 2.0 * s, 0.9 * s, col);
    c.Circle(cx, cy - 4.2 * s, 0.9 * s, col);
    std::vector<Pt> arc;
    for (int k = 0; k <= 10; ++k) {
        double a = kPi * (0.1 + 0.8 * k / 10.0);
        arc.push_back({cx + std::cos(a) * 3.2 * s, cy + 0.4 * s + std::sin(a) * 3.0 * s});
    }
    for (int k = 0; k < 10; ++k) c.Line(arc[k].x, arc[k].y, arc[k + 1].x, arc[k + 1].y, 0.9 * s, col);
}

Img PortMarker(bool major, bool player) {
    Canvas c(T, T, 4);
    Rgb quay = 0x9C968A, quayDark = 0x2A2622, roof = 0xA0563A, roof2 = 0x6E6A64;
    Rgb side = player ? 0x1E3C9E : 0xC02A18;
    Rgb ring = major ? 0xF0D028 : 0xC4C4C4;
    double m = major ? 2 : 6;
    // Quay platform with a basin between two piers at the bottom.
    std::vector<Pt> plat{{m, m}, {T - m, m}, {T - m, T - m}, {T - m - 7, T - m}, {T - m - 7, T - m - 12},
                         {m + 14, T - m - 12}, {m + 14, T - m}, {m, T - m}};
    c.PolyGrown(plat, 0.9, quayDark);
    c.Poly(plat, quay);
    for (double y = m + 3; y < T - m; y += 4) c.Line(m + 1, y, T - m - 1, y, 0.4, Shade(quay, 0.9));
    // Warehouses and a crane.
    c.Rect(T - m - 14, m + 3, T - m - 3, m + 9, quayDark);
    c.Rect(T - m - 13.4, m + 3.6, T - m - 3.6, m + 8.4, roof);
    c.Line(T - m - 13.4, m + 6, T - m - 3.6, m + 6, 0.5, Shade(roof, 0.75));
    if (major) {
        c.Rect(T - m - 14, m + 11, T - m - 3, m + 16, quayDark);
        c.Rect(T - m - 13.4, m + 11.6, T - m - 3.6, m + 15.4, roof2);
        c.Line(m + 16, T - m - 14, m + 25, T - m - 20, 1.0, 0xD8A020);
        c.Line(m + 16, T - m - 14, m + 16, T - m - 11, 1.4, quayDark);
    }
    // A moored lighter in the basin.
    c.Ellipse(m + 19.5, T - m - 5, 1.8, 4.5, quayDark);
    c.Ellipse(m + 19.5, T - m - 5, 1.2, 3.8, 0x6A6258);
    // The owner's emblem: anchor on a disc in the side's colour.
    double ex = m + 8.5, ey = m + 9, er = major ? 8.0 : 6.5;
    c.Circle(ex, ey, er + 1.0, quayDark);
    c.Circle(ex, ey, er, ring);
    c.Circle(ex, ey, er - 1.6, side);
    Anchor(c, ex, ey + 0.4, major ? 1.15 : 0.95, 0xF4F0E4);
    // A flag pole with the side's pennant.
    double fx = T - m - 6, fy = T - m - 4;
    c.Line(fx, fy, fx, fy - 12, 0.8, quayDark);
    c.Poly({{fx, fy - 12}, {fx + 5.5, fy - 10}, {fx, fy - 8}}, side);
    return c.Resolve();
}

Img GridLine(bool vertical, bool horizontal) {
    Canvas c(T, T, 2);
    Rgb col = 0x7EA0CE, dark = 0x16305A;
    for (int k = 0; k < 6; ++k) {
        double a = k * 7.0 + 1.0, b = a + 4.5;
        if (vertical) {
            c.Rect(19.5, a, 22.5, b, dark);
            c.Rect(20, a + 0.5, 22, b - 0.5, col);
        }
        if (horizontal) {
            c.Rect(a, 19.5, b, 22.5, dark);
            c.Rect(a + 0.5, 20, b - 0.5, 22, col);
        }
    }
    if (vertical && horizontal) {
        c.Circle(21, 21, 3.2, dark);
        c.Circle(21, 21, 2.4, col);
    }
    return c.Resolve();
}

Img LastSeen(int kind) {
    Canvas c(T, T, 4);
    DrawSilhouette(c, kind, 21, 16, 1.0);
    Img img = c.Resolve();
    // A see-through ghost: a solid rim, every other pixel inside.
    Img out(T, T);
    auto on = [&](int x, int y) { return x >= 0 && y >= 0 && x < T && y < T && img.a[std::size_t(y) * T + x] >= 128; };
    for (int y = 0; y < T; ++y)
        for (int x = 0; x < T; ++x) {
            if (!on(x, y)) continue;
            bool rim = !on(x - 1, y) || !on(x + 1, y) || !on(x, y - 1) || !on(x, y + 1);
            if (rim || (x + y) % 2 == 0) {
                out.rgb[std::size_t(y) * T + x] = rim ? 0x0C1018 : 0x2A3444;
                out.a[std::size_t(y) * T + x] = 255;
            }
        }
    // a question-mark tick: small light dot in the middle so the mark reads as a guess
    return out;
}

}  // namespace

Rgb SeaColour() { return kSea; }

Sheet BuildBackgroundSheet() {
    Sheet s(7 * 43 - 1, T, kWhite);
    // tactical: not swept, swept, swept for submarines; then the strategic ones,
    // coarser so they survive the zoom.
    const Rgb none = kSea, swept = 0x285A94, sonar = 0x27628A;
    const Img tiles[7] = {SeaBackground(none, 0.10, 14, 1),  SeaBackground(swept, 0.10, 14, 2),
                          SeaBackground(sonar, 0.10, 14, 3), SeaBackground(sonar, 0.05, 21, 4),
                          SeaBackground(swept, 0.05, 21, 5), SeaBackground(none, 0.05, 21, 6),
                          SeaBackground(swept, 0.06, 21, 7)};
    for (int k = 0; k < 7; ++k) PutMasked(s, tiles[k], 43 * k, 0);
    return s;
}

Sheet BuildSymbolSheet() {
    Sheet s(12 * 43 - 1, T, kWhite);
    PutMasked(s, PortMarker(true, true), 0, 0);
    PutMasked(s, PortMarker(true, false), 43, 0);
    PutMasked(s, PortMarker(false, true), 86, 0);
    PutMasked(s, PortMarker(false, false), 129, 0);
    PutMasked(s, GridLine(true, false), 172, 0);
    PutMasked(s, GridLine(false, true), 215, 0);
    PutMasked(s, GridLine(true, true), 258, 0);
    for (int k = 0; k < 5; ++k) PutMasked(s, LastSeen(k), 43 * (7 + k), 0);
    return s;
}

Sheet BuildCornerSheet() {
    Sheet s(4 * 43 - 1, 4 * 43 - 1, kWhite);
    // Generic pieces: the part of a diagonal ship of the set's class that
    // reaches into the neighbour cell, in neutral colours.
    const int types[4] = {0, 63, 53, 73};
    for (int set = 1; set <= 3; ++set) {
        for (int corner = 1; corner <= 4; ++corner) {
            // corners 1 and 3 lie beside a ship running bottom-left to top-right
            // (heading 7), corners 2 and 4 beside one running top-left to bottom-right (heading 1)
            int heading = (corner == 1 || corner == 3) ? 7 : 1;
            Canvas c(2 * T, 2 * T, 4);
            DrawUnit(c, types[set], heading, Side::Neutral, T, T);
            Img whole = c.Resolve();
            int cx = 0, cy = 0;  // which quarter of the 2 x 2 block
            if (corner == 1) cx = 1, cy = 1;
            if (corner == 2) cx = 0, cy = 1;
            if (corner == 3) cx = 0, cy = 0;
            if (corner == 4) cx = 1, cy = 0;
            Img part(T, T);
            for (int y = 0; y < T; ++y)
                for (int x = 0; x < T; ++x) {
                    std::size_t src = std::size_t(cy * T + y) * (2 * T) + (cx * T + x);
                    part.rgb[std::size_t(y) * T + x] = whole.rgb[src];
                    part.a[std::size_t(y) * T + x] = whole.a[src];
                }
            PutMasked(s, part, 43 * (corner - 1), 43 * set);
        }
    }
    return s;
}

Sheet BuildLandSheet() {
    Sheet s(5 * 43 - 1, 10 * 43 - 1, kWhite);
    std::vector<Img> tiles;
    // 0..4 inland: lowland, hills, mountains, town, jungle
    tiles.push_back(FullLand(Ground::Temperate));
    tiles.push_back(Peak(false));
    tiles.push_back(Peak(true));
    tiles.push_back(Town());
    tiles.push_back(FullLand(Ground::Jungle));
    // 5: spare lowland
    tiles.push_back(FullLand(Ground::Temperate));
    // 6..20 coasts by the sides facing the sea, 21..24 notches NE, SE, SW, NW;
    // 25..43 the same with jungle ground (codes 19 higher)
    for (Ground g : {Ground::Temperate, Ground::Jungle}) {
        for (int m = 1; m <= 15; ++m) tiles.push_back(CoastTile(g, m, 0));
        for (int k = 0; k < 4; ++k) tiles.push_back(CoastTile(g, 0, 1 << k));
    }
    // 44..49 spare: arid ground, islets
    tiles.push_back(FullLand(Ground::Arid));
    tiles.push_back(CoastTile(Ground::Arid, 15, 0));
    tiles.push_back(Islet(0));
    tiles.push_back(Islet(1));
    tiles.push_back(Islet(2));
    tiles.push_back(FullLand(Ground::Temperate));
    for (std::size_t k = 0; k < tiles.size(); ++k)
        PutMasked(s, tiles[k], 43 * int(k % 5), 43 * int(k / 5), true);
    return s;
}

Sheet BuildHatchSheet() {
    Sheet s(3 * 43 - 1, T, kWhite);
    // 0 tactical; 1 and 2 coarser for the strategic zooms (30 and 21 pixels).
    const double spacing[3] = {6, 7, 8}, width[3] = {1.1, 2.1, 2.2};
    for (int k = 0; k < 3; ++k) {
        Canvas c(T, T, 4);
        for (double d = -T; d < 2 * T; d += spacing[k]) c.Line(d, T + 1, d + T + 2, -1, width[k], 0x26303E);
        PutMasked(s, c.Resolve(), 43 * k, 0);
    }
    return s;
}

Sheet BuildJungleSheet() {
    const int W = 6 * T;
    Canvas c(W, W, 2);
    c.Rect(0, 0, W, W, 0x1C3E1A);
    // Tree crowns on a jittered grid, drawn with wrap-around so the mosaic tiles.
    const int grid = 36;
    const double step = double(W) / grid;
    for (int layer = 0; layer < 2; ++layer)
        for (int j = 0; j < grid; ++j)
            for (int i = 0; i < grid; ++i) {
                unsigned s = unsigned(layer * 5000 + j * grid + i);
                double x = (i + Hash01(s, 1)) * step, y = (j + Hash01(s, 2)) * step;
                double r = step * (layer == 0 ? 0.75 : 0.5) * (0.7 + Hash01(s, 3) * 0.6);
                double tone = Hash01(s, 4);
                Rgb base = Mix(layer == 0 ? 0x24522A : 0x3A7434, layer == 0 ? 0x356A2C : 0x5A9440, tone);
                if (Hash01(s, 6) < 0.06) base = Mix(base, 0x7A8A3A, 0.5);  // a flowering crown
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox) {
                        double X = x + ox * W, Y = y + oy * W;
                        if (X < -r || Y < -r || X > W + r || Y > W + r) continue;
                        c.Ellipse(X + r * 0.18, Y + r * 0.22, r, r * 0.92, 0x14301A);
                        c.Ellipse(X, Y, r, r * 0.92, base);
                        c.Ellipse(X - r * 0.3, Y - r * 0.3, r * 0.45, r * 0.4, Shade(base, 1.15));
                    }
            }
    Img img = c.Resolve();
    Sheet s(W, W, 0x1C3E1A);
    PutBlended(s, img, 0, 0);
    return s;
}

Sheet BuildTextureSheet() {
    Sheet s(17 * 85 - 1, kTheatres * 43 - 1, kWhite);
    for (int t = 1; t <= kTheatres; ++t)
        for (int k = 0; k < 17; ++k) {
            Img pair = SeaTexturePair(t, k);
            // the two cells of a pair touch, so a feature can run across them
            PutMasked(s, pair, 85 * k, 43 * (t - 1));
        }
    return s;
}

Sheet BuildWorkTile() {
    Sheet s(T, T, kSea);
    return s;
}

}  // namespace tools::spr
