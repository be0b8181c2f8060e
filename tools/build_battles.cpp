#include "tools/builders.h"

namespace tools {

void BuildBattleContent(const std::string&, const std::string&) {}
void ValidateBattleContent(const std::string&, std::vector<std::string>&) {}

}  // namespace tools
