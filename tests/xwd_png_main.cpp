// Turns the frame buffer file of Xvfb (-fbdir, XWD format) into a PNG,
// optionally cut to a rectangle: the screenshots of the game under Xvfb.
// Given a block size n as well, it also checks that the cut is made of
// uniform n x n squares (a screen scaled pixel for pixel) and fails if not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/binary_io.h"
#include "platform/bitmap.h"

namespace {
// Joins four bytes, the highest first. Nothing here checks bounds, so the caller must know that at
// + 3 lies inside the buffer.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
           std::uint32_t{b[at + 3]};
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7 && argc != 8) {
        std::fprintf(stderr, "usage: %s XWD PNG [x y w h [n]]\n", argv[0]);
        return 2;
    }
    try {
        const std::vector<std::uint8_t> f = plat::ReadFileBytes(argv[1]);
        // The header fields read below end at byte 79, so this length covers them all.
        if (f.size() < 100) throw std::runtime_error("short XWD file");
        const std::uint32_t headerSize = Be32(f, 0), width = Be32(f, 16), height = Be32(f, 20);
        const std::uint32_t byteOrder = Be32(f, 28), bpp = Be32(f, 44), bytesPerLine = Be32(f, 48);
        const std::uint32_t ncolors = Be32(f, 76);
        if (bpp != 32) throw std::runtime_error("only 32-bit frame buffers");
        // The pixels follow the header and a table of 12 bytes per colour: a 160-byte header with
        // 256 colours puts them at 160 + 3072 = 3232.
        const std::size_t data = headerSize + std::size_t{ncolors} * 12;
        if (data + std::size_t{bytesPerLine} * height > f.size()) throw std::runtime_error("truncated XWD file");
        int x0 = 0, y0 = 0, w = static_cast<int>(width), h = static_cast<int>(height);
        if (argc >= 7) {
            x0 = std::atoi(argv[3]);
            y0 = std::atoi(argv[4]);
            w = std::atoi(argv[5]);
            h = std::atoi(argv[6]);
        }
        // Pixels of the cut that lie outside the screen are skipped below and keep this black.
        plat::Bitmap out(w, h, plat::clBlack);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int sx = x0 + x, sy = y0 + y;
                if (sx < 0 || sy < 0 || sx >= static_cast<int>(width) || sy >= static_cast<int>(height)) continue;
                const std::size_t at = data + std::size_t(sy) * bytesPerLine + std::size_t(sx) * 4;
                // Order 0 has the lowest byte first, other values the highest. The bytes 11 22 33
                // 00 and 00 33 22 11 (hex) thus both give 0x332211.
                const std::uint32_t v = byteOrder == 0 ? (std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 |
                                                          std::uint32_t{f[at + 2]} << 16)
                                                       : (std::uint32_t{f[at + 1]} << 16 | std::uint32_t{f[at + 2]} << 8 |
                                                          std::uint32_t{f[at + 3]});
                out.SetPixel(x, y, v & 0xFFFFFF);
            }
        }
        // Saved before the squares are checked, so the picture exists even when the exit code is
        // 3.
        out.SavePng(argv[2]);
        const int n = argc == 8 ? std::atoi(argv[7]) : 0;
        if (n > 1) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // Each pixel is compared with the top left one of its square, counted from the
                    // corner of the cut: with n = 3, x = 7 looks at x = 6.
                    if (out.Pixel(x, y) == out.Pixel(x - x % n, y - y % n)) continue;
                    std::fprintf(stderr, "%s: the %d x %d square at %d, %d is not of one colour\n", argv[2], n, n,
                                 x - x % n, y - y % n);
                    return 3;
                }
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
