#pragma once
// A small vector rasteriser for authoring the sprite sheets: shapes are filled
// on a supersampled buffer, then averaged down; pictures keep their coverage so
// masked sheets can quantise the outline to clean, fully opaque pixels.
#include <cstdint>
#include <vector>

namespace tools::spr {

using Rgb = std::uint32_t;  // 0xRRGGBB

constexpr Rgb kWhite = 0xFFFFFF;     // the transparent key of masked lists
constexpr Rgb kNearWhite = 0xFEFEFE; // the visible stand-in for white in masked lists
constexpr Rgb kJungle = 0x008000;    // land pixels that show the jungle mosaic

inline int R(Rgb c) { return (c >> 16) & 255; }
inline int G(Rgb c) { return (c >> 8) & 255; }
inline int B(Rgb c) { return c & 255; }
Rgb MakeRgb(int r, int g, int b);
Rgb Mix(Rgb a, Rgb b, double t);  // t = 0 gives a
Rgb Shade(Rgb c, double f);       // f > 1 lightens, < 1 darkens

struct Pt {
    double x = 0, y = 0;
};

// A picture with coverage: colour and alpha per pixel.
struct Img {
    int w = 0, h = 0;
    std::vector<Rgb> rgb;
    std::vector<std::uint8_t> a;
    Img() = default;
    Img(int w_, int h_) : w(w_), h(h_), rgb(std::size_t(w_) * h_, 0), a(std::size_t(w_) * h_, 0) {}
};

// Affine transform of local shape coordinates into picture pixels.
struct Xform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
    Pt Apply(Pt p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

class Canvas {
public:
    Canvas(int w, int h, int supersample = 4);
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Transform stack (applied to every shape's points).
    void Push();
    void Pop();
    void Translate(double x, double y);
    void Rotate(double degrees);
    void Scale(double sx, double sy);

    // Shapes in local coordinates; opacity < 1 blends with what lies beneath.
    void Poly(const std::vector<Pt>& pts, Rgb c, double opacity = 1.0);
    void Rect(double x0, double y0, double x1, double y1, Rgb c, double opacity = 1.0);
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c, double opacity = 1.0);
    void Circle(double cx, double cy, double r, Rgb c, double opacity = 1.0) { Ellipse(cx, cy, r, r, c, opacity); }
    void Line(double x0, double y0, double x1, double y1, double width, Rgb c, double opacity = 1.0);
    // Outline of a closed polygon, as a band of the given width centred on the edges.
    void Outline(const std::vector<Pt>& pts, double width, Rgb c, double opacity = 1.0);
    // A polygon grown outwards by `grow` (the dark rim drawn under a hull).
    void PolyGrown(const std::vector<Pt>& pts, double grow, Rgb c, double opacity = 1.0);

    // Per-pixel painting in picture coordinates (noise textures).
    void SetPixel(int x, int y, Rgb c, double opacity = 1.0);
    // Erases coverage of every sample inside the polygon (local coordinates).
    void Erase(const std::vector<Pt>& pts);

    Img Resolve() const;

private:
    void FillDevice(const std::vector<Pt>& dev, Rgb c, double opacity, bool erase);
    int w_, h_, s_;
    std::vector<float> r_, g_, b_, a_;
    std::vector<Xform> stack_;
    Xform m_;
};

// Polygon helpers in local coordinates.
std::vector<Pt> EllipsePts(double cx, double cy, double rx, double ry, int n = 28);
std::vector<Pt> RectPts(double x0, double y0, double x1, double y1);
// A hull outline symmetric about the x axis: half-widths at stations along x.
std::vector<Pt> HullPts(const std::vector<Pt>& halfProfile);

// Tileable value noise in [0, 1) with the given period (in pixels) and cell size.
double TileNoise(double x, double y, int period, int cell, unsigned seed);
// Fractal sum of tileable noise (octaves halve the cell size).
double TileFractal(double x, double y, int period, int cell, int octaves, unsigned seed);
// A deterministic hash in [0, 1).
double Hash01(unsigned a, unsigned b = 0, unsigned c = 0);

// A plain RGB sheet being assembled.
struct Sheet {
    int w = 0, h = 0;
    std::vector<Rgb> px;
    Sheet() = default;
    Sheet(int w_, int h_, Rgb fill) : w(w_), h(h_), px(std::size_t(w_) * h_, fill) {}
    Rgb& At(int x, int y) { return px[std::size_t(y) * w + x]; }
    Rgb At(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

// Copies a picture into a sheet at (x, y). Masked: pixels with at least half
// coverage become fully opaque, the rest stay as the sheet holds them (white);
// pure white and, unless allowed, the jungle key are nudged off their values.
// Unmasked: coverage blends over the sheet's pixel.
void PutMasked(Sheet& s, const Img& img, int x, int y, bool allowJungle = false);
void PutBlended(Sheet& s, const Img& img, int x, int y);
// Copies a rectangle of one sheet into another.
void CopyRect(const Sheet& src, int sx, int sy, int w, int h, Sheet& dst, int dx, int dy);

}  // namespace tools::spr
