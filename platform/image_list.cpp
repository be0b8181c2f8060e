/*
 * Cuts pictures out of bitmaps and draws them by index with clipped row copies. Add and AddMasked
 * slice a strip and hand each slice to AddOne, which stores its pixels and turns the mask or key
 * colour into runs of drawn pixels. Draw copies those runs, or whole rows when a picture has no
 * gaps. Pixel rows lie width_ apart, so stored pictures fit only the size they were added with.
 */
#include "platform/image_list.h"

#include <algorithm>
#include <cstring>

namespace plat {

ImageList::ImageList(int width, int height, bool masked)
    : width_(std::clamp(width, 0, 65535)), height_(std::clamp(height, 0, 65535)), masked_(masked) {}

void ImageList::SetSize(int width, int height) {
    // The limit keeps row numbers and exclusive run ends, which can equal width_, within the
    // 16-bit fields of Run.
    width_ = std::clamp(width, 0, 65535);
    height_ = std::clamp(height, 0, 65535);
    images_.clear();
}

void ImageList::SetMasked(bool masked) {
    if (masked != masked_) images_.clear();
    masked_ = masked;
}

// Appends one picture starting at column sx of image. A key colour takes precedence over a mask;
// an unmasked list looks at neither.
void ImageList::AddOne(const Bitmap& image, int sx, const Bitmap* mask, bool keyed, Color key) {
    Image img;
    img.pixels.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), clBlack);
    // Pixels the source doesn't reach keep this start value: drawn black in an unmasked list,
    // skipped in a masked one.
    std::vector<std::uint8_t> opaque(img.pixels.size(), masked_ ? 0 : 1);
    for (int y = 0; y < height_ && y < image.Height(); ++y) {
        const Color* s = image.Row(y);
        for (int x = 0; x < width_ && sx + x < image.Width(); ++x) {
            const Color c = s[sx + x];
            const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
            img.pixels[i] = c;
            if (!masked_) continue;
            bool visible = true;
            if (keyed) {
                visible = c != key;
            } else if (mask) {
                // The mask's pure white marks transparency; outside the mask counts as opaque.
                const Color m = mask->Pixel(sx + x, y);
                visible = m != clWhite;
            }
            opaque[i] = visible ? 1 : 0;
        }
    }
    // Opaque runs, row by row.
    img.opaque = true;
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* o = opaque.data() + static_cast<std::size_t>(y) * width_;
        int x = 0;
        // Each turn skips a gap, then takes one run with an exclusive end: flags 0 1 1 0 1 give
        // 1..3 and 4..5. A gap at the row's end leaves x == start and adds nothing.
        while (x < width_) {
            while (x < width_ && !o[x]) ++x;
            const int start = x;
            while (x < width_ && o[x]) ++x;
            if (x > start)
                img.runs.push_back({static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(start),
                                    static_cast<std::uint16_t>(x)});
        }
        if (!(width_ == 0 || (o[0] && std::all_of(o, o + width_, [](std::uint8_t v) { return v != 0; }))))
            img.opaque = false;
    }
    images_.push_back(std::move(img));
}

int ImageList::Add(const Bitmap& image, const Bitmap* mask) {
    if (image.Empty() || width_ <= 0 || height_ <= 0) return -1;
    const int first = Count();
    // At width 16 a 40-pixel bitmap gives 2 pictures and its last 8 columns are ignored; a
    // 10-pixel one still gives 1.
    const int n = std::max(1, image.Width() / width_);
    for (int k = 0; k < n; ++k) AddOne(image, k * width_, masked_ ? mask : nullptr, false, clNone);
    return first;
}

int ImageList::AddMasked(const Bitmap& image, Color key) {
    if (image.Empty() || width_ <= 0 || height_ <= 0) return -1;
    const int first = Count();
    const int n = std::max(1, image.Width() / width_);
    for (int k = 0; k < n; ++k) AddOne(image, k * width_, nullptr, true, key & 0xFFFFFF);
    return first;
}

void ImageList::Draw(Canvas& canvas, int x, int y, int index) const {
    if (index < 0 || index >= Count()) return;
    const Image& img = images_[static_cast<std::size_t>(index)];
    const Point o = canvas.Origin();
    // Target rows are addressed in device coordinates, so the origin is added before clipping. The
    // copies below check no bounds and rely on that clip.
    const int dx = x + o.x, dy = y + o.y;
    const Rect clip = canvas.DeviceClip();
    const Rect area = Bounds(dx, dy, width_, height_).Intersect(clip);
    if (area.Empty()) return;
    Bitmap& target = canvas.Target();
    if (img.opaque) {
        const int n = area.Width();
        for (int yy = area.top; yy < area.bottom; ++yy)
            std::memcpy(target.Row(yy) + area.left,
                        img.pixels.data() + static_cast<std::size_t>(yy - dy) * width_ + (area.left - dx),
                        sizeof(Color) * static_cast<std::size_t>(n));
        return;
    }
    for (const Run& r : img.runs) {
        const int yy = dy + r.y;
        if (yy < area.top || yy >= area.bottom) continue;
        // With dx = -3 and area.left = 0, a run 1..6 lands on 0..3 and its source starts at column
        // 0 - (-3) = 3.
        const int x0 = std::max(dx + r.x0, area.left);
        const int x1 = std::min(dx + r.x1, area.right);
        if (x0 >= x1) continue;
        std::memcpy(target.Row(yy) + x0, img.pixels.data() + static_cast<std::size_t>(r.y) * width_ + (x0 - dx),
                    sizeof(Color) * static_cast<std::size_t>(x1 - x0));
    }
}

bool ImageList::GetBitmap(int index, Bitmap& out) const {
    if (index < 0 || index >= Count()) return false;
    const Image& img = images_[static_cast<std::size_t>(index)];
    out.SetSize(width_, height_);
    // Only runs are copied over the white, so a drawn white pixel can't be told from a transparent
    // one afterwards.
    out.Fill(clWhite);
    for (const Run& r : img.runs)
        std::memcpy(out.Row(r.y) + r.x0, img.pixels.data() + static_cast<std::size_t>(r.y) * width_ + r.x0,
                    sizeof(Color) * static_cast<std::size_t>(r.x1 - r.x0));
    return true;
}

bool ImageList::IsOpaque(int index, int x, int y) const {
    if (index < 0 || index >= Count() || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    for (const Run& r : images_[static_cast<std::size_t>(index)].runs)
        if (r.y == y && x >= r.x0 && x < r.x1) return true;
    return false;
}

}  // namespace plat
