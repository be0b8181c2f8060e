#pragma once
// Fields of text files: blanks trimmed, lines and separated parts split.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The blanks around a field: spaces and tabs.
inline constexpr std::string_view kBlanks = " \t";

std::string_view TrimView(std::string_view s, std::string_view blanks = kBlanks);
std::string Trim(std::string_view s, std::string_view blanks = kBlanks);
std::string_view TrimRightView(std::string_view s, std::string_view blanks = kBlanks);

// The parts between the separators, each trimmed; n separators give n + 1 parts.
std::vector<std::string> Split(std::string_view s, char sep, std::string_view blanks = kBlanks);

// A whole number: one sign at most, then decimal digits and nothing else,
// within the 32-bit range; nullopt for anything else.
std::optional<long> ParseInt(std::string_view s);

// The lines of a text, without their line ends ("\n" or "\r\n"); a last line
// without a line end counts, an empty text has no lines.
std::vector<std::string> TextLines(std::string_view text);

}  // namespace plat
