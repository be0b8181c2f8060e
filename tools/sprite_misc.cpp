/*
 * Draws small pictures in code and packs them into sheets at fixed cell positions. Flags, hit
 * badges and explosion frames are painted on a Canvas in fractional coordinates, resolved to an
 * Img and then pasted; class badges and the brush are written straight into sheet pixels. On a
 * Canvas later shapes cover earlier ones, so the order of the drawing calls is part of each
 * picture. Cells are one pixel wider than their picture, and the "- 1" in the sheet sizes drops
 * the gap after the last one. Code that cuts the pictures out again depends on these steps.
 */
#include "tools/sprite_misc.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tools::spr {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A 5 x 7 pixel font for the two-letter class codes.
const std::map<char, const char*>& Glyphs() {
    // Each string holds 35 characters, seven rows of five from the top down; '#' is a set pixel. A
    // new glyph must keep that length, because the drawing code indexes it without a check.
    static const std::map<char, const char*> g{
        {'A', ".###.#...##...#######...##...##...#"}, {'B', "####.#...#####.#...##...##...#####."},
        {'C', ".#####....#....#....#....#.....####"}, {'D', "####.#...##...##...##...##...#####."},
        {'E', "######....####.#....#....#....#####"}, {'F', "######....####.#....#....#....#...."},
        {'H', "#...##...#######...##...##...##...#"}, {'L', "#....#....#....#....#....#....#####"},
        {'N', "#...###..##.#.##..###...##...##...#"}, {'O', ".###.#...##...##...##...##...#.###."},
        {'P', "####.#...##...#####.#....#....#...."}, {'R', "####.#...##...#####.#.#..#..#.#...#"},
        {'S', ".#####....#.....###.....#....#####."}, {'T', "#####..#....#....#....#....#....#.."},
        {'U', "#...##...##...##...##...##...#.###."}, {'V', "#...##...##...##...##...#.#.#...#.."},
        {'X', "#...##...#.#.#...#...#.#.#...##...#"}};
    return g;
}

// Draws each letter twice: first its shadow, one pixel right and down, then its face. In a single
// pass the shadow of one pixel would overwrite face pixels already set. Only the right and bottom
// edges are tested, so x and y must not be negative.
void DrawText5x7(Sheet& s, int x, int y, const std::string& text, Rgb col, Rgb shadow) {
    for (std::size_t k = 0; k < text.size(); ++k) {
        auto it = Glyphs().find(text[k]);
        // A character without a glyph leaves a blank cell; the letters after it keep their places.
        if (it == Glyphs().end()) continue;
        const char* g = it->second;
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 5; ++i) {
                if (g[j * 5 + i] != '#') continue;
                // Letters step by 6: five columns and one gap. The shadow of the fifth column
                // falls in that gap and never touches the next letter.
                int X = x + int(k) * 6 + i, Y = y + j;
                if (X + 1 < s.w && Y + 1 < s.h && shadow != col) s.At(X + 1, Y + 1) = shadow;
            }
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 5; ++i) {
                if (g[j * 5 + i] != '#') continue;
                int X = x + int(k) * 6 + i, Y = y + j;
                if (X < s.w && Y < s.h) s.At(X, Y) = col;
            }
    }
}

std::vector<Pt> Star(double cx, double cy, double r) {
    std::vector<Pt> v;
    for (int k = 0; k < 10; ++k) {
        // Ten points, 36 degrees apart, starting at -90 degrees, which is straight up as y grows
        // downward. Odd points lie at 0.42 of the radius and form the notches.
        double a = -kPi / 2 + k * kPi / 5, rr = k % 2 ? r * 0.42 : r;
        v.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return v;
}

// A cross pattee (the iron cross) centred at (cx, cy).
void CrossPattee(Canvas& c, double cx, double cy, double r, Rgb col, Rgb rim) {
    // The rim pass draws all four arms 0.8 larger before the colour pass starts. Arm by arm, the
    // rim of one would cover the middle of the arm before it.
    for (int pass = 0; pass < 2; ++pass) {
        double g = pass == 0 ? 0.8 : 0.0;
        Rgb cc = pass == 0 ? rim : col;
        for (int k = 0; k < 4; ++k) {
            // Push and Pop undo the move and the turn; otherwise each arm would start from the
            // position of the last one.
            c.Push();
            c.Translate(cx, cy);
            c.Rotate(90.0 * k);
            // One arm, widening outward: with r = 3.4 its half-width grows from 0.595 at the
            // centre to 1.7 at the tip.
            c.Poly({{-0.5 * r * 0.35 - g, 0}, {-r * 0.5 - g, -r - g}, {r * 0.5 + g, -r - g}, {0.5 * r * 0.35 + g, 0}}, cc);
            c.Pop();
        }
    }
}

Img FlagUS() {
    Canvas c(52, 33, 4);
    // Stripes are 33 / 13, about 2.54, high. Even k is red, so the first and the last stripe are
    // both red.
    for (int k = 0; k < 13; ++k) c.Rect(0, k * 33.0 / 13, 52, (k + 1) * 33.0 / 13, k % 2 ? 0xF6F6F4 : 0xB22234);
    // Seven stripes high, about 17.8, so the canton ends exactly on a stripe edge.
    double cw = 22, ch = 7 * 33.0 / 13;
    c.Rect(0, 0, cw, ch, 0x3C3B6E);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < (j % 2 ? 5 : 6); ++i) {
            // Rows alternate between six and five stars, 28 in all. The short rows move right by
            // 1.8, half the spacing, to sit between their neighbours.
            double x = 2.0 + i * 3.6 + (j % 2 ? 1.8 : 0), y = 1.8 + j * 3.15;
            c.Poly(Star(x, y, 1.25), 0xF6F6F4);
        }
    return c.Resolve();
}

Img FlagGermany() {
    // War ensign after the imperial pattern: a black cross on white, with a
    // black-white-red canton bearing a small iron cross.
    Canvas c(52, 33, 4);
    c.Rect(0, 0, 52, 33, 0xF4F4F2);
    double vx = 19.5;
    c.Rect(vx - 2.6, 0, vx + 2.6, 33, 0x141414);
    c.Rect(0, 16.5 - 2.6, 52, 16.5 + 2.6, 0x141414);
    c.Circle(vx, 16.5, 5.6, 0x141414);
    // The smaller light disc leaves a dark ring 5.6 - 4.2 = 1.4 wide and clears the crossing bars
    // from the centre.
    c.Circle(vx, 16.5, 4.2, 0xF4F4F2);
    CrossPattee(c, vx, 16.5, 3.4, 0x141414, 0xF4F4F2);
    // canton
    double cw = 14.5, ch = 11.0;
    // Painted after the large cross, so that the canton covers whatever lies beneath it.
    c.Rect(0, 0, cw, ch / 3, 0x141414);
    c.Rect(0, ch / 3, cw, 2 * ch / 3, 0xF4F4F2);
    c.Rect(0, 2 * ch / 3, cw, ch, 0xD01E1E);
    c.Rect(cw, 0, cw + 0.8, ch, 0x141414);
    c.Rect(0, ch, cw + 0.8, ch + 0.8, 0x141414);
    CrossPattee(c, cw / 2, ch / 2, 3.4, 0x141414, 0xF4F4F2);
    return c.Resolve();
}

Img FlagGB() {
    // White ensign: St George's cross with the union flag in the canton.
    Canvas c(52, 33, 4);
    c.Rect(0, 0, 52, 33, 0xF6F6F4);
    c.Rect(26 - 2.6, 0, 26 + 2.6, 33, 0xC8102E);
    c.Rect(0, 16.5 - 2.6, 52, 16.5 + 2.6, 0xC8102E);
    // The canton stops where the red cross begins, at 23.4 by 13.9.
    double w = 26 - 2.6, h = 16.5 - 2.6;
    c.Push();
    c.Rect(0, 0, w, h, 0x012169);
    // White goes down before red in both layers. The diagonals keep a white edge of (3.4 - 1.2) /
    // 2 = 1.1, and the upright cross then covers them in the middle.
    c.Line(0, 0, w, h, 3.4, 0xF6F6F4);
    c.Line(w, 0, 0, h, 3.4, 0xF6F6F4);
    c.Line(0, 0, w, h, 1.2, 0xC8102E);
    c.Line(w, 0, 0, h, 1.2, 0xC8102E);
    c.Rect(w / 2 - 2.4, 0, w / 2 + 2.4, h, 0xF6F6F4);
    c.Rect(0, h / 2 - 2.2, w, h / 2 + 2.2, 0xF6F6F4);
    c.Rect(w / 2 - 1.4, 0, w / 2 + 1.4, h, 0xC8102E);
    c.Rect(0, h / 2 - 1.3, w, h / 2 + 1.3, 0xC8102E);
    c.Pop();
    return c.Resolve();
}

Img FlagJapan() {
    // Naval ensign: a red disc toward the hoist with sixteen rays.
    Canvas c(52, 33, 4);
    c.Rect(0, 0, 52, 33, 0xF6F6F4);
    double cx = 23, cy = 16.5;
    // Stepping by two draws eight red wedges of 22.5 degrees with equal white gaps between. The
    // first runs from -11.25 to 11.25 degrees.
    for (int k = 0; k < 16; k += 2) {
        double a0 = (k - 0.5) * kPi / 8, a1 = (k + 0.5) * kPi / 8;
        // A length of 60 reaches past the farthest corner, about 33 away, so the rays end at the
        // flag's edge.
        c.Poly({{cx, cy}, {cx + std::cos(a0) * 60, cy + std::sin(a0) * 60}, {cx + std::cos(a1) * 60, cy + std::sin(a1) * 60}},
               0xBC002D);
    }
    c.Circle(cx, cy, 8.5, 0xBC002D);
    return c.Resolve();
}

// kind picks both the ground colour and the picture, and must be 0 to 3 because it indexes bg
// directly.
Img HitBadge(int kind) {
    Canvas c(17, 17, 4);
    const Rgb bg[4] = {0x3C6EA8, 0xB8601C, 0x1E7A78, 0x6A5A3C};
    c.Rect(0, 0, 17, 17, 0x101010);
    // Three overlapping squares make the bevel: the 1.25 shade stays visible along the top and
    // left, the 0.7 shade along the right and bottom.
    c.Rect(1, 1, 16, 16, Shade(bg[kind], 1.25));
    c.Rect(2, 2, 16, 16, Shade(bg[kind], 0.7));
    c.Rect(2, 2, 15, 15, bg[kind]);
    Rgb fg = 0xF4F0E0, dk = 0x141414;
    switch (kind) {
        case 0: {  // air attack: a diving plane
            c.Push();
            // The plane is drawn lying along the x axis around (0, 0); moving the origin to the
            // badge centre first makes it turn about its own middle. The shell and torpedo work
            // the same way.
            c.Translate(8.5, 8.5);
            c.Rotate(45);
            c.Line(-5, 0, 5.5, 0, 2.0, fg);
            c.Poly({{1.5, -6}, {2.8, -6}, {1.8, 6}, {0.5, 6}}, fg);
            c.Line(-4.6, -2.6, -4.6, 2.6, 1.2, fg);
            c.Pop();
            break;
        }
        case 1: {  // artillery: a shell
            c.Push();
            c.Translate(8.5, 8.5);
            c.Rotate(-45);
            c.Poly({{-5, -2.2}, {2, -2.2}, {5.5, 0}, {2, 2.2}, {-5, 2.2}}, fg);
            c.Rect(-4, -2.4, -2.8, 2.4, 0xC89A3A);
            c.Pop();
            break;
        }
        case 2: {  // torpedo with its track
            c.Line(2.5, 12, 6.5, 12, 0.8, 0xA8D8E0);
            c.Line(3.5, 14, 8, 14, 0.8, 0xA8D8E0);
            c.Push();
            c.Translate(9.5, 7.5);
            c.Rotate(-30);
            c.Ellipse(0, 0, 5.5, 1.6, fg);
            c.Line(-5.5, -2.2, -5.5, 2.2, 0.9, fg);
            c.Circle(4.8, 0, 0.8, 0xC8302A);
            c.Pop();
            break;
        }
        case 3: {  // port artillery: a fort tower
            c.Rect(4, 7, 13, 14, fg);
            // Battlements at 4, 7.5 and 11, each 2 wide, so the last ends at 13, flush with the
            // tower.
            for (int k = 0; k < 3; ++k) c.Rect(4 + k * 3.5, 5, 6 + k * 3.5, 7, fg);
            c.Rect(7.5, 10, 9.5, 14, dk);
            c.Line(10, 8.5, 15, 6, 1.2, dk);
            break;
        }
    }
    return c.Resolve();
}

// Irregular fire-ball blob.
void Burst(Canvas& c, double cx, double cy, double r, unsigned seed, Rgb col, double spike = 0.35) {
    std::vector<Pt> pts;
    const int n = 22;
    for (int k = 0; k < n; ++k) {
        double a = 2 * kPi * k / n;
        // Varies each point's radius around r: for hashes from 0 to 1, r = 12 and spike = 0.5 give
        // 9 to 15. The same seed repeats the same outline, so the sheet can be rebuilt unchanged.
        double rr = r * (1 - spike / 2 + spike * Hash01(seed, unsigned(k)));
        pts.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    c.Poly(pts, col);
}

// frame runs from 0 to 11: three events of four frames each, and each branch subtracts its first
// frame to index its size table.
Img Explosion(int frame) {
    Canvas c(42, 42, 4);
    // Seeds of neighbouring frames are 31 apart, so the s to s + 3 used for the layers never meet
    // those of another frame.
    unsigned s = 500u + unsigned(frame) * 31u;
    if (frame < 4) {
        // a shell hit: flash grows, then burns down into smoke
        const double r[4] = {6, 10, 12, 11};
        double rr = r[frame];
        // Smoke goes first, behind the fire. It is 2 larger and sits 2 higher, so it shows mainly
        // above the flames.
        if (frame >= 2) Burst(c, 21, 19, rr + 2, s + 1, frame == 3 ? 0x4A4440 : 0x5E5650, 0.5);
        Burst(c, 21, 21, rr, s, frame == 3 ? 0xB8381A : 0xE8501C, 0.55);
        Burst(c, 21, 21, rr * 0.7, s + 2, 0xFF9C2A, 0.45);
        if (frame < 3) Burst(c, 21, 21, rr * 0.4, s + 3, 0xFFF2B0, 0.4);
        // Sparks start with the second frame, outside the nominal fire radius: in frame 1 at 10 +
        // 2 + 1.5 = 13.5 from the centre.
        for (int k = 0; k < 6 && frame >= 1; ++k) {
            double a = Hash01(s, unsigned(k), 9) * 2 * kPi, d = rr + 2 + frame * 1.5;
            c.Circle(21 + std::cos(a) * d, 21 + std::sin(a) * d, 0.9, 0xFFC040);
        }
    } else if (frame < 8) {
        // a magazine going up: a big fireball, debris, a smoke column
        const double r[4] = {11, 16, 19, 18};
        double rr = r[frame - 4];
        Burst(c, 21, 20, rr + 1.5, s + 1, 0x3E3834, 0.45);
        Burst(c, 21, 21, rr, s, frame == 7 ? 0xA0301A : 0xE04418, 0.5);
        Burst(c, 21, 21, rr * 0.72, s + 2, 0xFF8C20, 0.45);
        Burst(c, 21, 21, rr * 0.45, s + 3, frame == 7 ? 0xFFB040 : 0xFFEEA0, 0.4);
        for (int k = 0; k < 9; ++k) {
            // Debris ends at 0.9 to 1.15 times the fireball radius, and each streak begins at 0.6
            // of that distance. In frame 4 the ends lie between 9.9 and 12.65.
            double a = Hash01(s, unsigned(k), 9) * 2 * kPi, d = rr * (0.9 + Hash01(s, unsigned(k), 8) * 0.25);
            c.Line(21 + std::cos(a) * d * 0.6, 21 + std::sin(a) * d * 0.6, 21 + std::cos(a) * d, 21 + std::sin(a) * d, 1.2,
                   0x241C18);
        }
    } else {
        // a near miss: a water column rising and falling
        const double h[4] = {8, 15, 17, 12};
        double hh = h[frame - 8];
        Rgb foam = 0xE8F0F6, sh = 0x9CB8CE;
        // The foam at the foot widens by 1.5 a frame even while the column falls: 7 in frame 8,
        // 11.5 in frame 11.
        Burst(c, 21, 24, 7 + (frame - 8) * 1.5, s, sh, 0.3);
        Burst(c, 21, 24, 5 + (frame - 8) * 1.5, s + 1, foam, 0.3);
        c.Poly({{17, 24}, {19, 24 - hh}, {23, 24 - hh - 1}, {25, 24}}, foam);
        c.Ellipse(21, 24 - hh, 4, 2.6, foam);
        c.Ellipse(19.5, 24 - hh * 0.6, 1.2, 3, sh);
    }
    return c.Resolve();
}

}  // namespace

Sheet BuildBadgeSheet(BadgeKind kind, const std::string (&codes)[45]) {
    Sheet s(3 * 15 - 1, 15 * 11 - 1, 0xC0C0C0);
    Rgb bg = 0x1C2E78, hi = 0x5A6EB8, lo = 0x0C143A, fg = 0xFFF2A0, sh = 0x000818;
    if (kind == BadgeKind::Acted) bg = 0x6A6E76, hi = 0x9A9EA6, lo = 0x3A3C42, fg = 0xD4D6DA, sh = 0x303236;
    if (kind == BadgeKind::Computer) bg = 0x9A2416, hi = 0xD05A46, lo = 0x4A0C06, fg = 0xFFF4EC, sh = 0x300804;
    for (int i = 0; i < 45; ++i) {
        // Badges fill the sheet row by row: number 44 lands at x = 30, y = 154 and ends exactly at
        // the 44 x 164 sheet's corner.
        int x = 15 * (i % 3), y = 11 * (i / 3);
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 14; ++k) {
                Rgb c = bg;
                if (j == 0 || k == 0) c = hi;
                // Set after the light edge, so the dark edge wins in the top right and bottom left
                // corners.
                if (j == 9 || k == 13) c = lo;
                s.At(x + k, y + j) = c;
            }
        std::string code = codes[i];
        if (code.size() > 2) code.resize(2);
        // Width without the gap after the last letter: two letters take 11 and start 1 pixel in,
        // one letter takes 5 and starts 4 in. Letters and shadow then stay inside the bevel. An
        // empty code draws nothing.
        int tw = int(code.size()) * 6 - 1;
        DrawText5x7(s, x + (14 - tw) / 2, y + 1, code, fg, sh);
    }
    return s;
}

Sheet BuildFlagSheet() {
    Sheet s(4 * 53 - 1, 33, 0x808080);
    const Img flags[4] = {FlagUS(), FlagGermany(), FlagGB(), FlagJapan()};
    for (int k = 0; k < 4; ++k) {
        Img f = flags[k];
        // a thin dark edge so the white flags stand out on light panels
        for (int y = 0; y < 33; ++y)
            for (int x = 0; x < 52; ++x)
                if (x == 0 || y == 0 || x == 51 || y == 32) {
                    // The edge is mixed into the flag's own colours rather than painted over them,
                    // and full alpha keeps the sheet's grey from showing through it.
                    f.rgb[std::size_t(y) * 52 + x] = Mix(f.rgb[std::size_t(y) * 52 + x], 0x202020, 0.55);
                    f.a[std::size_t(y) * 52 + x] = 255;
                }
        PutBlended(s, f, 53 * k, 0);
    }
    return s;
}

Sheet BuildHitBadgeSheet() {
    Sheet s(4 * 18 - 1, 17, 0x808080);
    for (int k = 0; k < 4; ++k) PutBlended(s, HitBadge(k), 18 * k, 0);
    return s;
}

Sheet BuildExplosionSheet() {
    Sheet s(4 * 43 - 1, 3 * 43 - 1, kWhite);
    // Four frames to a row give each kind of explosion a row of its own: frame 7 goes to x = 129,
    // y = 43.
    for (int f = 0; f < 12; ++f) PutMasked(s, Explosion(f), 43 * (f % 4), 43 * (f / 4));
    return s;
}

Sheet BuildBrush() {
    Sheet s(7, 7, 0xC87818);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if ((x + y) % 3 == 0) s.At(x, y) = 0xF0C040;
    return s;
}

}  // namespace tools::spr
