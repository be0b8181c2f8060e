#pragma once
// A length-prefixed string with a declared maximum, as stored in records and
// files: one length byte and N character bytes, whatever the length. Bytes past
// the length keep what an earlier, longer value left there, so a record read
// and written back is unchanged byte for byte.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

template <int N>
struct ShortString {
    static_assert(N >= 1 && N <= 255);
    static constexpr int kMax = N;
    static constexpr int kBytes = N + 1;

    std::uint8_t length = 0;
    std::array<char, N> chars{};

    ShortString() = default;
    ShortString(std::string_view s) { Assign(s); }  // NOLINT: assignable from text like the original strings

    // Longer text is cut to N characters, as assignment to a string[N] does.
    void Assign(std::string_view s) {
        length = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), N));
        std::copy_n(s.data(), length, chars.data());
    }
    ShortString& operator=(std::string_view s) {
        Assign(s);
        return *this;
    }
    std::string Str() const { return std::string(chars.data(), std::min<int>(length, N)); }
    std::string_view View() const { return std::string_view(chars.data(), std::min<int>(length, N)); }
    bool Empty() const { return length == 0; }
    void Clear() { length = 0; }  // the characters stay, as a reset of the length byte leaves them

    bool operator==(std::string_view s) const { return View() == s; }
};

}  // namespace plat
