/*
 * Draws lines, shapes, text and pictures straight into the pixels of one target bitmap. Public
 * methods take logical coordinates and add the origin once; the helpers behind them work in device
 * pixels. Shapes are cut into horizontal spans for ApplySpan, which clips and applies the pen
 * mode, while thin lines, text and pictures clip for themselves. Pen, brush, font, copy mode and
 * pen position persist on the canvas, so a call draws with whatever was set before it. Spans of
 * one shape do not overlap, because the inverting modes would undo a pixel touched twice.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

// NotXor and Xor undo themselves when the same colour is applied again. Over 0x0000FF a black
// NotXor pen gives 0xFFFF00, and a second pass brings 0x0000FF back. The mask keeps the top byte
// clear after the inversion.
inline Color Combine(Color dst, Color c, PenMode mode) {
    switch (mode) {
        case PenMode::Copy: return c;
        case PenMode::NotXor: return ~(c ^ dst) & 0xFFFFFF;
        case PenMode::Xor: return (c ^ dst) & 0xFFFFFF;
        case PenMode::Not: return ~dst & 0xFFFFFF;
    }
    return c;
}

// No mask is needed here: two 24-bit values combined by AND, OR or XOR stay within 24 bits.
inline Color CombineCopy(Color dst, Color src, CopyMode mode) {
    switch (mode) {
        case CopyMode::SrcCopy: return src;
        case CopyMode::SrcAnd: return dst & src;
        case CopyMode::SrcPaint: return dst | src;
        case CopyMode::SrcInvert: return dst ^ src;
    }
    return src;
}

// Filled-ellipse spans [L, R) per row of the box; the pixels whose centres lie inside.
struct Span {
    int l = 0, r = 0;
};

// Gives one span per row of the box, in the same coordinates as the input. A 4 by 4 box at 0
// yields [1, 3) for row 0 and [0, 4) for row 1. Rows without a pixel, and boxes without area,
// leave empty spans, so callers can index by y - y1.
std::vector<Span> EllipseRows(int x1, int y1, int x2, int y2) {
    std::vector<Span> rows(static_cast<std::size_t>(std::max(0, y2 - y1)));
    const double a = (x2 - x1) / 2.0, b = (y2 - y1) / 2.0;
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    if (a <= 0 || b <= 0) return rows;
    for (int y = y1; y < y2; ++y) {
        const double dy = (y + 0.5 - cy) / b;
        // Below zero the row's centre is outside the curve, and the square root would have no real
        // result.
        const double t = 1.0 - dy * dy;
        if (t < 0) continue;
        const double dx = a * std::sqrt(t);
        // A centre exactly on the curve counts as inside; the small slack keeps
        // mirrored rows identical despite rounding.
        const int l = static_cast<int>(std::ceil(cx - dx - 0.5 - 1e-9));
        const int r = static_cast<int>(std::floor(cx + dx - 0.5 + 1e-9)) + 1;
        // The slack may push a span just over the box, so it is cut back to the box's edges.
        if (r > l) rows[static_cast<std::size_t>(y - y1)] = {std::max(l, x1), std::min(r, x2)};
    }
    return rows;
}

// One step of the line walk from (x0, y0) towards its end point.
void StepLine(int& x0, int& y0, int& err, int dx, int dy, int sx, int sy) {
    const int e2 = 2 * err;
    if (e2 >= dy) {
        err += dy;
        x0 += sx;
    }
    if (e2 <= dx) {
        err += dx;
        y0 += sy;
    }
}

// Two corners given in either order, sorted and moved from logical to device pixels.
void DeviceCorners(int& x1, int& y1, int& x2, int& y2, Point origin) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    x1 += origin.x;
    x2 += origin.x;
    y1 += origin.y;
    y2 += origin.y;
}

// The box an outline of pen width w covers around a shape's box: the extra width goes half out, half in.
Rect PenBox(int x1, int y1, int x2, int y2, int w) { return {x1 - (w - 1) / 2, y1 - (w - 1) / 2, x2 + w / 2, y2 + w / 2}; }

}  // namespace

// Stores a pointer rather than a reference so that the bitmap's move constructor can redirect it.
// The canvas does not own its target.
Canvas::Canvas(Bitmap& target) : target_(&target) {}

// Takes device pixels, so a later change of origin does not move the clip. The rectangle may reach
// past the bitmap, as DeviceClip() cuts it.
void Canvas::SetDeviceClip(const Rect& deviceRect) {
    clip_ = deviceRect;
    hasClip_ = true;
}

void Canvas::ResetClip() { hasClip_ = false; }

// Worked out at each call because the bitmap can be resized in between. What it returns lies
// within the current pixels, and the direct writes in this code depend on that.
Rect Canvas::DeviceClip() const {
    const Rect all = target_->BoundsRect();
    return hasClip_ ? clip_.Intersect(all) : all;
}

// The same area in logical coordinates, so the origin is subtracted instead of added.
Rect Canvas::ClipRect() const { return DeviceClip().Offset(-origin_.x, -origin_.y); }

// Fills [x0, x1) of one device row. Callers may pass spans that are empty or reach outside the
// clip, since the row is tested before Row() is called and the ends are cut before any pixel is
// touched.
void Canvas::ApplySpan(int y, int x0, int x1, Color c, PenMode mode) {
    const Rect clip = DeviceClip();
    if (y < clip.top || y >= clip.bottom) return;
    x0 = std::max(x0, clip.left);
    x1 = std::min(x1, clip.right);
    if (x0 >= x1) return;
    Color* p = target_->Row(y) + x0;
    const int n = x1 - x0;
    c &= 0xFFFFFF;
    // The mode is chosen once per span, outside the loops; the results match Combine().
    switch (mode) {
        case PenMode::Copy: std::fill_n(p, n, c); break;
        case PenMode::NotXor:
            for (int i = 0; i < n; ++i) p[i] = ~(c ^ p[i]) & 0xFFFFFF;
            break;
        case PenMode::Xor:
            for (int i = 0; i < n; ++i) p[i] = (c ^ p[i]) & 0xFFFFFF;
            break;
        case PenMode::Not:
            for (int i = 0; i < n; ++i) p[i] = ~p[i] & 0xFFFFFF;
            break;
    }
}

// rows holds pairs [x0, x1) per row starting at device row top.
void Canvas::DrawSpans(const std::vector<int>& rows, int top, Color c, PenMode mode) {
    // Two entries describe one row, so pair i belongs to row top + i / 2. Rows whose left end is
    // not below their right end are skipped, which covers rows that were not filled in.
    for (std::size_t i = 0; i + 1 < rows.size(); i += 2)
        if (rows[i] < rows[i + 1]) ApplySpan(top + static_cast<int>(i / 2), rows[i], rows[i + 1], c, mode);
}

void Canvas::MoveTo(int x, int y) { penPos = {x, y}; }

// Draws from penPos up to but not including the end point. The pen position moves even when the
// pen is clear.
void Canvas::LineTo(int x, int y) {
    const Point from = penPos;
    penPos = {x, y};
    if (pen.style == PenStyle::Clear) return;
    int x0 = from.x + origin_.x, y0 = from.y + origin_.y;
    const int x1 = x + origin_.x, y1 = y + origin_.y;
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const int w = std::max(1, pen.width);
    if (w == 1) {
        const Rect clip = DeviceClip();
        const Color c = pen.color & 0xFFFFFF;
        // The end point is left out, so joined width-1 segments draw their shared corner once,
        // which matters in the inverting modes. A line to its own start draws nothing.
        int err = dx + dy;
        while (x0 != x1 || y0 != y1) {
            // Clipping is tested per point while the walk covers the whole line, so a clipped line
            // keeps the same pixels as an unclipped one.
            if (clip.Contains(x0, y0)) {
                Color& p = target_->Row(y0)[x0];
                p = Combine(p, c, pen.mode);
            }
            StepLine(x0, y0, err, dx, dy, sx, sy);
        }
        return;
    }
    // Wide pen: a square stamp at every point; per row the union is one span,
    // so every pixel is touched once even in not-XOR mode.
    const int lo = (w - 1) / 2, hi = w / 2;
    const int top = std::min(y0, y1) - lo;
    const int bottom = std::max(y0, y1) + hi + 1;
    std::vector<int> rows(static_cast<std::size_t>(2 * (bottom - top)), 0);
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        // Impossible ends let the first min and max take over whatever they are given, and leave
        // unvisited rows recognisable as empty for DrawSpans.
        rows[i] = 1 << 30;
        rows[i + 1] = -(1 << 30);
    }
    int err = dx + dy;
    bool any = false;
    while (x0 != x1 || y0 != y1) {
        any = true;
        for (int yy = y0 - lo; yy <= y0 + hi; ++yy) {
            // Row numbers count from top, which already includes the stamp's reach, so k stays
            // within the vector.
            const std::size_t k = static_cast<std::size_t>(2 * (yy - top));
            rows[k] = std::min(rows[k], x0 - lo);
            rows[k + 1] = std::max(rows[k + 1], x0 + hi + 1);
        }
        StepLine(x0, y0, err, dx, dy, sx, sy);
    }
    if (any) DrawSpans(rows, top, pen.color, pen.mode);
}

// Drawn with LineTo, so the last point is not painted. The caller's pen position is put back
// afterwards.
void Canvas::Polyline(const std::vector<Point>& points) {
    if (points.empty()) return;
    const Point saved = penPos;
    MoveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) LineTo(points[i].x, points[i].y);
    penPos = saved;
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    DeviceCorners(x1, y1, x2, y2, origin_);
    const bool outline = pen.style == PenStyle::Solid;
    const bool fill = brush.style == BrushStyle::Solid;
    // Without an outline the fill takes the full half-open box. The pen's mode still applies to
    // the brush colour.
    if (!outline) {
        if (fill)
            for (int y = y1; y < y2; ++y) ApplySpan(y, x1, x2, brush.color, pen.mode);
        return;
    }
    const int w = std::max(1, pen.width);
    const Rect outer = PenBox(x1, y1, x2, y2, w);
    if (outer.Empty()) return;
    // With width 3 and a box of 10..20, outer is 9..21 and inner 12..18. When the pen is too thick
    // to leave an inside, inner is empty and rows are painted wholly in the pen colour.
    Rect inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    for (int y = outer.top; y < outer.bottom; ++y) {
        if (inner.Empty() || y < inner.top || y >= inner.bottom) {
            ApplySpan(y, outer.left, outer.right, pen.color, pen.mode);
        } else {
            // Left edge, right edge and fill are separate spans that meet without overlapping, so
            // no pixel is combined twice.
            ApplySpan(y, outer.left, inner.left, pen.color, pen.mode);
            ApplySpan(y, inner.right, outer.right, pen.color, pen.mode);
            if (fill) ApplySpan(y, inner.left, inner.right, brush.color, pen.mode);
        }
    }
}

// Uses plain copying whatever the pen mode, and treats r as given: a reversed rectangle draws
// nothing.
void Canvas::FillRect(const Rect& r) {
    if (brush.style != BrushStyle::Solid) return;
    const Rect d = r.Offset(origin_.x, origin_.y);
    for (int y = d.top; y < d.bottom; ++y) ApplySpan(y, d.left, d.right, brush.color, PenMode::Copy);
}

// Paints a frame one pixel thick just inside r, using the brush colour instead of the pen. Middle
// rows touch just their first and last pixel.
void Canvas::FrameRect(const Rect& r) {
    const Rect d = r.Offset(origin_.x, origin_.y);
    if (d.Empty()) return;
    for (int y = d.top; y < d.bottom; ++y) {
        if (y == d.top || y == d.bottom - 1) {
            ApplySpan(y, d.left, d.right, brush.color, PenMode::Copy);
        } else {
            ApplySpan(y, d.left, d.left + 1, brush.color, PenMode::Copy);
            ApplySpan(y, d.right - 1, d.right, brush.color, PenMode::Copy);
        }
    }
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    DeviceCorners(x1, y1, x2, y2, origin_);
    const bool outline = pen.style == PenStyle::Solid;
    const bool fill = brush.style == BrushStyle::Solid;
    if (!outline) {
        if (!fill) return;
        const auto rows = EllipseRows(x1, y1, x2, y2);
        for (int y = y1; y < y2; ++y) {
            const Span s = rows[static_cast<std::size_t>(y - y1)];
            ApplySpan(y, s.l, s.r, brush.color, pen.mode);
        }
        return;
    }
    const int w = std::max(1, pen.width);
    const Rect outer = PenBox(x1, y1, x2, y2, w);
    // The outline's outer edge is an ellipse over the widened box; the inside is found separately
    // and subtracted row by row.
    const auto rows = EllipseRows(outer.left, outer.top, outer.right, outer.bottom);
    const int n = outer.Height();
    // Rows above and below the box read as empty, so the first and last rows have a neighbour to
    // compare with.
    auto at = [&](int i) { return (i < 0 || i >= n) ? Span{} : rows[static_cast<std::size_t>(i)]; };
    // Interior per row: for a thin pen, the pixels whose row neighbours are
    // inside too; for a wide pen, the ellipse inset by the pen width.
    std::vector<Span> inner(static_cast<std::size_t>(n));
    if (w == 1) {
        for (int i = 0; i < n; ++i) {
            const Span s = at(i), up = at(i - 1), dn = at(i + 1);
            // A pixel is inside when the pixels left, right, above and below it belong to the
            // ellipse. In a 4 by 4 circle row 1 is [0, 4) and row 0 is [1, 3), so the interior of
            // row 1 is [1, 3).
            Span in{std::max({s.l + 1, up.l, dn.l}), std::min({s.r - 1, up.r, dn.r})};
            if (s.r <= s.l || up.r <= up.l || dn.r <= dn.l || in.r <= in.l) in = {};
            inner[static_cast<std::size_t>(i)] = in;
        }
    } else if (outer.Width() > 2 * w && n > 2 * w) {
        const auto in = EllipseRows(outer.left + w, outer.top + w, outer.right - w, outer.bottom - w);
        for (int i = w; i < n - w; ++i) inner[static_cast<std::size_t>(i)] = in[static_cast<std::size_t>(i - w)];
    }
    for (int i = 0; i < n; ++i) {
        const Span s = at(i);
        if (s.r <= s.l) continue;
        const int y = outer.top + i;
        Span in = inner[static_cast<std::size_t>(i)];
        // An empty inner span is {0, 0} wherever the ellipse lies. After this cut its right end is
        // at most 0 and its left end at least 0, so it still counts as empty.
        in.l = std::max(in.l, s.l);
        in.r = std::min(in.r, s.r);
        if (in.r <= in.l) {
            ApplySpan(y, s.l, s.r, pen.color, pen.mode);
            continue;
        }
        ApplySpan(y, s.l, in.l, pen.color, pen.mode);
        ApplySpan(y, in.r, s.r, pen.color, pen.mode);
        if (fill) ApplySpan(y, in.l, in.r, brush.color, pen.mode);
    }
}

// ---------------------------------------------------------------- text

int Canvas::TextWidth(std::string_view text) const { return plat::TextWidth(font, text); }

// Depends on the font alone; the text is ignored.
int Canvas::TextHeight(std::string_view) const { return plat::TextHeight(font); }

void Canvas::TextOut(int x, int y, std::string_view text) {
    const int w = TextWidth(text);
    // The brush fills just the measured box, while the glyphs are limited by the clip alone, so
    // parts of letters reaching outside the box are still drawn.
    const Rect box = Bounds(x + origin_.x, y + origin_.y, w, TextHeight(text)).Intersect(DeviceClip());
    PaintText(DeviceClip(), x + origin_.x, y + origin_.y, text, box);
    // Leaves the pen position behind the text, in logical coordinates, so a following call can
    // continue from there.
    penPos = {x + w, y};
}

// Here one rectangle both receives the background and limits the glyphs, so the text is cut off at
// r. The pen position stays.
void Canvas::TextRect(const Rect& r, int x, int y, std::string_view text) {
    const Rect limit = r.Offset(origin_.x, origin_.y).Intersect(DeviceClip());
    PaintText(limit, x + origin_.x, y + origin_.y, text, limit);
}

// Works in device pixels. The fill is written straight to the rows, so callers must pass it
// already cut to the bitmap, as both do.
void Canvas::PaintText(const Rect& limit, int dx, int dy, std::string_view text, const Rect& fill) {
    if (brush.style == BrushStyle::Solid && !fill.Empty()) {
        const Color c = brush.color & 0xFFFFFF;
        for (int yy = fill.top; yy < fill.bottom; ++yy) std::fill_n(target_->Row(yy) + fill.left, fill.Width(), c);
    }
    if (text.empty() || limit.Empty()) return;
    const TextMask& m = RenderText(font, text);
    if (m.width <= 0 || m.height <= 0) return;
    // The mask may begin left of the text position; originX says how far, so column originX lands
    // on the requested x.
    dx -= m.originX;
    const Rect area = Bounds(dx, dy, m.width, m.height).Intersect(limit);
    const Color c = font.color & 0xFFFFFF;
    const int cr = RedOf(c), cg = GreenOf(c), cb = BlueOf(c);
    for (int yy = area.top; yy < area.bottom; ++yy) {
        const std::uint8_t* a = m.alpha.data() + static_cast<std::size_t>(yy - dy) * static_cast<std::size_t>(m.width);
        Color* p = target_->Row(yy);
        for (int xx = area.left; xx < area.right; ++xx) {
            const int k = a[xx - dx];
            if (k == 0) continue;
            if (k == 255) {
                p[xx] = c;
                continue;
            }
            const Color d = p[xx];
            // Integer division cuts towards zero, so half the divisor is added in the direction of
            // the change. Going from 100 to 103 with k = 230 gives 690 + 127 = 817, divided by 255
            // is 3, so 103; without the addition it would be 102.
            const int rr = RedOf(d) + ((cr - RedOf(d)) * k + (cr >= RedOf(d) ? 127 : -127)) / 255;
            const int gg = GreenOf(d) + ((cg - GreenOf(d)) * k + (cg >= GreenOf(d) ? 127 : -127)) / 255;
            const int bb = BlueOf(d) + ((cb - BlueOf(d)) * k + (cb >= BlueOf(d) ? 127 : -127)) / 255;
            p[xx] = MakeColor(rr, gg, bb);
        }
    }
}

// ---------------------------------------------------------------- pictures

void Canvas::BlitScaled(const Rect& dest, const Bitmap& srcIn, const Rect& srcRect, bool keyed, Color key) {
    // Takes device coordinates for dest and bitmap coordinates for srcRect; both are clipped here.
    // Equal sizes go through the row copy, others through the scaling loop. Empty or reversed
    // rectangles draw nothing, which also keeps the divisions by dw and dh valid.
    const int dw = dest.Width(), dh = dest.Height();
    const int sw = srcRect.Width(), sh = srcRect.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || srcIn.Empty()) return;
    const Rect area = dest.Intersect(DeviceClip());
    if (area.Empty()) return;
    // Copying within one bitmap works on a snapshot so overlapping areas stay right.
    Bitmap snapshot;
    const Bitmap* src = &srcIn;
    // The snapshot is taken after the early returns, so a copy that draws nothing does not pay for
    // it.
    if (src == target_) {
        snapshot = srcIn;
        src = &snapshot;
    }
    const Rect srcBounds = src->BoundsRect();
    key &= 0xFFFFFF;
    if (dw == sw && dh == sh) {
        // 1:1: clip against both bitmaps, then whole rows.
        Rect a = area;
        const int ox = srcRect.left - dest.left, oy = srcRect.top - dest.top;
        // The source bounds are shifted into destination coordinates so one intersection covers
        // both limits. With dest.left 100 and srcRect.left 10, ox is -90 and destination column
        // 105 reads source column 15.
        a = a.Intersect(srcBounds.Offset(-ox, -oy));
        if (a.Empty()) return;
        const int n = a.Width();
        for (int y = a.top; y < a.bottom; ++y) {
            const Color* s = src->Row(y + oy) + a.left + ox;
            Color* d = target_->Row(y) + a.left;
            if (!keyed && copyMode == CopyMode::SrcCopy) {
                // Source and target are different bitmaps by now, so the memory cannot overlap, as
                // memcpy requires.
                std::memcpy(d, s, sizeof(Color) * static_cast<std::size_t>(n));
            } else {
                for (int i = 0; i < n; ++i)
                    if (!keyed || s[i] != key) d[i] = CombineCopy(d[i], s[i], copyMode);
            }
        }
        return;
    }
    // Nearest neighbour: destination pixel u takes source pixel u * sw / dw.
    static thread_local std::vector<int> xs;
    // The buffer is kept per thread to save allocations; the entries in use are rewritten before
    // they are read.
    xs.resize(static_cast<std::size_t>(area.Width()));
    int firstX = area.right, lastX = area.left;  // columns whose source lies inside
    for (int x = area.left; x < area.right; ++x) {
        const long u = x - dest.left;
        // Counting starts at dest.left, not at the clipped edge, so clipping does not shift the
        // picture. Stretching 4 pixels to 10 uses source columns 0, 0, 0, 1, 1, 2, 2, 2, 3, 3.
        const int sx = srcRect.left + static_cast<int>((u * sw) / dw);
        xs[static_cast<std::size_t>(x - area.left)] = sx;
        if (sx >= 0 && sx < src->Width()) {
            firstX = std::min(firstX, x);
            lastX = std::max(lastX, x + 1);
        }
    }
    // Source columns do not decrease as x grows, so the columns with a valid source form one
    // unbroken range and the loops below need no check per pixel.
    if (firstX >= lastX) return;
    const bool plain = !keyed && copyMode == CopyMode::SrcCopy;
    for (int y = area.top; y < area.bottom; ++y) {
        const long v = y - dest.top;
        const int sy = srcRect.top + static_cast<int>((v * sh) / dh);
        if (sy < 0 || sy >= src->Height()) continue;
        const Color* s = src->Row(sy);
        Color* d = target_->Row(y);
        const int* map = xs.data() - area.left;
        if (plain) {
            for (int x = firstX; x < lastX; ++x) d[x] = s[map[x]];
            continue;
        }
        for (int x = firstX; x < lastX; ++x) {
            const Color c = s[map[x]];
            if (keyed && c == key) continue;
            d[x] = CombineCopy(d[x], c, copyMode);
        }
    }
}

// The key is worked out before any pixel is written. For an empty bitmap it is clNone, which does
// no harm because BlitScaled returns early.
void Canvas::Draw(int x, int y, const Bitmap& bmp) {
    BlitScaled(Bounds(x + origin_.x, y + origin_.y, bmp.Width(), bmp.Height()), bmp, bmp.BoundsRect(),
               bmp.transparent, bmp.TransparentKey());
}

void Canvas::StretchDraw(const Rect& dest, const Bitmap& bmp) {
    BlitScaled(dest.Offset(origin_.x, origin_.y), bmp, bmp.BoundsRect(), bmp.transparent, bmp.TransparentKey());
}

// Each rectangle is shifted by the origin of its own canvas. Colour keying is off, so the source's
// transparent setting is ignored, and the source's clip is not applied.
void Canvas::CopyRect(const Rect& dest, const Canvas& source, const Rect& src) {
    BlitScaled(dest.Offset(origin_.x, origin_.y), *source.target_, src.Offset(source.origin_.x, source.origin_.y),
               false, clNone);
}

Color Canvas::Pixel(int x, int y) const {
    x += origin_.x;
    y += origin_.y;
    // Reading obeys the clip too: a pixel inside the bitmap but outside the clip gives clNone.
    if (!DeviceClip().Contains(x, y)) return clNone;
    return target_->Row(y)[x];
}

void Canvas::SetPixel(int x, int y, Color c) {
    x += origin_.x;
    y += origin_.y;
    if (!DeviceClip().Contains(x, y)) return;
    target_->Row(y)[x] = c & 0xFFFFFF;
}

// The shadow goes first so the text covers it, and the clear brush keeps the second call from
// wiping the shadow with a background. The brush style, font colour and pen position stay changed
// afterwards.
void ShadowText(Canvas& c, int x, int y, std::string_view text, Color shadow, Color colour) {
    c.brush.style = BrushStyle::Clear;
    c.font.color = shadow;
    c.TextOut(x + 1, y + 1, text);
    c.font.color = colour;
    c.TextOut(x, y, text);
}

}  // namespace plat
