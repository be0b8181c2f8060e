#pragma once
// Software canvas over a Bitmap: pen, brush and font persist between calls.
// All coordinates are logical: the origin offset is added to reach the
// bitmap's pixels, and every write is limited to the clip rectangle (bitmap
// pixels) and the bitmap itself. Right and bottom edges are exclusive.
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/color.h"
#include "platform/font.h"

namespace plat {

// NotXor is NOT(pen XOR destination) per channel: a figure drawn twice
// restores the pixels, because each figure touches each pixel once.
enum class PenMode { Copy, NotXor, Xor, Not };
enum class PenStyle { Solid, Clear };
enum class BrushStyle { Solid, Clear };
// How Draw, StretchDraw and CopyRect combine source with destination.
enum class CopyMode { SrcCopy, SrcAnd, SrcPaint, SrcInvert };

struct Pen {
    Color color = clBlack;
    int width = 1;
    PenMode mode = PenMode::Copy;
    PenStyle style = PenStyle::Solid;
};

// Setting the colour of a clear brush keeps it clear.
struct Brush {
    Color color = clWhite;
    BrushStyle style = BrushStyle::Solid;
};

class Canvas {
public:
    // The canvas keeps a reference: the bitmap must outlive it and stay put.
    explicit Canvas(Bitmap& target);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Pen pen;
    Brush brush;
    plat::Font font;
    CopyMode copyMode = CopyMode::SrcCopy;
    Point penPos;

    Bitmap& Target() { return *target_; }
    const Bitmap& Target() const { return *target_; }

    // Viewport: controls draw in their own coordinates on a shared surface.
    void SetOrigin(int x, int y) { origin_ = {x, y}; }
    Point Origin() const { return origin_; }
    // Clip in bitmap pixels; ResetClip makes the whole bitmap drawable.
    void SetDeviceClip(const Rect& deviceRect);
    void ResetClip();
    bool HasClip() const { return hasClip_; }
    // The effective clip in bitmap pixels (also limited to the bitmap).
    Rect DeviceClip() const;
    // The effective clip in logical coordinates.
    Rect ClipRect() const;

    void MoveTo(int x, int y);
    // Draws from the pen position up to, not including, (x, y), then moves there.
    void LineTo(int x, int y);
    void Polyline(const std::vector<Point>& points);
    // Pen outline and brush fill of (x1, y1)..(x2 - 1, y2 - 1).
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const Rect& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    // Brush colour over the rectangle, whatever the pen; nothing with a clear brush.
    void FillRect(const Rect& r);
    // One-pixel frame in the brush colour.
    void FrameRect(const Rect& r);
    // Ellipse inscribed in (x1, y1)..(x2 - 1, y2 - 1), pen outline and brush fill.
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const Rect& r) { Ellipse(r.left, r.top, r.right, r.bottom); }

    // Text with its top-left at (x, y): on a solid brush the text box is
    // filled first, on a clear brush only the glyphs are drawn. Moves the pen
    // position to the end of the text.
    void TextOut(int x, int y, std::string_view text);
    // Like TextOut, limited to r (on a solid brush r is filled).
    void TextRect(const Rect& r, int x, int y, std::string_view text);
    int TextWidth(std::string_view text) const;
    int TextHeight(std::string_view text) const;
    Point TextExtent(std::string_view text) const { return {TextWidth(text), TextHeight(text)}; }

    // The whole bitmap at (x, y): colour-keyed when it is transparent, else by copyMode.
    void Draw(int x, int y, const Bitmap& bmp);
    // The whole bitmap scaled (nearest neighbour) into dest, also colour-keyed.
    void StretchDraw(const Rect& dest, const Bitmap& bmp);
    // src of another canvas (or this one) into dest, scaled when the sizes differ.
    void CopyRect(const Rect& dest, const Canvas& source, const Rect& src);

    // Outside the clip, Pixel gives clNone and SetPixel does nothing.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);

private:
    friend class Bitmap;
    // Pixel spans in bitmap coordinates, [x0, x1) on row y.
    void ApplySpan(int y, int x0, int x1, Color c, PenMode mode);
    void BlitScaled(const Rect& dest, const Bitmap& src, const Rect& srcRect, bool keyed, Color key);
    void DrawSpans(const std::vector<int>& rows, int top, Color c, PenMode mode);
    // Glyphs at device (dx, dy) limited to limit; fill is painted first on a solid brush.
    void PaintText(const Rect& limit, int dx, int dy, std::string_view text, const Rect& fill);

    Bitmap* target_;
    Point origin_;
    Rect clip_;
    bool hasClip_ = false;
};

// Text at (x, y) in `colour` over its copy in `shadow` one pixel lower and to
// the right, on a clear brush.
void ShadowText(Canvas& c, int x, int y, std::string_view text, Color shadow, Color colour);

}  // namespace plat
