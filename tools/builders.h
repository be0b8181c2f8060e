#pragma once
// The data builder's parts and the validator's checks. Each writes or checks one
// kind of content of the data folder from the sources in tools/content.
#include <string>
#include <vector>

namespace tools {

// Text and table content: scenario database, maps, forces, ship names, ranks,
// level layout, nation texts, score tables, help page, the display-mode script.
void BuildTextContent(const std::string& contentDir, const std::string& dataDir);
// Pictures (sprite sheets, screen pictures, JPEG files) and sounds.
void BuildArtContent(const std::string& contentDir, const std::string& dataDir);

// Each check appends one line per problem found.
void ValidateTextContent(const std::string& dataDir, std::vector<std::string>& problems);
void ValidateArtContent(const std::string& dataDir, std::vector<std::string>& problems);

}  // namespace tools
