// The BMP loader over arbitrary bytes, from memory and from a file: it may
// refuse the picture, but never crash, and a refused load keeps the old bitmap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/binary_io.h"
#include "platform/bitmap.h"
#include "platform/error.h"
#include "platform/jpeg.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = FuzzScratchPath("bmp.bmp");
    const std::vector<std::uint8_t> bytes(data, data + size);

    plat::Bitmap bmp(3, 2, plat::clRed);
    try {
        bmp.LoadFromBmp(bytes, "fuzz");
    } catch (const plat::FileError&) {
        if (bmp.Width() != 3 || bmp.Height() != 2 || bmp.Pixel(2, 1) != plat::clRed) __builtin_trap();
        bmp = plat::Bitmap();
    }
    if (!bmp.Empty() && static_cast<long>(bmp.Width()) * bmp.Height() <= (1L << 20)) {
        // What was read saves and reads back the same.
        plat::Bitmap back;
        back.LoadFromBmp(bmp.EncodeBmp(32));
        if (back.Width() != bmp.Width() || back.Height() != bmp.Height()) __builtin_trap();
        for (int y = 0; y < bmp.Height(); ++y)
            for (int x = 0; x < bmp.Width(); ++x)
                if (back.Pixel(x, y) != bmp.Pixel(x, y)) __builtin_trap();
    }

    plat::WriteFileBytes(path, bytes);
    plat::Bitmap fromFile;
    try {
        fromFile = plat::LoadPicture(path);
        if (bmp.Empty() || fromFile.Width() != bmp.Width() || fromFile.Height() != bmp.Height()) __builtin_trap();
    } catch (const plat::FileError&) {
        if (!bmp.Empty()) __builtin_trap();
    }
    return 0;
}
