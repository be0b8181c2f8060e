#pragma once
// Painting for the screen pictures: a float RGBA picture with anti-aliased
// polygon fills, soft glows, gradients and value noise. Pictures are painted
// here and only converted into the drawing layer's bitmaps for saving.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace tools::scr {

struct C {
    float r = 0, g = 0, b = 0;
};
inline C operator+(C a, C b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline C operator-(C a, C b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline C operator*(C a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline C operator*(C a, C b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
C Hex(std::uint32_t rgb);
C Mix(C a, C b, float t);  // t = 0 gives a
float Clamp01(float v);
float Smooth(float e0, float e1, float v);  // smoothstep

struct P {
    float x = 0, y = 0;
};

// Colour stops of a gradient, positions 0..1 in increasing order.
struct Stop {
    float at;
    C c;
};
C Gradient(const std::vector<Stop>& stops, float t);

class Pic {
public:
    Pic() = default;
    Pic(int w, int h, C fill = {});
    int w = 0, h = 0;
    std::vector<C> px;
    std::vector<float> alpha;  // coverage; used when the picture is a layer

    C& At(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
    const C& At(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
    float& A(int x, int y) { return alpha[static_cast<std::size_t>(y) * w + x]; }
    float A(int x, int y) const { return alpha[static_cast<std::size_t>(y) * w + x]; }
    // Blends c over the pixel with opacity a (also raises the coverage).
    void Blend(int x, int y, C c, float a);

    // Shapes; a shader, when given, colours each covered pixel by its centre.
    using Shader = std::function<C(float x, float y)>;
    void Poly(const std::vector<P>& pts, C c, float a = 1.f);
    void PolyShaded(const std::vector<P>& pts, const Shader& shader, float a = 1.f);
    void Rect(float x0, float y0, float x1, float y1, C c, float a = 1.f);
    void Ellipse(float cx, float cy, float rx, float ry, C c, float a = 1.f);
    void Line(float x0, float y0, float x1, float y1, float width, C c, float a = 1.f);
    // Soft round light: opacity a at the centre falling to 0 at radius r.
    void Glow(float cx, float cy, float rx, float ry, C c, float a, float power = 2.f);
    // Rows y0..y1 filled by a vertical gradient (t from 0 at y0 to 1 at y1).
    void VGrad(int y0, int y1, const std::vector<Stop>& stops);
    void ForEach(const std::function<void(int x, int y, C& c)>& fn);

    // Draws another picture (a layer with coverage) at (x, y).
    void Composite(const Pic& layer, int x, int y, float a = 1.f);

    plat::Bitmap ToBitmap() const;

private:
    void Fill(const std::vector<P>& pts, const Shader* shader, C c, float a);
};

// A transparent layer (coverage 0) for shapes that are composed before use.
Pic Layer(int w, int h);

// Deterministic noise in 0..1.
float Hash(int x, int y, int seed);
float Noise(float x, float y, int seed);
float Fbm(float x, float y, int octaves, int seed);

// Text through the drawing layer's fonts: the coverage mask of the text is
// blended in colour c (main thread only). Returns the text width.
int Text(Pic& pic, const std::string& face, int pixelHeight, bool bold, const std::string& text, float x, float y,
         C c, float a = 1.f);
int TextWidth(const std::string& face, int pixelHeight, bool bold, const std::string& text);

// Film grain and a darkening towards the edges, for a painted look.
void Finish(Pic& pic, float vignette, float grain, int seed);

}  // namespace tools::scr
