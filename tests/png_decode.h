/*
 * Unpacks a PNG held in memory, checking each layer on the way, and compares the outcome with a
 * bitmap. DecodePng walks the chunks, joins the IDAT data into one zlib stream, inflates it,
 * checks its Adler-32 and then undoes the row filters. The first fault ends the work and leaves
 * its text in Decoded::error. SamePixels hands that text on before it looks at a pixel, so a test
 * can chain the two and expect an empty string.
 */
#pragma once
// A reader for the PNG files the layer writes (8-bit RGB, filtered, deflated), written
// apart from the writer: bit-by-bit CRC-32, a raw inflate that leaves the
// zlib trailer to us, Adler-32 from its closed sum. Every fault is reported as
// text, so a test shows what broke.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/bitmap.h"
#include "platform/color.h"

namespace png_test {

// CRC-32 of ISO-HDLC (reflected 0x04C11DB7), one bit at a time.
inline std::uint32_t BitwiseCrc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial
        // is mixed in without a branch. 0xEDB88320 is 0x04C11DB7 with its bits reversed.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Adler-32 as A = 1 + sum d_i and B = n + sum (n - i) d_i, both mod 65521.
inline std::uint32_t ClosedAdler32(const std::vector<std::uint8_t>& d) {
    const std::uint64_t n = d.size();
    // The sums are reduced only at the end, so b must fit 64 bits, which holds up to some 380
    // million bytes. For the bytes 1, 2: a = 1+1+2 = 4, b = 2 + 2*1 + 1*2 = 6, result 0x00060004.
    std::uint64_t a = 1, b = n % 65521;
    for (std::uint64_t i = 0; i < n; ++i) {
        a += d[i];
        b += (n - i) * d[i];
    }
    return static_cast<std::uint32_t>(((b % 65521) << 16) | (a % 65521));
}

// After a fault the fields keep what was read up to it, so pixels may be empty or partial although
// width and height are set. Pixel checks no range.
struct Decoded {
    std::string error;  // empty when the file is sound
    int width = 0;
    int height = 0;
    std::vector<std::string> chunks;  // chunk types in file order
    std::size_t compressedBytes = 0;  // of the zlib stream
    int filteredRows = 0;             // scanlines behind a filter other than none
    std::vector<plat::Color> pixels;  // row-major, 0x00RRGGBB
    plat::Color Pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::uint32_t Be32(const std::uint8_t* p) {
    // The bytes are widened before the shift: as a plain int, a first byte of 0x80 or more would
    // be shifted into the sign bit.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

inline Decoded DecodePng(const std::vector<std::uint8_t>& f) {
    Decoded out;
    auto fail = [&](const std::string& why) {
        out.error = why;
        return out;
    };
    const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) return fail("no PNG signature");
    std::vector<std::uint8_t> z;
    bool ended = false;
    for (std::size_t pos = 8; pos < f.size();) {
        if (ended) return fail("bytes after IEND");
        // 12 is the least a chunk takes: length, type and CRC, 4 bytes each. With that many left,
        // the subtraction in the next length test cannot wrap.
        if (f.size() - pos < 12) return fail("cut-off chunk at " + std::to_string(pos));
        const std::uint32_t len = Be32(&f[pos]);
        if (f.size() - pos - 12 < len) return fail("chunk longer than the file at " + std::to_string(pos));
        const std::string type(f.begin() + static_cast<std::ptrdiff_t>(pos + 4), f.begin() + static_cast<std::ptrdiff_t>(pos + 8));
        const std::uint8_t* data = &f[pos + 8];
        const std::uint32_t crc = Be32(&f[pos + 8 + len]);
        // The CRC covers type and data but not the length field.
        if (crc != BitwiseCrc32(&f[pos + 4], len + 4)) return fail("bad CRC of chunk " + type);
        out.chunks.push_back(type);
        if (type == "IHDR") {
            // The type is already in the list, so a size of 1 means IHDR came first; a second IHDR
            // fails here too.
            if (out.chunks.size() != 1 || len != 13) return fail("IHDR misplaced or not 13 bytes");
            out.width = static_cast<int>(Be32(data));
            out.height = static_cast<int>(Be32(data + 4));
            // A size of 2^31 or more turns negative in the int and is refused here as well.
            if (out.width <= 0 || out.height <= 0) return fail("empty picture");
            if (data[8] != 8 || data[9] != 2 || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return fail("not 8-bit RGB, deflate, filter 0, no interlace");
        } else if (type == "IDAT") {
            if (out.chunks.front() != "IHDR") return fail("IDAT before IHDR");
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            if (len != 0) return fail("IEND with data");
            ended = true;
        } else if (type[0] >= 'A' && type[0] <= 'Z') {
            return fail("unknown critical chunk " + type);
        }
        pos += 12 + len;
    }
    if (!ended) return fail("no IEND");
    if (out.width == 0) return fail("no IHDR");

    // zlib: header, one deflate stream, Adler-32 of the inflated bytes.
    out.compressedBytes = z.size();
    if (z.size() < 6) return fail("zlib stream too short");
    // Example: 0x78 0x9C has method 8 and window 7, and 0x789C = 30876 = 31 * 996. Bit 0x20 would
    // announce a preset dictionary.
    if ((z[0] & 0x0F) != 8 || (z[0] >> 4) > 7 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[1] & 0x20) != 0)
        return fail("bad zlib header");
    std::vector<std::uint8_t> raw;
    z_stream s{};
    // Negative window bits select raw deflate, so zlib neither expects the two header bytes nor
    // checks the trailer.
    if (inflateInit2(&s, -15) != Z_OK) return fail("inflate cannot start");
    s.next_in = z.data() + 2;
    s.avail_in = static_cast<uInt>(z.size() - 2);
    int rc = Z_OK;
    std::uint8_t buf[65536];
    // A cut-off stream cannot loop forever: once inflate makes no progress it returns Z_BUF_ERROR.
    while (rc == Z_OK) {
        s.next_out = buf;
        s.avail_out = sizeof buf;
        rc = inflate(&s, Z_NO_FLUSH);
        raw.insert(raw.end(), buf, buf + (sizeof buf - s.avail_out));
    }
    const std::size_t used = z.size() - s.avail_in;
    inflateEnd(&s);
    if (rc != Z_STREAM_END) return fail("bad deflate data");
    // Exactly four bytes must remain, which also keeps the Be32 below inside z.
    if (used + 4 != z.size()) return fail("zlib stream does not end with its Adler-32");
    if (Be32(&z[used]) != ClosedAdler32(raw)) return fail("bad Adler-32");

    const std::size_t stride = 1 + 3 * static_cast<std::size_t>(out.width);
    if (raw.size() != stride * static_cast<std::size_t>(out.height)) return fail("scanlines do not fill the picture");
    // Undo the scanline filters, as the PNG standard gives them.
    std::vector<std::uint8_t> prev(stride - 1, 0), cur(stride - 1);
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = &raw[stride * static_cast<std::size_t>(y)];
        const int filter = row[0];
        if (filter > 4) return fail("scanline " + std::to_string(y) + " has filter " + std::to_string(filter));
        if (filter != 0) ++out.filteredRows;
        for (std::size_t i = 0; i + 1 < stride; ++i) {
            // Left, above and above-left, one pixel (3 bytes) apart; cur already holds unfiltered
            // bytes there.
            const int a = i >= 3 ? cur[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0;
            int p = 0;
            switch (filter) {
                case 1: p = a; break;
                case 2: p = b; break;
                case 3: p = (a + b) / 2; break;
                case 4: {
                    const int e = a + b - c, ea = e > a ? e - a : a - e, eb = e > b ? e - b : b - e,
                              ec = e > c ? e - c : c - e;
                    // Ties go to a, then b. With a=50, b=60, c=52: e=58, distances 8, 2, 6, so b
                    // is taken.
                    p = (ea <= eb && ea <= ec) ? a : (eb <= ec ? b : c);
                    break;
                }
                default: break;
            }
            // The cast wraps modulo 256: 200 + 100 gives 44.
            cur[i] = static_cast<std::uint8_t>(row[1 + i] + p);
        }
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* px = &cur[3 * static_cast<std::size_t>(x)];
            out.pixels.push_back(plat::MakeColor(px[0], px[1], px[2]));
        }
        prev.swap(cur);
    }
    return out;
}

// The pixels of a decoded picture against a bitmap; the first difference as text.
inline std::string SamePixels(const Decoded& d, const plat::Bitmap& b) {
    if (!d.error.empty()) return d.error;
    if (d.width != b.Width() || d.height != b.Height())
        return "size " + std::to_string(d.width) + "x" + std::to_string(d.height) + ", bitmap " + std::to_string(b.Width()) +
               "x" + std::to_string(b.Height());
    // The bitmap's top byte is masked off, since decoded colours leave it 0.
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (d.Pixel(x, y) != (b.Pixel(x, y) & 0xFFFFFFu))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
    return "";
}

}  // namespace png_test
