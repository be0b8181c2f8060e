/*
 * Both functions have empty bodies, so art content yields no files and no problems.
 */
#include "tools/builders.h"

namespace tools {

void BuildArtContent(const std::string&, const std::string&) {}
void ValidateArtContent(const std::string&, std::vector<std::string>&) {}

}  // namespace tools
