#pragma once
// Keyboard and mouse vocabulary of the window layer. Key codes follow the
// classic desktop virtual-key numbering, so letters are their upper-case
// ASCII codes and digits their ASCII codes.
#include <cstdint>

namespace plat {

using KeyCode = int;

namespace key {
constexpr KeyCode Back = 0x08;
constexpr KeyCode Tab = 0x09;
constexpr KeyCode Return = 0x0D;
constexpr KeyCode Shift = 0x10;
constexpr KeyCode Control = 0x11;
constexpr KeyCode Alt = 0x12;
constexpr KeyCode Pause = 0x13;
constexpr KeyCode Escape = 0x1B;
constexpr KeyCode Space = 0x20;
constexpr KeyCode PageUp = 0x21;
constexpr KeyCode PageDown = 0x22;
constexpr KeyCode End = 0x23;
constexpr KeyCode Home = 0x24;
constexpr KeyCode Left = 0x25;
constexpr KeyCode Up = 0x26;
constexpr KeyCode Right = 0x27;
constexpr KeyCode Down = 0x28;
constexpr KeyCode Insert = 0x2D;
constexpr KeyCode Delete = 0x2E;
constexpr KeyCode F1 = 0x70;
constexpr KeyCode F2 = 0x71;
constexpr KeyCode F3 = 0x72;
constexpr KeyCode F4 = 0x73;
constexpr KeyCode F5 = 0x74;
constexpr KeyCode F6 = 0x75;
constexpr KeyCode F7 = 0x76;
constexpr KeyCode F8 = 0x77;
constexpr KeyCode F9 = 0x78;
constexpr KeyCode F10 = 0x79;
constexpr KeyCode F11 = 0x7A;
constexpr KeyCode F12 = 0x7B;
constexpr KeyCode Limit = 0x100;  // codes are below this
}  // namespace key

// Modifier keys and mouse buttons held, as a bit set.
using ShiftState = std::uint8_t;
constexpr ShiftState ssShift = 1;
constexpr ShiftState ssAlt = 2;
constexpr ShiftState ssCtrl = 4;
constexpr ShiftState ssLeft = 8;
constexpr ShiftState ssRight = 16;
constexpr ShiftState ssMiddle = 32;
constexpr ShiftState ssDouble = 64;

enum class MouseButton { Left, Right, Middle };

// Whether a key is down right now: as of the newest input the window layer
// has taken from the desktop (or a test has posted), dispatched or not.
bool IsKeyDown(KeyCode k);
// Tests and the synthetic close request set key states directly.
void SetKeyDown(KeyCode k, bool down);
void ClearKeyStates();

enum class Cursor { Default, Arrow, HandPoint, Cross, SizeWE, SizeNS, IBeam, Wait };

}  // namespace plat

#include <string>
#include <string_view>

namespace plat {

// The game's texts are Latin-1; the desktop speaks UTF-8.
inline std::string Latin1ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Characters outside Latin-1 become '?'.
inline std::string Utf8ToLatin1(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        int len = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
        unsigned code = (len == 2) ? (c & 0x1F) : (len == 3) ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 1 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) ok = false;
            code = (code << 6) | (d & 0x3F);
        }
        out.push_back(ok && code < 0x100 ? static_cast<char>(code) : '?');
        i += ok ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}

}  // namespace plat
