/*
 * Defines a text build step and a text check that do nothing.
 */
#include "tools/builders.h"

namespace tools {

void BuildTextContent(const std::string&, const std::string&) {}
void ValidateTextContent(const std::string&, std::vector<std::string>&) {}

}  // namespace tools
