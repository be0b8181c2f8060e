/*
 * Holds a picture as one vector of pixels and converts it to and from BMP and PNG bytes. Loading
 * checks the header against the buffer, decodes into a local vector and hands that to the members
 * as the last step, so a throw on the way leaves the old picture. Saving builds the complete byte
 * vector first and then writes it in one call. Memory has the top row first, so bottom-up BMP rows
 * are turned round on the way in and out, while PNG keeps the order. The canvas is made on first
 * request, and copying or moving treats it differently from the pixels.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include <zlib.h>

#include "platform/binary_io.h"
#include "platform/canvas.h"
#include "platform/error.h"

namespace plat {

Rect Rect::Intersect(const Rect& o) const {
    Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    // Without overlap the far edge would lie before the near one. Spans 0..5 and 10..20 give left
    // 10 and right 5, so right is pulled up to 10 and Width() is 0 instead of -5.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

Bitmap::Bitmap() = default;

// Negative sizes become 0, which gives an empty bitmap. The top byte of fill is dropped, because
// stored pixels use the low 24 bits. Both factors are widened before the multiplication so the
// product is not formed in int.
Bitmap::Bitmap(int width, int height, Color fill) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill & 0xFFFFFF);
}

// The canvas is left out on purpose: it points at the bitmap it draws on, so the copy starts
// without one and makes its own in Canvas().
Bitmap::Bitmap(const Bitmap& other)
    : transparent(other.transparent),
      transparentColor(other.transparentColor),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_) {}

// This bitmap keeps its own canvas, which then draws on the new pixels. Pointers taken earlier
// from Row() or Pixels() may no longer be valid.
Bitmap& Bitmap::operator=(const Bitmap& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        transparent = other.transparent;
        transparentColor = other.transparentColor;
    }
    return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : transparent(other.transparent),
      transparentColor(other.transparentColor),
      width_(other.width_),
      height_(other.height_),
      pixels_(std::move(other.pixels_)),
      canvas_(std::move(other.canvas_)) {
    // The canvas object itself moves along, so references to it stay good, but its target pointer
    // still names the old bitmap and has to be redirected here.
    if (canvas_) canvas_->target_ = this;
    // The size must go to zero together with the pixels, or the bounds checks of the emptied
    // source would let reads through to a vector that holds nothing.
    other.width_ = other.height_ = 0;
    other.pixels_.clear();
}

// Unlike the move constructor, this leaves both canvases where they are. Each already points at
// its own bitmap, so no target needs redirecting; the source ends up as a 0 by 0 bitmap.
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        // Our own canvas keeps drawing on us: only the pixels move.
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = std::move(other.pixels_);
        transparent = other.transparent;
        transparentColor = other.transparentColor;
        other.width_ = other.height_ = 0;
        other.pixels_.clear();
    }
    return *this;
}

// Defined here because destroying the unique_ptr needs the full Canvas type, which the header only
// forward-declares.
Bitmap::~Bitmap() = default;

void Bitmap::SetSize(int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    // An unchanged size returns before any allocation, so pixels and row pointers stay as they
    // were.
    if (width == width_ && height == height_) return;
    std::vector<Color> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), clWhite);
    const int cw = std::min(width, width_);
    const int ch = std::min(height, height_);
    // Row() computes with the old width_, so the members may change only after this loop. Going
    // from 4x4 to 6x2 copies 4 pixels for each of 2 rows, and old row 1 lands at index 6 of the
    // new vector.
    for (int y = 0; y < ch; ++y)
        std::copy_n(Row(y), cw, next.begin() + static_cast<std::ptrdiff_t>(y) * width);
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
}

void Bitmap::Fill(Color c) { std::fill(pixels_.begin(), pixels_.end(), c & 0xFFFFFF); }

Color Bitmap::Pixel(int x, int y) const {
    // Row() does no checking of its own, so both coordinates are tested before it is used.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
    return Row(y)[x];
}

void Bitmap::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Row(y)[x] = c & 0xFFFFFF;
}

// An explicit colour wins. It is compared with clNone before masking, since masking first could
// change the value being tested.
Color Bitmap::TransparentKey() const {
    if (transparentColor != clNone) return transparentColor & 0xFFFFFF;
    if (Empty()) return clNone;
    // Rows are stored top-down, so the last row's first pixel is the bottom-left corner. It is
    // read afresh at each call and follows later drawing.
    return Row(height_ - 1)[0];
}

// Creates the canvas on first use and returns the same one afterwards. It holds a plain pointer
// back to this bitmap, so the reference must not be used once its owner is gone.
plat::Canvas& Bitmap::Canvas() {
    if (!canvas_) canvas_ = std::make_unique<plat::Canvas>(*this);
    return *canvas_;
}

// ---------------------------------------------------------------- BMP reading

namespace {

constexpr int kMaxSide = 32768;

// Reads four bytes without a length check; callers make sure they exist. The last byte is widened
// to unsigned before the shift because a byte promotes to int, where a shift by 24 could reach the
// sign bit.
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Value of a bit-field channel scaled to 0..255.
int FieldValue(std::uint32_t px, std::uint32_t mask) {
    // A channel without a mask reads as 0. This test must come first, as the loop below searches
    // for a set bit and would find none.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    // With mask 0x7C00 the shift is 10 and m is 31. A field of 16 becomes (16 * 255 + 15) / 31 =
    // 132; adding m / 2 rounds to nearest, and a full field of 31 gives exactly 255.
    const std::uint32_t m = mask >> shift;
    const std::uint32_t v = (px >> shift) & m;
    return static_cast<int>((v * 255 + m / 2) / m);
}

}  // namespace

// The path is passed a second time as the name shown in error messages.
void Bitmap::LoadFromFile(const std::string& path) { LoadFromBmp(ReadFileBytes(path), path); }

// Works through header, palette and pixel data in that order, because each stage relies on limits
// checked by the one before. The transparency settings and the canvas are not touched.
void Bitmap::LoadFromBmp(const std::vector<std::uint8_t>& b, const std::string& what) {
    auto bad = [&](const char* why) -> FileError {
        return FileError("Invalid bitmap \"" + what + "\": " + why);
    };
    // 26 bytes are the 14-byte file header plus the smallest info header of 12, enough for the
    // fixed reads that follow.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') throw bad("not a BMP file");
    const std::uint32_t dataOffset = Le32(&b[10]);
    const std::uint32_t headerSize = Le32(&b[14]);
    if (headerSize < 12 || 14 + static_cast<std::size_t>(headerSize) > b.size()) throw bad("bad header");
    const std::uint8_t* h = &b[14];
    long w, hgt;
    int bits;
    std::uint32_t compression = 0, colorsUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    bool hasMasks = false;
    // This short header has 16-bit fields and no compression entry, so compression keeps its 0.
    // The height is read as signed, so a negative one means top-down here too.
    if (headerSize == 12) {  // OS/2 core header
        w = Le16(h + 4);
        hgt = static_cast<std::int16_t>(Le16(h + 6));
        bits = Le16(h + 10);
    } else {
        if (headerSize < 40) throw bad("bad header");
        w = static_cast<std::int32_t>(Le32(h + 4));
        hgt = static_cast<std::int32_t>(Le32(h + 8));
        bits = Le16(h + 14);
        compression = Le32(h + 16);
        colorsUsed = Le32(h + 32);
        if (compression == 3 || compression == 6) {
            // The masks sit at offset 40 either way: inside a header of 52 bytes or more, or
            // directly behind a 40-byte one. Only the second case needs its own length check,
            // since those bytes are not covered by headerSize.
            if (headerSize >= 52) {
                masks[0] = Le32(h + 40);
                masks[1] = Le32(h + 44);
                masks[2] = Le32(h + 48);
            } else {
                if (14 + 40 + 12 > b.size()) throw bad("missing bit fields");
                masks[0] = Le32(h + 40);
                masks[1] = Le32(h + 44);
                masks[2] = Le32(h + 48);
            }
            hasMasks = true;
        }
    }
    // The sign of the height carries the row order. It is taken off before the size check, which
    // expects a positive value.
    const bool topDown = hgt < 0;
    if (topDown) hgt = -hgt;
    // Each side is limited before the product is tested, because a long thin picture could pass
    // the pixel limit alone.
    if (w <= 0 || hgt <= 0 || w > kMaxSide || hgt > kMaxSide) throw bad("bad size");
    if (static_cast<long long>(w) * hgt > kMaxPicturePixels) throw bad("picture too large");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) throw bad("unsupported depth");
    const bool rle = compression == 1 || compression == 2;
    if (compression == 1 && bits != 8) throw bad("bad compression");
    if (compression == 2 && bits != 4) throw bad("bad compression");
    // Bit fields are accepted for 16 and 32 bits; other schemes that are neither plain nor RLE end
    // here.
    if (compression != 0 && !rle && !(hasMasks && (bits == 16 || bits == 32))) throw bad("unsupported compression");
    if (topDown && rle) throw bad("top-down RLE");

    // Palette
    std::vector<Color> palette;
    if (bits <= 8) {
        // Core-header palettes pack three bytes per colour, later ones four. Both start with blue,
        // green, red, so the same read serves them.
        const std::size_t entry = headerSize == 12 ? 3 : 4;
        // A stored count of 0 means the full palette for the depth, for example 16 colours at 4
        // bits.
        std::size_t count = colorsUsed ? colorsUsed : (1u << bits);
        if (count > 256) count = 256;
        std::size_t palOffset = 14 + headerSize;
        if (hasMasks && headerSize == 40) palOffset += 12;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t p = palOffset + i * entry;
            if (p + 3 > b.size()) break;
            palette.push_back(MakeColor(b[p + 2], b[p + 1], b[p]));
        }
        if (palette.empty()) throw bad("missing palette");
        // A short or cut-off palette is filled with black to exactly 2^bits entries, so any index
        // the pixel data can hold is in range. Ten colours at 4 bits gain six black ones.
        palette.resize(1u << bits, clBlack);
    }
    if (dataOffset >= b.size()) throw bad("no pixel data");

    const int W = static_cast<int>(w), H = static_cast<int>(hgt);
    // BMP rows are padded to a multiple of 4 bytes. Five pixels at 24 bits are 120 bits, (120 +
    // 31) / 32 = 4 words, so 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(W) * bits + 31) / 32) * 4;
    if (!rle) {
        // The last row may lack its padding in files written by sloppy tools.
        const std::size_t need = stride * (H - 1) + (static_cast<std::size_t>(W) * bits + 7) / 8;
        // For 5 by 3 pixels at 24 bits, need is 16 * 2 + 15 = 47 rather than 48. RLE data has no
        // length known in advance and is checked while it is decoded.
        if (dataOffset + need > b.size()) throw bad("truncated pixel data");
    }
    std::vector<Color> px(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), clBlack);
    // Maps a file row to a memory row: with H = 10, file row 0 of a bottom-up picture goes to y =
    // 9. There is no range check, so callers keep x below W and fileRow below H.
    auto put = [&](int x, int fileRow, Color c) {
        const int y = topDown ? fileRow : H - 1 - fileRow;
        px[static_cast<std::size_t>(y) * W + x] = c;
    };

    if (rle) {
        // Run-length coded rows; missing pixels stay palette entry 0's position black.
        std::size_t p = dataOffset;
        int x = 0, row = 0;
        // The palette length is a power of two here, so the mask keeps the index within it.
        auto idx = [&](int v) { return palette[static_cast<std::size_t>(v) & (palette.size() - 1)]; };
        while (p + 1 < b.size() && row < H) {
            // Data comes in byte pairs. A first byte above 0 is a run length; 0 makes the second
            // byte an end of row, end of picture, jump or literal count.
            const int n = b[p], v = b[p + 1];
            p += 2;
            if (n > 0) {
                for (int i = 0; i < n && x < W; ++i, ++x) {
                    // At 4 bits a run alternates between the two halves of its byte: n = 3 with v
                    // = 0x3A paints 3, 10, 3.
                    const int c = bits == 8 ? v : ((i & 1) ? (v & 15) : (v >> 4));
                    put(x, row, idx(c));
                }
            } else if (v == 0) {
                x = 0;
                ++row;
            } else if (v == 1) {
                break;
            } else if (v == 2) {
                // A jump moves the position without painting, so the skipped pixels stay black.
                // Landing at or past row H ends the outer loop.
                if (p + 1 >= b.size()) break;
                x += b[p];
                row += b[p + 1];
                p += 2;
            } else {
                // Here v is at least 3 and counts literal pixels, stored one per byte at 8 bits
                // and two per byte at 4.
                const std::size_t bytes = bits == 8 ? static_cast<std::size_t>(v) : (static_cast<std::size_t>(v) + 1) / 2;
                if (p + bytes > b.size()) throw bad("truncated pixel data");
                for (int i = 0; i < v; ++i, ++x) {
                    const int c = bits == 8 ? b[p + i] : ((i & 1) ? (b[p + i / 2] & 15) : (b[p + i / 2] >> 4));
                    // Pixels beyond the right edge are read but not painted; x still advances with
                    // them.
                    if (x < W) put(x, row, idx(c));
                }
                // Literal data is padded to an even length. Five pixels at 4 bits take 3 bytes,
                // and p moves on by 4 to reach the next pair.
                p += (bytes + 1) & ~static_cast<std::size_t>(1);
            }
        }
    } else {
        // Without stored masks 16-bit pixels are 5-5-5, and filling in the masks lets both kinds
        // share one decoding path.
        if (bits == 16 && !hasMasks) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        }
        for (int row = 0; row < H; ++row) {
            const std::uint8_t* r = &b[dataOffset + stride * row];
            for (int x = 0; x < W; ++x) {
                Color c;
                switch (bits) {
                    // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right
                    // by 5. At 4 bits, likewise, the even pixel is the high half.
                    case 1: c = palette[(r[x >> 3] >> (7 - (x & 7))) & 1]; break;
                    case 4: c = palette[(x & 1) ? (r[x >> 1] & 15) : (r[x >> 1] >> 4)]; break;
                    case 8: c = palette[r[x]]; break;
                    case 16: {
                        const std::uint32_t v = Le16(r + 2 * x);
                        c = MakeColor(FieldValue(v, masks[0]), FieldValue(v, masks[1]), FieldValue(v, masks[2]));
                        break;
                    }
                    case 24: c = MakeColor(r[3 * x + 2], r[3 * x + 1], r[3 * x]); break;
                    default: {
                        if (hasMasks) {
                            const std::uint32_t v = Le32(r + 4 * x);
                            c = MakeColor(FieldValue(v, masks[0]), FieldValue(v, masks[1]), FieldValue(v, masks[2]));
                        } else {
                            c = MakeColor(r[4 * x + 2], r[4 * x + 1], r[4 * x]);
                        }
                    }
                }
                put(x, row, c);
            }
        }
    }
    // All checks and allocations are done by now, and these three steps do not throw, so size and
    // pixels change together.
    width_ = W;
    height_ = H;
    pixels_ = std::move(px);
}

// ---------------------------------------------------------------- BMP writing

std::vector<std::uint8_t> Bitmap::EncodeBmp(int bits) const {
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
        throw FileError("Unsupported bitmap depth " + std::to_string(bits));
    std::vector<Color> palette;
    std::map<Color, int> index;
    // Colours are numbered in the order they first appear, from the top-left on. The map gives the
    // number for a colour, the vector the colour for a number.
    if (bits <= 8) {
        const std::size_t cap = 1u << bits;
        for (Color c : pixels_) {
            if (index.count(c)) continue;
            // Tested just before adding, so exactly cap colours still fit and the next new one
            // throws.
            if (palette.size() == cap) throw FileError("Too many colours for a " + std::to_string(bits) + "-bit bitmap");
            index[c] = static_cast<int>(palette.size());
            palette.push_back(c);
        }
        if (palette.empty()) palette.push_back(clBlack);
        // The table is written at full length, which fixes the pixel offset: 54 + 1024 = 1078 at 8
        // bits.
        palette.resize(cap, clBlack);
    }
    const std::size_t stride = ((static_cast<std::size_t>(width_) * bits + 31) / 32) * 4;
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(palette.size() * 4);
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride * height_);
    ByteWriter w;
    w.U8('B');
    w.U8('M');
    w.U32(offset + imageSize);
    w.U32(0);
    w.U32(offset);
    w.U32(40);
    w.I32(width_);
    // A positive height declares bottom-up rows, which the loop over row below must match.
    w.I32(height_);
    w.U16(1);
    w.U16(static_cast<std::uint16_t>(bits));
    w.U32(0);
    w.U32(imageSize);
    w.I32(3780);  // 96 dpi
    w.I32(3780);
    w.U32(static_cast<std::uint32_t>(palette.size()));
    w.U32(0);
    for (Color c : palette) {
        w.U8(static_cast<std::uint8_t>(BlueOf(c)));
        w.U8(static_cast<std::uint8_t>(GreenOf(c)));
        w.U8(static_cast<std::uint8_t>(RedOf(c)));
        w.U8(0);
    }
    std::vector<std::uint8_t> out = w.Bytes();
    // The zero fill supplies the row padding, and the 1-bit and 4-bit cases depend on it because
    // they OR pixels into shared bytes.
    out.resize(offset + imageSize, 0);
    for (int row = 0; row < height_; ++row) {
        const Color* src = Row(height_ - 1 - row);
        std::uint8_t* d = out.data() + offset + stride * row;
        for (int x = 0; x < width_; ++x) {
            const Color c = src[x];
            switch (bits) {
                // Each colour got its number in the palette pass, so this lookup does not insert.
                case 1: d[x >> 3] |= static_cast<std::uint8_t>(index[c] << (7 - (x & 7))); break;
                case 4: d[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? index[c] : index[c] << 4); break;
                case 8: d[x] = static_cast<std::uint8_t>(index[c]); break;
                case 24:
                    d[3 * x] = static_cast<std::uint8_t>(BlueOf(c));
                    d[3 * x + 1] = static_cast<std::uint8_t>(GreenOf(c));
                    d[3 * x + 2] = static_cast<std::uint8_t>(RedOf(c));
                    break;
                default:
                    d[4 * x] = static_cast<std::uint8_t>(BlueOf(c));
                    d[4 * x + 1] = static_cast<std::uint8_t>(GreenOf(c));
                    d[4 * x + 2] = static_cast<std::uint8_t>(RedOf(c));
                    d[4 * x + 3] = 0;
            }
        }
    }
    return out;
}

// Encoding finishes before the write is called, so having too many colours throws without touching
// the file.
void Bitmap::SaveToFile(const std::string& path, int bits) const { WriteFileBytes(path, EncodeBmp(bits)); }

// ---------------------------------------------------------------- PNG writing

namespace {

// The CRC-32 used by PNG chunks, with a table built once on the first call. Because the value is
// inverted on entry and exit, an earlier result passed as crc continues the sum over further data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// PNG stores its numbers with the highest byte first, the reverse of BMP.
void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 24));
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    Be32(out, static_cast<std::uint32_t>(data.size()));
    // Kept as an index, since the inserts may move the buffer. The checksum covers type and data
    // but not the length field in front of them.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Be32(out, Crc32(out.data() + start, out.size() - start));
}

}  // namespace

std::vector<std::uint8_t> Bitmap::EncodePng() const {
    // Scanlines of RGB, each behind the filter that leaves the smallest
    // differences (none, left, above or Paeth): pictures and scaled screens
    // deflate a quarter smaller that way.
    const std::size_t stride = 3 * static_cast<std::size_t>(width_);
    // Filters look at the unfiltered row above; for the first row that counts as zeros.
    std::vector<std::uint8_t> line(stride), above(stride, 0);
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height_) * (1 + stride));
    std::array<std::vector<std::uint8_t>, 4> tried;
    constexpr std::uint8_t kinds[4] = {0, 1, 2, 4};
    for (int y = 0; y < height_; ++y) {
        const Color* r = Row(y);
        for (int x = 0; x < width_; ++x) {
            line[3 * static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(RedOf(r[x]));
            line[3 * static_cast<std::size_t>(x) + 1] = static_cast<std::uint8_t>(GreenOf(r[x]));
            line[3 * static_cast<std::size_t>(x) + 2] = static_cast<std::uint8_t>(BlueOf(r[x]));
        }
        std::size_t best = 0;
        std::uint64_t bestCost = ~std::uint64_t{0};
        for (std::size_t k = 0; k < 4; ++k) {
            std::vector<std::uint8_t>& out = tried[k];
            out.resize(stride);
            std::uint64_t cost = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                // Left means three bytes back, the same channel of the previous pixel, and 0 for
                // the first pixel.
                const int a = i >= 3 ? line[i - 3] : 0, b = above[i], c = i >= 3 ? above[i - 3] : 0;
                int predicted = 0;
                if (kinds[k] == 1) predicted = a;
                if (kinds[k] == 2) predicted = b;
                if (kinds[k] == 4) {
                    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                    // On ties the order is left, above, above-left, which decoders rely on. With a
                    // = 100, b = 110, c = 105 the distances are 5, 5 and 0, so c is predicted.
                    predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                }
                // Differences wrap modulo 256: 5 - 10 is stored as 251. The cost treats that as a
                // distance of 5, so small negative steps count as small.
                const auto d = static_cast<std::uint8_t>(line[i] - predicted);
                out[i] = d;
                cost += d < 128 ? d : 256u - d;
            }
            // The strict comparison keeps the earlier filter on a tie, so a black first row stays
            // unfiltered.
            if (cost < bestCost) {
                bestCost = cost;
                best = k;
            }
        }
        raw.push_back(kinds[best]);
        raw.insert(raw.end(), tried[best].begin(), tried[best].end());
        // The finished row becomes the reference for the next one; the old buffer is fully
        // overwritten on the next pass.
        above.swap(line);
    }
    // Screens are mostly flat colour: deflated they shrink to a few kilobytes.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> z(size);
    // size goes in as the buffer's capacity and comes back as the bytes used, hence the resize
    // afterwards. compressBound makes the buffer large enough for one call.
    if (compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw GameError("Cannot compress the picture");
    z.resize(size);

    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> ihdr;
    Be32(ihdr, static_cast<std::uint32_t>(width_));
    Be32(ihdr, static_cast<std::uint32_t>(height_));
    // The three zeros select deflate, the standard filter set and no interlacing.
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    Chunk(out, "IHDR", ihdr);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    return out;
}

void Bitmap::SavePng(const std::string& path) const { WriteFileBytes(path, EncodePng()); }

}  // namespace plat
