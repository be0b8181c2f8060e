/*
 * Paints the common parts of controls onto a Canvas and works out where scroll thumbs and wrapped
 * lines of text go. The two-pixel edges are nested one-pixel Frames, and a Frame is four FillRect
 * strips. A scroll bar is painted back to front: the track, the buttons over its ends, then the
 * thumb placed by VThumb or HThumb. Rectangles are half-open, so right and bottom name the first
 * column and row outside.
 */
#include <algorithm>

#include "platform/controls.h"

namespace plat::look {

// Puts the caller's brush back afterwards, so it can be used in the middle of other drawing.
void FillRect(Canvas& c, const Rect& r, Color color) {
    const Brush old = c.brush;
    c.brush.color = color;
    c.brush.style = BrushStyle::Solid;
    c.FillRect(r);
    c.brush = old;
}

// The bottom and right strips run the full length while the top and left ones stop a pixel short,
// so the top-right and bottom-left corners take br. For 0,0,10,10 the top strip covers x 0 to 8,
// the bottom one x 0 to 9.
void Frame(Canvas& c, const Rect& r, Color tl, Color br) {
    if (r.Empty()) return;
    FillRect(c, Rect{r.left, r.top, r.right - 1, r.top + 1}, tl);
    FillRect(c, Rect{r.left, r.top, r.left + 1, r.bottom - 1}, tl);
    FillRect(c, Rect{r.left, r.bottom - 1, r.right, r.bottom}, br);
    FillRect(c, Rect{r.right - 1, r.top, r.right, r.bottom}, br);
}

namespace {
Rect Inset(const Rect& r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }
}  // namespace

void RaisedBevel(Canvas& c, const Rect& r) {
    Frame(c, r, cl3DLight, cl3DDkShadow);
    Frame(c, Inset(r, 1), clBtnHighlight, clBtnShadow);
}

void PressedBevel(Canvas& c, const Rect& r) {
    Frame(c, r, cl3DDkShadow, cl3DDkShadow);
    Frame(c, Inset(r, 1), clBtnShadow, clBtnShadow);
}

void SunkenField(Canvas& c, const Rect& r) {
    Frame(c, r, clBtnShadow, clBtnHighlight);
    Frame(c, Inset(r, 1), cl3DDkShadow, cl3DLight);
}

void ThinRaised(Canvas& c, const Rect& r) { Frame(c, r, clBtnHighlight, clBtnShadow); }
void ThinSunken(Canvas& c, const Rect& r) { Frame(c, r, clBtnShadow, clBtnHighlight); }

// Two frames a pixel apart make a groove; the highlight goes second and so wins where they cross.
void Etched(Canvas& c, const Rect& r) {
    Frame(c, Rect{r.left, r.top, r.right - 1, r.bottom - 1}, clBtnShadow, clBtnShadow);
    Frame(c, Rect{r.left + 1, r.top + 1, r.right, r.bottom}, clBtnHighlight, clBtnHighlight);
    FillRect(c, Rect{r.left + 1, r.top + 1, r.right - 2, r.top + 2}, clBtnHighlight);
    FillRect(c, Rect{r.left + 1, r.top + 1, r.left + 2, r.bottom - 2}, clBtnHighlight);
}

// Inverts every other pixel of the border, so a second call on the same rectangle restores it. No
// pixel may be inverted twice in one call: the sides therefore skip the top and bottom rows, and a
// rectangle one pixel high or wide gets a single line.
void FocusRect(Canvas& c, const Rect& r) {
    for (int x = r.left; x < r.right; x += 2) {
        c.SetPixel(x, r.top, ~c.Pixel(x, r.top) & 0xFFFFFF);
        if (r.bottom - 1 > r.top) c.SetPixel(x, r.bottom - 1, ~c.Pixel(x, r.bottom - 1) & 0xFFFFFF);
    }
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        c.SetPixel(r.left, y, ~c.Pixel(r.left, y) & 0xFFFFFF);
        if (r.right - 1 > r.left) c.SetPixel(r.right - 1, y, ~c.Pixel(r.right - 1, y) & 0xFFFFFF);
    }
}

void Text(Canvas& c, int x, int y, const std::string& text, bool enabled) {
    const Brush old = c.brush;
    // A clear brush keeps the second pass of disabled text from painting out the first.
    c.brush.style = BrushStyle::Clear;
    if (enabled) {
        c.TextOut(x, y, text);
    } else {
        const Color col = c.font.color;
        c.font.color = clBtnHighlight;
        c.TextOut(x + 1, y + 1, text);
        c.font.color = clBtnShadow;
        c.TextOut(x, y, text);
        c.font.color = col;
    }
    c.brush = old;
}

// Nothing is clipped: text 120 wide centred in a width of 100 starts 10 pixels left of r.
void TextIn(Canvas& c, const Rect& r, const std::string& text, Alignment a, TextLayout v, bool enabled) {
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    int x = r.left, y = r.top;
    if (a == Alignment::Center) x = r.left + (r.Width() - w) / 2;
    else if (a == Alignment::Right) x = r.right - w;
    if (v == TextLayout::Center) y = r.top + (r.Height() - h) / 2;
    else if (v == TextLayout::Bottom) y = r.bottom - h;
    Text(c, x, y, text, enabled);
}

void Arrow(Canvas& c, int cx, int cy, int dir, Color color) {
    // dir: 0 up, 1 down, 2 left, 3 right; a small solid triangle whose tip
    // (the one-pixel row) points that way, its base 7 pixels wide behind it.
    for (int i = 0; i < 4; ++i) {
        // Row i = 0 is the base, 7 long, and i = 3 the tip, 1 long. For dir 0 the base lies at cy
        // + 1 and the tip at cy - 2.
        const int len = 7 - 2 * i;
        switch (dir) {
            case 0: FillRect(c, Bounds(cx - len / 2, cy + 1 - i, len, 1), color); break;
            case 1: FillRect(c, Bounds(cx - len / 2, cy - 2 + i, len, 1), color); break;
            case 2: FillRect(c, Bounds(cx + 1 - i, cy - len / 2, 1, len), color); break;
            default: FillRect(c, Bounds(cx - 2 + i, cy - len / 2, 1, len), color); break;
        }
    }
}

// The track is what the two square end buttons leave. With r 16 wide and 200 high, 10 of 40 lines
// visible and first 15, the track is 168, the thumb 168 * 10 / 40 = 42, and its offset 126 * 15 /
// 30 = 63 below the upper button. An out-of-range first is clamped, so the thumb stays between the
// buttons. An empty result means no thumb.
Rect VThumb(const Rect& r, int first, int visible, int total) {
    const int w = r.Width();
    const int track = r.Height() - 2 * w;
    if (total <= visible || track <= 8) return {};
    const int th = std::max(8, track * visible / total);
    const int range = total - visible;
    const int pos = range > 0 ? (track - th) * std::clamp(first, 0, range) / range : 0;
    return Bounds(r.left, r.top + w + pos, w, th);
}

// VThumb turned on its side; the two must stay in step.
Rect HThumb(const Rect& r, int first, int visible, int total) {
    const int h = r.Height();
    const int track = r.Width() - 2 * h;
    if (total <= visible || track <= 8) return {};
    const int tw = std::max(8, track * visible / total);
    const int range = total - visible;
    const int pos = range > 0 ? (track - tw) * std::clamp(first, 0, range) / range : 0;
    return Bounds(r.left + h + pos, r.top, tw, h);
}

namespace {
// A checkered track, as the desktops of the day drew it, with the arrow buttons
// a and b (arrows dirA, dirB) at its ends; the arrows are grey when nothing scrolls.
void TrackAndArrows(Canvas& c, const Rect& r, const Rect& a, int dirA, const Rect& b, int dirB, bool active) {
    // Covers all of r, so it has to come before the buttons.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) c.SetPixel(x, y, ((x + y) & 1) ? clBtnHighlight : clBtnFace);
    for (const Rect& k : {a, b}) {
        FillRect(c, k, clBtnFace);
        RaisedBevel(c, k);
    }
    Arrow(c, a.left + a.Width() / 2, a.top + a.Height() / 2, dirA, active ? clBlack : clBtnShadow);
    Arrow(c, b.left + b.Width() / 2, b.top + b.Height() / 2, dirB, active ? clBlack : clBtnShadow);
}
}  // namespace

// The w by w buttons match the space VThumb sets aside. When the track is 8 pixels or less the
// arrows can be black with no thumb drawn.
void VScrollBar(Canvas& c, const Rect& r, int first, int visible, int total) {
    const int w = r.Width();
    const Rect up = Bounds(r.left, r.top, w, w), down = Bounds(r.left, r.bottom - w, w, w);
    TrackAndArrows(c, r, up, 0, down, 1, total > visible);
    const Rect th = VThumb(r, first, visible, total);
    if (!th.Empty()) {
        FillRect(c, th, clBtnFace);
        RaisedBevel(c, th);
    }
}

void HScrollBar(Canvas& c, const Rect& r, int first, int visible, int total) {
    const int h = r.Height();
    const Rect lt = Bounds(r.left, r.top, h, h), rt = Bounds(r.right - h, r.top, h, h);
    TrackAndArrows(c, r, lt, 2, rt, 3, total > visible);
    const Rect th = HThumb(r, first, visible, total);
    if (!th.Empty()) {
        FillRect(c, th, clBtnFace);
        RaisedBevel(c, th);
    }
}

// CR, LF and CR LF each end one line. Empty text gives one empty line, and a closing line break
// gives an empty last one.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

// Adds words to a line until one no longer fits. At width 5, counting one per character, "ab
// cdefghij k" gives "ab", "cdefg" and "hij k". A width of zero or less turns wrapping off.
std::vector<std::string> WrapText(const std::string& text, int width, const TextMeasure& measure) {
    std::vector<std::string> out;
    for (const std::string& para : SplitLines(text)) {
        if (width <= 0 || measure(para) <= width) {
            out.push_back(para);
            continue;
        }
        const std::size_t n = para.size();
        std::string line;
        bool hasWord = false;  // false only before the paragraph's first word
        std::size_t i = 0;
        while (i < n) {
            std::size_t j = i;
            while (j < n && para[j] == ' ') ++j;
            std::size_t k = j;
            while (k < n && para[k] != ' ') ++k;
            if (j == k) break;  // blanks at the end break nothing and show nothing
            const std::string_view word(para.data() + j, k - j);
            std::string cand = line;
            // Takes the blanks before the word too, so spacing inside a line and the paragraph's
            // indent survive.
            cand.append(para, i, k - i);
            i = k;
            if (measure(cand) <= width) {
                line = std::move(cand);
                hasWord = true;
                continue;
            }
            if (hasWord) {
                out.push_back(line);
                // The word opens a new line, so its leading blanks are dropped.
                cand.assign(word);
            }
            hasWord = true;
            // Too wide alone: as many characters on each line as fit, at least one.
            std::size_t start = 0;
            while (cand.size() - start > 1 && measure(std::string_view(cand).substr(start)) > width) {
                std::size_t len = 1;
                while (start + len < cand.size() && measure(std::string_view(cand).substr(start, len + 1)) <= width)
                    ++len;
                out.push_back(cand.substr(start, len));
                start += len;
            }
            // The tail stays open, and the next word may still join it.
            line = cand.substr(start);
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> WrapText(const plat::Font& font, const std::string& text, int width) {
    return WrapText(text, width, [&font](std::string_view s) { return TextWidth(font, s); });
}

}  // namespace plat::look
