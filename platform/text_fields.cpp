/*
 * Text is cut by moving string views over the caller's characters. TrimView and TrimRightView
 * return such views, so the caller's text must outlive them, while Split and TextLines copy each
 * part out. ParseInt trims nothing, so a blank in its input makes it fail.
 */
#include "platform/text_fields.h"

#include <charconv>
#include <cstdint>
#include <system_error>

namespace plat {

std::string_view TrimView(std::string_view s, std::string_view blanks) {
    const std::size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(blanks) - a + 1);
}

std::string Trim(std::string_view s, std::string_view blanks) { return std::string(TrimView(s, blanks)); }

std::string_view TrimRightView(std::string_view s, std::string_view blanks) {
    const std::size_t b = s.find_last_not_of(blanks);
    return b == std::string_view::npos ? std::string_view{} : s.substr(0, b + 1);
}

std::vector<std::string> Split(std::string_view s, char sep, std::string_view blanks) {
    std::vector<std::string> out;
    for (;;) {
        const std::size_t at = s.find(sep);
        // Without a separator, at is npos and substr takes the rest, so "a, b," split at commas
        // gives "a", "b" and an empty part.
        out.push_back(Trim(s.substr(0, at), blanks));
        if (at == std::string_view::npos) return out;
        s.remove_prefix(at + 1);
    }
}

std::optional<long> ParseInt(std::string_view s) {
    // from_chars takes a minus but no plus.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // Without this check "+-5" would be read as -5.
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    std::int32_t v = 0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // "12x" stops at the x and 3000000000 overflows 32 bits; both are refused.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return v;
}

std::vector<std::string> TextLines(std::string_view text) {
    std::vector<std::string> out;
    // "a\n" leaves nothing after its line end and gives one line; "a\n\nb" gives three, the middle
    // one empty.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return out;
}

}  // namespace plat
