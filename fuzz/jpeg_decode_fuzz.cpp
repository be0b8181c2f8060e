// The JPEG decoder over arbitrary bytes, from memory and from a file: a
// damaged picture raises FileError, never crashes, leaks or hangs.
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
    static const std::string path = FuzzScratchPath("jpeg.JPG");
    const std::vector<std::uint8_t> bytes(data, data + size);

    bool decoded = false;
    int w = 0, h = 0;
    try {
        const plat::Bitmap bmp = plat::DecodeJpeg(bytes, "fuzz");
        if (bmp.Empty()) __builtin_trap();
        decoded = true;
        w = bmp.Width();
        h = bmp.Height();
    } catch (const plat::FileError&) {
    }

    plat::WriteFileBytes(path, bytes);
    try {
        const plat::Bitmap bmp = plat::LoadPicture(path);
        if (!decoded || bmp.Width() != w || bmp.Height() != h) __builtin_trap();
    } catch (const plat::FileError&) {
        if (decoded) __builtin_trap();
    }
    return 0;
}
