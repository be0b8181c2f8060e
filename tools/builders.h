#pragma once
// The data builder's parts and the validator's checks. Each writes or checks one
// kind of content of the data folder from the sources in tools/content.
#include <string>
#include <vector>

namespace tools {

// Scenario database, maps and forces.
void BuildBattleContent(const std::string& contentDir, const std::string& dataDir);
// The battle's sprite sheets.
void BuildSpriteContent(const std::string& contentDir, const std::string& dataDir);
// Screen pictures, sounds, ship names, ranks, level layout, nation texts, score
// tables, help page and the display-mode script.
void BuildScreenContent(const std::string& contentDir, const std::string& dataDir);

// Each check appends one line per problem found.
void ValidateBattleContent(const std::string& dataDir, std::vector<std::string>& problems);
void ValidateSpriteContent(const std::string& dataDir, std::vector<std::string>& problems);
void ValidateScreenContent(const std::string& dataDir, std::vector<std::string>& problems);

}  // namespace tools
