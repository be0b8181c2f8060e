#pragma once
// 32-bit pixel bitmaps (0x00RRGGBB, row-major, top-down) with BMP load/save and PNG save.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"

namespace plat {

class Canvas;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Right and bottom are exclusive, as everywhere in the drawing layer.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Rect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    // Empty results are normalised to a zero-size rectangle at the top-left of the overlap.
    Rect Intersect(const Rect& o) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect Bounds(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }

// The largest picture any loader accepts: a damaged header must not make us
// allocate gigabytes, and no game picture comes near 16 million pixels.
constexpr long long kMaxPicturePixels = 1LL << 24;

class Bitmap {
public:
    Bitmap();
    Bitmap(int width, int height, Color fill = clWhite);
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    ~Bitmap();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    Rect BoundsRect() const { return {0, 0, width_, height_}; }

    // Keeps the overlapping pixels; new pixels are white. Negative sizes count as 0.
    void SetSize(int width, int height);
    void Fill(Color c);

    Color* Pixels() { return pixels_.data(); }
    const Color* Pixels() const { return pixels_.data(); }
    Color* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const Color* Row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    // Outside the bitmap: Pixel gives clNone, SetPixel does nothing.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

    // Colour-keyed drawing. With transparentColor clNone the key is the
    // bottom-left pixel at draw time.
    bool transparent = false;
    Color transparentColor = clNone;
    Color TransparentKey() const;

    // The bitmap's own canvas; its pen, brush and font persist between calls.
    plat::Canvas& Canvas();

    // BMP files: 1, 4, 8 (palette), 16 (5-5-5 or bit fields), 24 and 32 bits,
    // bottom-up or top-down, uncompressed or RLE4/RLE8. Raises FileError on a
    // missing or damaged file; the bitmap is left unchanged then.
    void LoadFromFile(const std::string& path);
    void LoadFromBmp(const std::vector<std::uint8_t>& bytes, const std::string& what = "bitmap");
    // Saving: bits 24 or 32, or 1/4/8 with a palette of the colours used
    // (FileError when they do not fit). Written via temp file and rename.
    void SaveToFile(const std::string& path, int bits = 24) const;
    std::vector<std::uint8_t> EncodeBmp(int bits = 24) const;
    // Uncompressed-deflate PNG, for screenshots and checking pictures.
    void SavePng(const std::string& path) const;
    std::vector<std::uint8_t> EncodePng() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
    std::unique_ptr<plat::Canvas> canvas_;
};

}  // namespace plat
