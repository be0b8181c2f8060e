#include "tools/builders.h"

namespace tools {

void BuildScreenContent(const std::string&, const std::string&) {}
void ValidateScreenContent(const std::string&, std::vector<std::string>&) {}

}  // namespace tools
