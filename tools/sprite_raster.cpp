/*
 * Fills polygons into a grid of s_ by s_ samples per pixel and moves the finished pictures onto
 * colour sheets. Shape methods build points in local coordinates, Poly maps them through the
 * current transform m_, and FillDevice paints the r_, g_, b_ and a_ planes. Colours there are not
 * multiplied by alpha, so blending and Resolve both weight them by a_. A transform affects just
 * the shapes drawn after it, and later shapes cover earlier ones, so call order matters. Resolve
 * yields an Img for PutMasked or PutBlended; the hash and noise functions need no canvas.
 */
#include "tools/sprite_raster.h"

#include <algorithm>
#include <cmath>

namespace tools::spr {

namespace {
constexpr double kPi = 3.14159265358979323846;
int Clamp255(double v) { return std::clamp(int(std::lround(v)), 0, 255); }
}  // namespace

Rgb MakeRgb(int r, int g, int b) {
    return Rgb(std::clamp(r, 0, 255)) << 16 | Rgb(std::clamp(g, 0, 255)) << 8 | Rgb(std::clamp(b, 0, 255));
}

Rgb Mix(Rgb a, Rgb b, double t) {
    return MakeRgb(Clamp255(R(a) + (R(b) - R(a)) * t), Clamp255(G(a) + (G(b) - G(a)) * t),
                   Clamp255(B(a) + (B(b) - B(a)) * t));
}

Rgb Shade(Rgb c, double f) {
    // The excess over 1 is the share of white: 1.25 moves a quarter of the way, and 2 or more
    // gives pure white.
    if (f >= 1.0) return Mix(c, 0xFFFFFF, std::min(1.0, f - 1.0));
    return MakeRgb(Clamp255(R(c) * f), Clamp255(G(c) * f), Clamp255(B(c) * f));
}

// The other planes take their size from r_, so r_ must stay declared before them in the class.
Canvas::Canvas(int w, int h, int supersample)
    : w_(w), h_(h), s_(supersample),
      r_(std::size_t(w) * h * supersample * supersample, 0.f), g_(r_.size(), 0.f), b_(r_.size(), 0.f),
      a_(r_.size(), 0.f) {}

void Canvas::Push() { stack_.push_back(m_); }
void Canvas::Pop() {
    // An unmatched Pop leaves the current transform as it is.
    if (!stack_.empty()) {
        m_ = stack_.back();
        stack_.pop_back();
    }
}
// The offset runs along the current local axes: after Scale(2, 2), Translate(3, 0) moves later
// shapes by 6 pixels.
void Canvas::Translate(double x, double y) {
    m_.tx += m_.a * x + m_.c * y;
    m_.ty += m_.b * x + m_.d * y;
}
void Canvas::Rotate(double degrees) {
    double t = degrees * kPi / 180.0, cs = std::cos(t), sn = std::sin(t);
    // Each new column mixes both old ones, so the result is built in a copy. With y pointing down,
    // a positive angle turns shapes clockwise.
    Xform n = m_;
    n.a = m_.a * cs + m_.c * sn;
    n.b = m_.b * cs + m_.d * sn;
    n.c = -m_.a * sn + m_.c * cs;
    n.d = -m_.b * sn + m_.d * cs;
    m_ = n;
}
void Canvas::Scale(double sx, double sy) {
    m_.a *= sx;
    m_.b *= sx;
    m_.c *= sy;
    m_.d *= sy;
}

// Scanline fill with the non-zero winding rule: each sample row collects its edge crossings, sorts
// them by x and paints the spans where the running sum is not zero. Points are in picture pixels,
// and either vertex order works.
void Canvas::FillDevice(const std::vector<Pt>& dev, Rgb c, double opacity, bool erase) {
    if (dev.size() < 3) return;
    const int sw = w_ * s_, sh = h_ * s_;
    double miny = 1e9, maxy = -1e9;
    for (const Pt& p : dev) {
        miny = std::min(miny, p.y);
        maxy = std::max(maxy, p.y);
    }
    int j0 = std::max(0, int(std::floor(miny * s_ - 0.5)));
    int j1 = std::min(sh - 1, int(std::ceil(maxy * s_ + 0.5)));
    const float cr = float(R(c)), cg = float(G(c)), cb = float(B(c));
    const float op = float(std::clamp(opacity, 0.0, 1.0));
    std::vector<std::pair<double, int>> xs;
    for (int j = j0; j <= j1; ++j) {
        double y = (j + 0.5) / s_;
        xs.clear();
        for (std::size_t k = 0; k < dev.size(); ++k) {
            const Pt& p = dev[k];
            const Pt& q = dev[(k + 1) % dev.size()];
            // The half-open test counts a vertex shared by two edges once where the outline passes
            // through the row. Horizontal edges never match, so the division below cannot be by
            // zero.
            if ((p.y <= y && q.y > y) || (q.y <= y && p.y > y)) {
                double x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
                xs.push_back({x, q.y > p.y ? 1 : -1});
            }
        }
        if (xs.size() < 2) continue;
        std::sort(xs.begin(), xs.end());
        int wind = 0;
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            wind += xs[k].second;
            if (wind == 0) continue;
            // A sample is painted when its centre is at or right of the left crossing and strictly
            // left of the right one, so abutting shapes do not both paint it. With s_ = 4, a span
            // from 1.0 to 2.0 gives samples 4 to 7.
            int i0 = std::max(0, int(std::ceil(xs[k].first * s_ - 0.5)));
            int i1 = std::min(sw - 1, int(std::ceil(xs[k + 1].first * s_ - 0.5)) - 1);
            std::size_t row = std::size_t(j) * sw;
            for (int i = i0; i <= i1; ++i) {
                std::size_t o = row + i;
                if (erase) {
                    // The old colour can stay, because zero alpha gives it no weight in later
                    // blending or in Resolve.
                    a_[o] = 0.f;
                    continue;
                }
                float a = a_[o];
                float na = op + a * (1.f - op);
                // Zero opacity over an empty sample would divide by zero below.
                if (na <= 0.f) continue;
                // Weights are shares of the combined alpha: opacity 0.5 over alpha 0.5 gives na =
                // 0.75, one third old colour and two thirds new.
                float wOld = a * (1.f - op) / na, wNew = op / na;
                r_[o] = r_[o] * wOld + cr * wNew;
                g_[o] = g_[o] * wOld + cg * wNew;
                b_[o] = b_[o] * wOld + cb * wNew;
                a_[o] = na;
            }
        }
    }
}

void Canvas::Poly(const std::vector<Pt>& pts, Rgb c, double opacity) {
    std::vector<Pt> dev;
    dev.reserve(pts.size());
    for (const Pt& p : pts) dev.push_back(m_.Apply(p));
    FillDevice(dev, c, opacity, false);
}

void Canvas::Erase(const std::vector<Pt>& pts) {
    std::vector<Pt> dev;
    for (const Pt& p : pts) dev.push_back(m_.Apply(p));
    FillDevice(dev, 0, 1.0, true);
}

void Canvas::Rect(double x0, double y0, double x1, double y1, Rgb c, double opacity) {
    Poly(RectPts(x0, y0, x1, y1), c, opacity);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Rgb c, double opacity) {
    // Six segments per unit of the larger radius, from 12 to 64: radius 5 gives 30. The radius is
    // local, so Scale does not change the count.
    int n = std::clamp(int(std::max(rx, ry) * 6), 12, 64);
    Poly(EllipsePts(cx, cy, rx, ry, n), c, opacity);
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, Rgb c, double opacity) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    if (len < 1e-9) return;
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Poly({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, opacity);
}

void Canvas::Outline(const std::vector<Pt>& pts, double width, Rgb c, double opacity) {
    // Even-odd band: outer ring minus inner ring, drawn as one polygon per edge
    // would overlap at joints; grow/shrink the polygon instead.
    std::vector<Pt> outer, inner;
    std::size_t n = pts.size();
    if (n < 3) return;
    double area = 0;
    for (std::size_t k = 0; k < n; ++k) area += pts[k].x * pts[(k + 1) % n].y - pts[(k + 1) % n].x * pts[k].y;
    // The sign of the shoelace sum makes the normals independent of the vertex order.
    double sgn = area > 0 ? 1 : -1;
    for (std::size_t k = 0; k < n; ++k) {
        const Pt& p0 = pts[(k + n - 1) % n];
        const Pt& p1 = pts[k];
        const Pt& p2 = pts[(k + 1) % n];
        double ax = p1.x - p0.x, ay = p1.y - p0.y, bx = p2.x - p1.x, by = p2.y - p1.y;
        double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la < 1e-9) la = 1e-9;
        if (lb < 1e-9) lb = 1e-9;
        // outward normals (for positive area in y-down coordinates, outward is (ay, -ax) * -sgn)
        double n1x = ay / la * sgn, n1y = -ax / la * sgn, n2x = by / lb * sgn, n2y = -bx / lb * sgn;
        double mx = n1x + n2x, my = n1y + n2y, ml = std::hypot(mx, my);
        // Where the outline doubles straight back, the two normals cancel, so the first edge's
        // normal is used instead.
        if (ml < 1e-6) {
            mx = n1x;
            my = n1y;
            ml = 1;
        }
        mx /= ml;
        my /= ml;
        double cosh = mx * n1x + my * n1y;
        // Dividing by the cosine of half the turn keeps the band's width constant along the edges:
        // at a right angle a half-width of 1 becomes about 1.41. The 0.35 floor caps sharp corners
        // at about 2.86 half-widths.
        double k2 = (width / 2) / std::max(0.35, cosh);
        outer.push_back({p1.x - mx * k2, p1.y - my * k2});
        inner.push_back({p1.x + mx * k2, p1.y + my * k2});
    }
    // Draw as quads between the rings.
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t k1 = (k + 1) % n;
        Poly({outer[k], outer[k1], inner[k1], inner[k]}, c, opacity);
    }
}

void Canvas::PolyGrown(const std::vector<Pt>& pts, double grow, Rgb c, double opacity) {
    // The polygon itself plus a band around its edges is the polygon grown.
    Poly(pts, c, opacity);
    // Outline centres its band on the edge, so twice the growth puts exactly grow outside.
    Outline(pts, grow * 2, c, opacity);
}

void Canvas::SetPixel(int x, int y, Rgb c, double opacity) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Xform keep = m_;
    // The rectangle is in picture coordinates, so the caller's transform is set aside while it is
    // drawn and then restored.
    m_ = Xform{};
    Rect(x, y, x + 1, y + 1, c, opacity);
    m_ = keep;
}

Img Canvas::Resolve() const {
    Img out(w_, h_);
    const int sw = w_ * s_;
    const float n = float(s_ * s_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float sr = 0, sg = 0, sb = 0, sa = 0;
            for (int j = 0; j < s_; ++j)
                for (int i = 0; i < s_; ++i) {
                    std::size_t o = std::size_t(y * s_ + j) * sw + (x * s_ + i);
                    float a = a_[o];
                    sr += r_[o] * a;
                    sg += g_[o] * a;
                    sb += b_[o] * a;
                    sa += a;
                }
            std::size_t p = std::size_t(y) * w_ + x;
            // Dividing by the summed alpha keeps empty samples from darkening edge colours. A
            // pixel with no coverage keeps colour 0.
            if (sa > 0) out.rgb[p] = MakeRgb(Clamp255(sr / sa), Clamp255(sg / sa), Clamp255(sb / sa));
            // Alpha averages over all samples, empty ones included: 8 opaque samples of 16 give
            // 127.5, rounded to 128, which just passes PutMasked's threshold.
            out.a[p] = std::uint8_t(Clamp255(sa / n * 255.0f));
        }
    return out;
}

std::vector<Pt> EllipsePts(double cx, double cy, double rx, double ry, int n) {
    std::vector<Pt> v;
    v.reserve(n);
    // The first point is not repeated at the end, since the fill closes the polygon itself.
    for (int k = 0; k < n; ++k) {
        double t = 2 * kPi * k / n;
        v.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    return v;
}

std::vector<Pt> RectPts(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<Pt> HullPts(const std::vector<Pt>& half) {
    std::vector<Pt> v;
    for (const Pt& p : half) v.push_back({p.x, -p.y});
    for (auto it = half.rbegin(); it != half.rend(); ++it)
        if (it->y > 1e-9) v.push_back({it->x, it->y});
    return v;
}

double Hash01(unsigned a, unsigned b, unsigned c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeping 24 bits and dividing by 2^24 means the result never reaches 1.
    return (h & 0xFFFFFF) / double(0x1000000);
}

double TileNoise(double x, double y, int period, int cell, unsigned seed) {
    // The pattern repeats every n * cell pixels, which equals period when cell divides it: period
    // 42 and cell 14 give n = 3, so lattice column 3 wraps to 0. cell must not be zero.
    int n = std::max(1, period / cell);
    double fx = x / cell, fy = y / cell;
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    double tx = fx - ix, ty = fy - iy;
    // The % of a negative number is negative or zero in C++, so n is added: with n = 3, -1 becomes
    // 2.
    auto wrap = [n](int v) { return ((v % n) + n) % n; };
    auto val = [&](int i, int j) { return Hash01(unsigned(wrap(i)), unsigned(wrap(j)), seed); };
    // Smoothed weights have zero slope at lattice points, which avoids visible creases between
    // cells.
    double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    double a = val(ix, iy) + (val(ix + 1, iy) - val(ix, iy)) * sx;
    double b = val(ix, iy + 1) + (val(ix + 1, iy + 1) - val(ix, iy + 1)) * sx;
    return a + (b - a) * sy;
}

double TileFractal(double x, double y, int period, int cell, int octaves, unsigned seed) {
    double sum = 0, amp = 1, tot = 0;
    // Halving can bring cell to 0, which TileNoise would divide by, so the loop stops early: cell
    // 3 yields octaves at 3 and 1. Dividing by tot keeps the range whatever number ran.
    for (int o = 0; o < octaves && cell >= 1; ++o) {
        sum += TileNoise(x, y, period, cell, seed + 101u * unsigned(o)) * amp;
        tot += amp;
        amp *= 0.5;
        cell /= 2;
    }
    return tot > 0 ? sum / tot : 0;
}

// Moves colours off the reserved key values by one step, too little to see, so painted white is
// not taken for transparency.
static Rgb Nudge(Rgb c, bool allowJungle) {
    if (c == kWhite) return kNearWhite;
    if (c == kJungle && !allowJungle) return 0x008100;
    return c;
}

void PutMasked(Sheet& s, const Img& img, int x, int y, bool allowJungle) {
    for (int j = 0; j < img.h; ++j)
        for (int i = 0; i < img.w; ++i) {
            int X = x + i, Y = y + j;
            if (X < 0 || Y < 0 || X >= s.w || Y >= s.h) continue;
            std::size_t p = std::size_t(j) * img.w + i;
            if (img.a[p] >= 128) s.At(X, Y) = Nudge(img.rgb[p], allowJungle);
        }
}

void PutBlended(Sheet& s, const Img& img, int x, int y) {
    for (int j = 0; j < img.h; ++j)
        for (int i = 0; i < img.w; ++i) {
            int X = x + i, Y = y + j;
            if (X < 0 || Y < 0 || X >= s.w || Y >= s.h) continue;
            std::size_t p = std::size_t(j) * img.w + i;
            if (img.a[p] == 0) continue;
            // No Nudge here: the result may equal a key colour, so this suits sheets without keys.
            s.At(X, Y) = Mix(s.At(X, Y), img.rgb[p], img.a[p] / 255.0);
        }
}

void CopyRect(const Sheet& src, int sx, int sy, int w, int h, Sheet& dst, int dx, int dy) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int X = sx + i, Y = sy + j, DX = dx + i, DY = dy + j;
            if (X < 0 || Y < 0 || X >= src.w || Y >= src.h) continue;
            // Source and destination are clipped separately per pixel, so a rectangle may hang
            // over either sheet, and skipped destination pixels keep their colour.
            if (DX < 0 || DY < 0 || DX >= dst.w || DY >= dst.h) continue;
            dst.At(DX, DY) = src.At(X, Y);
        }
}

}  // namespace tools::spr
