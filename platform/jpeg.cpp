/*
 * Converts between JPEG data and bitmaps with libjpeg, one scanline at a time, and picks a
 * picture's loader by its extension. libjpeg reports failure through callbacks that must not
 * return, so OnError jumps back to the setjmp in DecodeJpeg or EncodeJpeg. That branch frees
 * everything and throws FileError, which keeps exceptions from passing through the library's C
 * frames. The file functions only add reading or writing around these two.
 */
#include "platform/jpeg.h"

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdio>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "platform/binary_io.h"
#include "platform/bitmap.h"
#include "platform/error.h"

namespace plat {

namespace {

// pub must stay the first member: libjpeg knows only its address, and OnError casts that back to
// the whole struct.
struct ErrorMgr {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// A file that ends early decodes as grey with only a warning: that is a damaged
// picture for us. Other warnings (stray bytes between markers) are harmless.
void OnMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings; trace messages and the remaining warnings are dropped without
    // output.
    if (level < 0 && (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER))
        OnError(cinfo);
}

}  // namespace

// The decoder's state lives in plain structs so the longjmp out of libjpeg skips no destructors.
Bitmap DecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    if (bytes.size() < 4) throw FileError("Invalid JPEG picture \"" + what + "\": file too short");
    jpeg_decompress_struct cinfo;
    ErrorMgr err;
    // jpeg_std_error fills in the default handlers, so our own are set after it. All this comes
    // before jpeg_create_decompress, which can already report an error.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.message[0] = 0;
    // Held by a plain pointer that doesn't change after setjmp, so its value is still defined
    // after a jump. row does change, which is why it is volatile.
    Bitmap* out = new Bitmap();
    JSAMPLE* volatile row = nullptr;  // set after setjmp
    // setjmp returns 0 on the direct call and 1 when a longjmp lands here.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete out;
        delete[] row;
        throw FileError("Invalid JPEG picture \"" + what + "\": " + err.message);
    }
    jpeg_create_decompress(&cinfo);
    // libjpeg reads straight from this buffer without copying it, so bytes must stay unchanged
    // until decoding ends.
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Checked before libjpeg sizes its buffers: a damaged header must not make
    // us allocate gigabytes, and no game picture comes near 16 million pixels.
    if (static_cast<long long>(cinfo.image_width) * cinfo.image_height > kMaxPicturePixels) {
        // Our own refusals put their text where OnError would and take the same jump, so there is
        // one clean-up path.
        std::snprintf(err.message, sizeof err.message, "picture too large (%u x %u)", cinfo.image_width,
                      cinfo.image_height);
        std::longjmp(err.jump, 1);
    }
    // These settings belong between the two calls: reading the header sets defaults, and starting
    // the decompressor fixes the output format. Grey pictures are expanded to three components
    // too.
    cinfo.out_color_space = JCS_RGB;
    cinfo.dct_method = JDCT_ISLOW;
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    jpeg_start_decompress(&cinfo);
    // Limits each side as well as the area: a 40000 x 10 strip has few pixels but is refused.
    if (cinfo.output_components != 3 || cinfo.output_width > 32768 || cinfo.output_height > 32768) {
        std::snprintf(err.message, sizeof err.message, "unsupported picture layout");
        std::longjmp(err.jump, 1);
    }
    const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    out->SetSize(w, h);
    row = new JSAMPLE[static_cast<std::size_t>(w) * 3];
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&cinfo, rows, 1);
        Color* d = out->Row(y);
        for (int x = 0; x < w; ++x) d[x] = MakeColor(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    delete[] row;
    Bitmap result = std::move(*out);
    delete out;
    return result;
}

Bitmap LoadJpeg(const std::string& path) { return DecodeJpeg(ReadFileBytes(path), path); }

std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bmp, int quality) {
    if (bmp.Empty()) throw FileError("Cannot encode an empty picture as JPEG");
    jpeg_compress_struct cinfo;
    ErrorMgr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    JSAMPLE* volatile row = nullptr;  // set after setjmp
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        delete[] row;
        throw FileError(std::string("JPEG encoding failed: ") + err.message);
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(bmp.Width());
    cinfo.image_height = static_cast<JDIMENSION>(bmp.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, and resets quality and dct_method, so both are chosen
    // after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    row = new JSAMPLE[static_cast<std::size_t>(bmp.Width()) * 3];
    while (cinfo.next_scanline < cinfo.image_height) {
        const Color* s = bmp.Row(static_cast<int>(cinfo.next_scanline));
        for (int x = 0; x < bmp.Width(); ++x) {
            row[3 * x] = static_cast<JSAMPLE>(RedOf(s[x]));
            row[3 * x + 1] = static_cast<JSAMPLE>(GreenOf(s[x]));
            row[3 * x + 2] = static_cast<JSAMPLE>(BlueOf(s[x]));
        }
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    delete[] row;
    // mem and memSize are final only after jpeg_finish_compress. libjpeg allocates the buffer with
    // malloc, hence std::free instead of delete.
    std::vector<std::uint8_t> out(mem, mem + memSize);
    std::free(mem);
    return out;
}

void SaveJpeg(const Bitmap& bmp, const std::string& path, int quality) {
    // Encoding finishes before the write starts, so a failed encode leaves an existing file alone.
    WriteFileBytes(path, EncodeJpeg(bmp, quality));
}

Bitmap LoadPicture(const std::string& path) {
    std::string ext;
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of("/\\");
    // A dot counts only after the last separator: "pics.v2/title" has no extension, "title.JPG"
    // gives ".jpg". The cast is there because tolower is undefined for negative char values.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        for (char c : path.substr(dot)) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".jpg" || ext == ".jpeg") return LoadJpeg(path);
    Bitmap b;
    b.LoadFromFile(path);
    return b;
}

}  // namespace plat
