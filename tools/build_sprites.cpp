#include "tools/builders.h"

namespace tools {

void BuildSpriteContent(const std::string&, const std::string&) {}
void ValidateSpriteContent(const std::string&, std::vector<std::string>&) {}

}  // namespace tools
