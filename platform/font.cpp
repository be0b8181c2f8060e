/*
 * Turns a font's face name, height and style flags into an opened SDL_ttf handle, then measures
 * text with it or renders the text into an alpha mask. A request goes from face name to family,
 * from family to file path and from path to handle; RenderText puts a mask cache on top of that
 * chain. Paths, handles and masks live in function-local static maps without locks, so calls have
 * to come from one thread. A missing font or failed step ends in a width of 0 or an empty mask,
 * not in an exception.
 */
#include "platform/font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unordered_map>

namespace plat {

// ---------------------------------------------------------------- sizes

int Font::Size() const {
    // Points from pixels, rounded half away from zero like the desktop's MulDiv.
    return (height_ * 72 + kPixelsPerInch / 2) / kPixelsPerInch;
}

void Font::SetSize(int points) {
    if (points < 0) points = -points;
    // Adding 36, half of 72, rounds to the nearest pixel, which works only because the sign is
    // gone by now. 8 points give (768 + 36) / 72 = 11, and Size() turns 11 back into (792 + 48) /
    // 96 = 8.
    height_ = (points * kPixelsPerInch + 36) / 72;
}

void Font::SetHeight(int pixels) { height_ = pixels < 0 ? -pixels : pixels; }

// ---------------------------------------------------------------- faces

FontFamily FamilyOfFace(std::string_view face) {
    // Spaces are dropped so that one spelling covers both forms: "MS Sans Serif" becomes
    // "mssansserif".
    std::string f;
    for (char c : face)
        if (c != ' ') f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (f.find("courier") != std::string::npos || f.find("curier") != std::string::npos ||
        f.find("mono") != std::string::npos)
        return FontFamily::Mono;
    // "mssansserif" contains "serif" as well, so the inner test sends such names on to Sans.
    if (f.find("times") != std::string::npos || f.find("serif") != std::string::npos) {
        if (f.find("sansserif") == std::string::npos) return FontFamily::Serif;
    }
    return FontFamily::Sans;
}

namespace {

bool FileExists(const std::string& path) {
    // stat follows links, so a link to a regular file counts and a folder does not. The empty path
    // is refused first because FcMatch returns one when it finds nothing.
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const char* FamilyName(FontFamily f) {
    switch (f) {
        case FontFamily::Mono: return "Mono";
        case FontFamily::Serif: return "Serif";
        default: return "Sans";
    }
}

std::string FcMatch(const std::string& pattern) {
    // The shell sees the pattern between single quotes, so it must not contain one; FindFontFile
    // builds it from fixed words only.
    const std::string cmd = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    // A missing fc-match does not end here: the shell still starts, and the output is simply
    // empty.
    if (!p) return {};
    std::string out;
    char buf[512];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

std::string FindFontFile(FontFamily family, bool bold, bool italic) {
    static std::map<std::tuple<int, bool, bool>, std::string> cache;
    const auto key = std::make_tuple(static_cast<int>(family), bold, italic);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string style = bold && italic ? "BoldItalic" : bold ? "Bold" : italic ? "Italic" : "Regular";
    std::string found;
    // The fixed path goes first because it costs one stat, while fc-match starts a process.
    const std::string debian =
        std::string("/usr/share/fonts/truetype/liberation2/Liberation") + FamilyName(family) + "-" + style + ".ttf";
    if (FileExists(debian)) {
        found = debian;
    } else {
        std::string pattern = std::string("Liberation ") + FamilyName(family);
        if (bold) pattern += ":bold";
        if (italic) pattern += ":italic";
        // fc-match answers with the closest font it knows, so the file may belong to another face
        // than Liberation.
        const std::string m = FcMatch(pattern);
        if (FileExists(m)) found = m;
    }
    // Failures are stored too, as "", so fc-match runs at most once per combination; a font
    // installed later is noticed only after a restart.
    cache[key] = found;
    return found;
}

// ---------------------------------------------------------------- rendering

namespace {

struct TtfCloser {
    void operator()(TTF_Font* f) const {
        // The font cache is static and is destroyed at program exit, possibly after TTF_Quit, when
        // closing a font is no longer allowed.
        if (f && TTF_WasInit()) TTF_CloseFont(f);
    }
};

bool EnsureTtf() {
    static int state = 0;  // 0 untried, 1 ready, -1 failed
    if (state == 0) state = TTF_Init() == 0 ? 1 : -1;
    return state == 1;
}

// Opened fonts by file, size and synthesised style.
TTF_Font* OpenFont(const Font& font) {
    if (!EnsureTtf()) return nullptr;
    const FontFamily fam = FamilyOfFace(font.name);
    std::string file = FindFontFile(fam, font.bold, font.italic);
    // Stays 0 when a file with the wanted style exists; otherwise a real bold face would be
    // emboldened a second time.
    int synth = 0;
    if (file.empty()) {
        // Fall back to the regular face and let the renderer embolden or slant it.
        file = FindFontFile(fam, false, false);
        if (font.bold) synth |= TTF_STYLE_BOLD;
        if (font.italic) synth |= TTF_STYLE_ITALIC;
    }
    if (file.empty()) return nullptr;
    const int px = font.Height() > 0 ? font.Height() : 1;
    const int style = synth | (font.underline ? TTF_STYLE_UNDERLINE : 0) | (font.strikeOut ? TTF_STYLE_STRIKETHROUGH : 0);
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<TTF_Font, TtfCloser>> fonts;
    // The key holds the file, not the face name, so Arial and MS Sans Serif of one size share a
    // handle. The style belongs in it because TTF_SetFontStyle changes the handle itself.
    auto key = std::make_tuple(file, px, style);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        TTF_Font* f = TTF_OpenFont(file.c_str(), px);
        if (f) {
            TTF_SetFontStyle(f, style);
            // Plain advances, as the desktop's text output uses.
            TTF_SetFontKerning(f, 0);
        }
        // A null handle is stored as well, so a file that fails to open is not tried again. The
        // map keeps ownership and callers only borrow the pointer.
        it = fonts.emplace(key, std::unique_ptr<TTF_Font, TtfCloser>(f)).first;
    }
    return it->second.get();
}

std::string Latin1ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        // Advance stops at the same zero byte, so the measured and the rendered text agree.
        if (c == 0) break;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // The top two bits go into the first byte and the low six into the second: 0xE9
            // becomes 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The colour is left out because a mask holds coverage only, so one mask serves text of every
// colour. The letter packs the four style flags and also ends the height digits: 11 pixels in bold
// italic give "11d".
std::string CacheKey(const Font& font, std::string_view text) {
    std::string k = font.name;
    k += '\0';
    k += std::to_string(font.Height());
    k += static_cast<char>('a' + (font.bold ? 1 : 0) + (font.italic ? 2 : 0) + (font.underline ? 4 : 0) +
                          (font.strikeOut ? 8 : 0));
    k += '\0';
    k.append(text.data(), text.size());
    return k;
}

}  // namespace

namespace {

// Sum of the glyph advances; also the leftmost overhang of the first glyph.
int Advance(TTF_Font* f, std::string_view text, int* overhang) {
    int w = 0;
    if (overhang) *overhang = 0;
    bool first = true;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == 0) break;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
        // Latin-1 codes equal the first 256 Unicode code points, so the byte serves directly as
        // the code point. A glyph without metrics adds no width and does not count as the first.
        if (TTF_GlyphMetrics32(f, c, &minx, &maxx, &miny, &maxy, &adv) != 0) continue;
        if (first && overhang && minx < 0) *overhang = -minx;
        first = false;
        w += adv;
    }
    return w;
}

}  // namespace

const TextMask& RenderText(const Font& font, std::string_view text) {
    static const TextMask empty;
    static std::unordered_map<std::string, TextMask> cache;
    if (text.empty()) return empty;
    std::string key = CacheKey(font, text);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TTF_Font* f = OpenFont(font);
    if (!f) return empty;
    const std::string utf8 = Latin1ToUtf8(text);
    if (utf8.empty()) return empty;
    TextMask mask;
    Advance(f, text, &mask.originX);
    // White at full opacity makes the surface's alpha channel the pure coverage, the one channel
    // copied below.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (s) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (conv) {
            SDL_LockSurface(conv);
            mask.width = conv->w;
            mask.height = conv->h;
            mask.alpha.resize(static_cast<std::size_t>(conv->w) * static_cast<std::size_t>(conv->h));
            for (int y = 0; y < conv->h; ++y) {
                // Rows are found through pitch, since a surface row may be longer than its pixels
                // need.
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(conv->pixels) +
                                                                         static_cast<std::ptrdiff_t>(y) * conv->pitch);
                for (int x = 0; x < conv->w; ++x)
                    mask.alpha[static_cast<std::size_t>(y) * conv->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
            }
            SDL_UnlockSurface(conv);
            SDL_FreeSurface(conv);
        }
    }
    // Long-running screens draw ever new numbers; keep the cache bounded.
    if (cache.size() > 2000) cache.clear();
    // Clearing comes before the insert so that the new mask survives it. It also ends the life of
    // references returned earlier.
    return cache.emplace(std::move(key), std::move(mask)).first->second;
}


// Sums advances without rendering, so measuring never fills the mask cache.
int TextWidth(const Font& font, std::string_view text) {
    if (text.empty()) return 0;
    TTF_Font* f = OpenFont(font);
    return f ? Advance(f, text, nullptr) : 0;
}

int TextHeight(const Font& font) {
    TTF_Font* f = OpenFont(font);
    return f ? TTF_FontHeight(f) : 0;
}

bool FontsAvailable() {
    // A default Font asks for the regular Sans face at 11 pixels, so this answers for that face
    // alone.
    Font f;
    return OpenFont(f) != nullptr;
}

}  // namespace plat
