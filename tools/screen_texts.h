#pragma once
// The text files of the data folder: ship names, rank titles, the level
// layout, the nation texts, the help page and the display-mode script.
#include <string>
#include <vector>

namespace tools::txt {

struct NameBlock {
    int nameClass = 0;
    std::string title;
    std::vector<std::string> names;  // 10, 15 or 20, each at most 15 characters
};

// The name classes every navy's file must hold, one per unit-type family.
const std::vector<int>& RequiredNameClasses();

// Readers of the sources in tools/content/screens; raise GameError on a bad source.
std::vector<NameBlock> ReadNameSource(const std::string& path);
std::vector<std::string> ReadRankSource(const std::string& path);
std::string ReadLevelSource(const std::string& path);

// Writers of the game's fixed-column formats.
std::string FormatNameFile(const std::vector<NameBlock>& blocks);
std::string FormatRankFile(const std::vector<std::string>& titles);

// UTF-8 source text as the game's single-byte Latin-1.
std::string ToLatin1(const std::string& utf8);

std::string DisplayModeScript();

}  // namespace tools::txt
