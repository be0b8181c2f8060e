/*
 * Paints float colour pictures in memory and turns them into bitmaps at the end. Polygon shapes
 * all end in Fill, which measures how much of each pixel is covered and passes that to Blend; Glow
 * and Text call Blend themselves, while VGrad and Composite write pixels directly. Colours may
 * leave 0..1 on the way, since ToBitmap does the clamping. The noise depends on its arguments
 * alone, so equal seeds repeat equal patterns.
 */
#include "tools/screen_paint.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"

namespace tools::scr {

C Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f};
}

C Mix(C a, C b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// The edges must differ, as their distance is the divisor. Passing e0 > e1 gives a falling ramp:
// Smooth(580, 566, 573) is 0.5, with 0 at 580 and above.
float Smooth(float e0, float e1, float v) {
    float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}

// Reaching stop i means t lies past stop i - 1, so those two enclose it. With stops at 0, 0.6 and
// 1, t = 0.3 mixes the first two half and half. Outside the stops the end colours hold.
C Gradient(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().at) return stops.front().c;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            float span = stops[i].at - stops[i - 1].at;
            float k = span > 0 ? (t - stops[i - 1].at) / span : 1.f;
            return Mix(stops[i - 1].c, stops[i].c, k);
        }
    }
    return stops.back().c;
}

Pic::Pic(int w_, int h_, C fill)
    : w(w_), h(h_), px(static_cast<std::size_t>(w_) * h_, fill), alpha(static_cast<std::size_t>(w_) * h_, 1.f) {}

// Starting from black at coverage 0 makes Blend leave colours already multiplied by coverage:
// white at opacity 0.5 stores 0.5 in both px and alpha. Composite relies on this form.
Pic Layer(int w, int h) {
    Pic p(w, h, C{});
    std::fill(p.alpha.begin(), p.alpha.end(), 0.f);
    return p;
}

// Pixels outside the picture are ignored, so shapes may hang over the edges. Coverage builds up
// towards 1: two blends at 0.5 give 0.75.
void Pic::Blend(int x, int y, C c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.f) return;
    if (a > 1.f) a = 1.f;
    std::size_t i = static_cast<std::size_t>(y) * w + x;
    C& d = px[i];
    d.r += (c.r - d.r) * a;
    d.g += (c.g - d.g) * a;
    d.b += (c.b - d.b) * a;
    alpha[i] += (1.f - alpha[i]) * a;
}

// Each row is sampled on kSub lines; between crossings the horizontal overlap is computed exactly,
// so edges come out smooth in both directions.
void Pic::Fill(const std::vector<P>& pts, const Shader* shader, C c, float a) {
    if (pts.size() < 3 || w <= 0 || h <= 0) return;
    float minY = pts[0].y, maxY = pts[0].y, minX = pts[0].x, maxX = pts[0].x;
    for (const P& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(h - 1, static_cast<int>(std::ceil(maxY)));
    int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    int x1 = std::min(w - 1, static_cast<int>(std::ceil(maxX)));
    if (y0 > y1 || x0 > x1) return;
    constexpr int kSub = 4;
    std::vector<float> cov(static_cast<std::size_t>(w) + 1, 0.f);
    struct Cross {
        float x;
        int dir;
    };
    std::vector<Cross> xs;
    const std::size_t n = pts.size();
    for (int y = y0; y <= y1; ++y) {
        std::fill(cov.begin() + x0, cov.begin() + x1 + 1, 0.f);
        bool any = false;
        for (int s = 0; s < kSub; ++s) {
            float yy = y + (s + 0.5f) / kSub;
            xs.clear();
            for (std::size_t i = 0; i < n; ++i) {
                const P& p = pts[i];
                const P& q = pts[(i + 1) % n];
                // The half-open test counts a vertex lying on the sample line once and skips
                // horizontal edges, so q.y - p.y below cannot be zero.
                if ((p.y <= yy && q.y > yy) || (q.y <= yy && p.y > yy)) {
                    float x = p.x + (yy - p.y) * (q.x - p.x) / (q.y - p.y);
                    xs.push_back({x, q.y > p.y ? 1 : -1});
                }
            }
            if (xs.size() < 2) continue;
            std::sort(xs.begin(), xs.end(), [](const Cross& l, const Cross& r) { return l.x < r.x; });
            int wind = 0;
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].dir;
                // A non-zero winding counts as inside, so the point order may run either way
                // round.
                if (wind == 0) continue;
                float xa = std::max(xs[i].x, static_cast<float>(x0));
                float xb = std::min(xs[i + 1].x, static_cast<float>(x1 + 1));
                if (xb <= xa) continue;
                // A span from 2.25 to 4.5 covers pixels 2, 3 and 4 by 0.75, 1 and 0.5, each
                // divided by kSub. Taking ceil minus 1 keeps a span ending exactly at 4 out of
                // pixel 4.
                int pa = static_cast<int>(std::floor(xa));
                int pb = static_cast<int>(std::ceil(xb)) - 1;
                for (int p = pa; p <= pb; ++p) {
                    float ov = std::min(xb, p + 1.f) - std::max(xa, static_cast<float>(p));
                    if (ov > 0) cov[p] += ov / kSub;
                }
                any = true;
            }
        }
        if (!any) continue;
        for (int x = x0; x <= x1; ++x) {
            float k = cov[x];
            if (k <= 0.f) continue;
            if (k > 1.f) k = 1.f;
            C col = shader ? (*shader)(x + 0.5f, y + 0.5f) : c;
            Blend(x, y, col, k * a);
        }
    }
}

void Pic::Poly(const std::vector<P>& pts, C c, float a) { Fill(pts, nullptr, c, a); }

void Pic::PolyShaded(const std::vector<P>& pts, const Shader& shader, float a) { Fill(pts, &shader, {}, a); }

void Pic::Rect(float x0, float y0, float x1, float y1, C c, float a) {
    Poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, c, a);
}

// The number of sides grows with size within 12..96: radii 12 and 14 give 39 sides.
void Pic::Ellipse(float cx, float cy, float rx, float ry, C c, float a) {
    std::vector<P> pts;
    int seg = std::clamp(static_cast<int>((rx + ry) * 1.5f), 12, 96);
    for (int i = 0; i < seg; ++i) {
        float t = 6.2831853f * i / seg;
        pts.push_back({cx + rx * std::cos(t), cy + ry * std::sin(t)});
    }
    Poly(pts, c, a);
}

// The ends are cut square at the given points, and a line of zero length draws nothing.
void Pic::Line(float x0, float y0, float x1, float y1, float width, C c, float a) {
    float dx = x1 - x0, dy = y1 - y0;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.f) return;
    float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Poly({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c, a);
}

// Both radii must be non-zero. Halfway out, the default power of 2 leaves a quarter of the
// opacity.
void Pic::Glow(float cx, float cy, float rx, float ry, C c, float a, float power) {
    int xa = std::max(0, static_cast<int>(cx - rx)), xb = std::min(w - 1, static_cast<int>(cx + rx) + 1);
    int ya = std::max(0, static_cast<int>(cy - ry)), yb = std::min(h - 1, static_cast<int>(cy + ry) + 1);
    for (int y = ya; y <= yb; ++y) {
        for (int x = xa; x <= xb; ++x) {
            float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d >= 1.f) continue;
            Blend(x, y, c, a * std::pow(1.f - d, power));
        }
    }
}

void Pic::VGrad(int y0, int y1, const std::vector<Stop>& stops) {
    for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y) {
        // Measured from the unclipped y0, so a gradient starting above the picture keeps its
        // place: rows -10..10 give t = 0.5 at row 0.
        float t = y1 > y0 ? static_cast<float>(y - y0) / (y1 - y0) : 0.f;
        C c = Gradient(stops, t);
        for (int x = 0; x < w; ++x) {
            At(x, y) = c;
            A(x, y) = 1.f;
        }
    }
}

void Pic::ForEach(const std::function<void(int x, int y, C& c)>& fn) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) fn(x, y, At(x, y));
}

void Pic::Composite(const Pic& layer, int ox, int oy, float a) {
    for (int y = 0; y < layer.h; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= h) continue;
        for (int x = 0; x < layer.w; ++x) {
            int dx = ox + x;
            if (dx < 0 || dx >= w) continue;
            float la = layer.A(x, y) * a;
            if (la <= 0.f) continue;
            C& d = At(dx, dy);
            const C& s = layer.At(x, y);
            // The layer's colour already contains its coverage, so it is scaled by a alone;
            // scaling by la would darken soft edges.
            d = d * (1.f - la) + s * a;
            float& da = A(dx, dy);
            da += (1.f - da) * la;
        }
    }
}

// Coverage is dropped here; a channel of 0.5 becomes 128.
plat::Bitmap Pic::ToBitmap() const {
    plat::Bitmap bmp(w, h, plat::clBlack);
    for (int y = 0; y < h; ++y) {
        plat::Color* row = bmp.Row(y);
        for (int x = 0; x < w; ++x) {
            const C& c = At(x, y);
            auto q = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.f)); };
            plat::Color col = plat::MakeColor(q(c.r), q(c.g), q(c.b));
            row[x] = col;
        }
    }
    return bmp;
}

// Unsigned arithmetic wraps, so negative coordinates are fine. The low 24 bits fit a float
// exactly, which keeps the result below 1.
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Blends the hashes of the four surrounding grid points. Using floor instead of a plain cast keeps
// cells below zero aligned.
float Noise(float x, float y, int seed) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

// Each octave halves the weight and about doubles the detail; dividing by the summed weights keeps
// the result in range. At least one octave is needed, or this divides 0 by 0.
float Fbm(float x, float y, int octaves, int seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += Noise(x, y, seed + i * 101) * amp;
        norm += amp;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f + 5.3f;
        amp *= 0.5f;
    }
    return sum / norm;
}

// Shared by Text and TextWidth, so measured and drawn text use the same font settings.
static plat::Font MakeFont(const std::string& face, int pixelHeight, bool bold) {
    plat::Font f;
    f.name = face;
    f.bold = bold;
    f.SetHeight(pixelHeight);
    return f;
}

int Text(Pic& pic, const std::string& face, int pixelHeight, bool bold, const std::string& text, float x, float y, C c,
         float a) {
    plat::Font f = MakeFont(face, pixelHeight, bold);
    const plat::TextMask& m = plat::RenderText(f, text);
    int ix = static_cast<int>(std::lround(x)), iy = static_cast<int>(std::lround(y));
    for (int j = 0; j < m.height; ++j)
        for (int i = 0; i < m.width; ++i) {
            std::uint8_t cov = m.alpha[static_cast<std::size_t>(j) * m.width + i];
            if (cov) pic.Blend(ix + i, iy + j, c, a * cov / 255.f);
        }
    return m.width;
}

int TextWidth(const std::string& face, int pixelHeight, bool bold, const std::string& text) {
    return plat::TextWidth(MakeFont(face, pixelHeight, bold), text);
}

// The darkening is 0 at the centre and reaches vignette at the top-left corner: 0.35 leaves 65 %
// there. Grain of 0.03 shifts all three channels together by up to 0.015.
void Finish(Pic& pic, float vignette, float grain, int seed) {
    float cx = pic.w / 2.f, cy = pic.h / 2.f;
    float norm = 1.f / (cx * cx + cy * cy);
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            float dx = x - cx, dy = y - cy;
            float v = 1.f - vignette * (dx * dx + dy * dy) * norm;
            float g = (Hash(x, y, seed) - 0.5f) * grain;
            C& c = pic.At(x, y);
            c = C{c.r * v + g, c.g * v + g, c.b * v + g};
        }
}

}  // namespace tools::scr
