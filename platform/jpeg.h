#pragma once
// JPEG pictures through libjpeg: full-size decode with the accurate integer
// transform into a bitmap, and encoding for the data builder.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace plat {

// Raise FileError for a missing, truncated or damaged file.
Bitmap LoadJpeg(const std::string& path);
Bitmap DecodeJpeg(const std::vector<std::uint8_t>& bytes, const std::string& what = "JPEG picture");

// quality 1..100 (clamped); written via temp file and rename.
void SaveJpeg(const Bitmap& bmp, const std::string& path, int quality = 90);
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& bmp, int quality = 90);

// A picture file by its extension: ".jpg"/".jpeg" (any case) as JPEG, else BMP.
Bitmap LoadPicture(const std::string& path);

}  // namespace plat
