#pragma once
// Contact sheets of the sprite sheets and a small demo map, as PNG files, for
// looking at the art.
#include <string>

namespace tools {

// Reads the sheets from dataDir/BMP and writes PNGs into outDir.
void WriteSpritePreviews(const std::string& dataDir, const std::string& outDir);

}  // namespace tools
