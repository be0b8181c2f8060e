#pragma once
// Lists of equally sized pictures drawn by index. Masks are turned into
// per-row runs of opaque pixels when a picture is added, so drawing is a
// handful of row copies.
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

namespace plat {

class ImageList {
public:
    ImageList() = default;
    ImageList(int width, int height, bool masked = true);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Masked() const { return masked_; }
    // Changing the picture size or the masked setting empties the list.
    void SetSize(int width, int height);
    void SetMasked(bool masked);

    // Adds the picture(s) of image: a bitmap wider than the list adds one
    // picture per full picture width, left to right; at least one picture is
    // added whenever the bitmap is not empty (missing pixels are black and,
    // in a masked list, transparent). In a masked list the mask's pure white
    // pixels are transparent, so an image passed as its own mask loses its
    // pure white; without a mask everything is opaque. Unmasked lists ignore
    // the mask. Returns the index of the first picture added, -1 for none.
    int Add(const Bitmap& image, const Bitmap* mask = nullptr);
    int Add(const Bitmap& image, const Bitmap& mask) { return Add(image, &mask); }
    // Masked lists: pixels of the key colour are transparent.
    int AddMasked(const Bitmap& image, Color key);

    // An index outside the list draws nothing.
    void Draw(Canvas& canvas, int x, int y, int index) const;
    // Copies picture index into out (sized to the list, transparent pixels
    // white); false for an index outside the list.
    bool GetBitmap(int index, Bitmap& out) const;
    // Whether pixel (x, y) of picture index is drawn.
    bool IsOpaque(int index, int x, int y) const;

    int Count() const { return static_cast<int>(images_.size()); }
    void Clear() { images_.clear(); }

private:
    struct Run {
        std::uint16_t y, x0, x1;
    };
    struct Image {
        std::vector<Color> pixels;  // width_ x height_
        std::vector<Run> runs;      // opaque runs, row by row
        bool opaque = true;         // one run per row covering the full width
    };
    void AddOne(const Bitmap& image, int sx, const Bitmap* mask, bool keyed, Color key);

    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    std::vector<Image> images_;
};

}  // namespace plat
