#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/binary_io.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/color.h"
#include "platform/error.h"
#include "platform/font.h"
#include "platform/image_list.h"
#include "platform/jpeg.h"
#include "png_decode.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Compares exact colour values, so a blended or nearly equal pixel does not count. Each comparison
// adds 0 or 1 to the sum.
int CountColor(const Bitmap& b, Color c) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == c;
    return n;
}

// Deterministic "noise" background so not-XOR results are not trivially symmetric.
Bitmap Noise(int w, int h, unsigned seed = 7) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A linear congruential step that relies on unsigned wrap-around. The low bits of such
            // a generator repeat quickly, so the colour is taken from bits 8 to 31. The same seed
            // gives the same picture on each run, which the exact expectations below depend on.
            seed = seed * 1103515245u + 12345u;
            b.SetPixel(x, y, (seed >> 8) & 0xFFFFFF);
        }
    return b;
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    // Sizes are compared first, so the loop never reads outside the smaller bitmap and a picture
    // of the wrong size counts as different.
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// Gives each file test an empty directory before it runs and removes it with all its contents
// afterwards, also when an expectation failed. Tests can therefore reuse file names without seeing
// each other's output.
class DrawFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs that go on at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("tallorn_draw_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    fs::path dir;
};

}  // namespace

// ---------------------------------------------------------------- edges and lines

TEST(Canvas, RectangleRightAndBottomEdgesAreExclusive) {
    Bitmap b(10, 10, clWhite);
    Canvas& c = b.Canvas();
    c.pen.color = clBlack;
    c.brush.color = clRed;
    c.Rectangle(2, 3, 6, 8);
    EXPECT_EQ(b.Pixel(2, 3), clBlack);
    EXPECT_EQ(b.Pixel(5, 7), clBlack);
    EXPECT_EQ(b.Pixel(6, 5), clWhite);
    EXPECT_EQ(b.Pixel(4, 8), clWhite);
    EXPECT_EQ(b.Pixel(1, 5), clWhite);
    EXPECT_EQ(b.Pixel(3, 4), clRed);
    EXPECT_EQ(b.Pixel(4, 6), clRed);
    // The box covers x 2 to 5 and y 3 to 7, so 4 * 5 = 20 pixels. The one-pixel outline takes 14
    // of them and leaves 2 * 3 = 6 for the brush.
    EXPECT_EQ(CountColor(b, clRed), 2 * 3);
    EXPECT_EQ(CountColor(b, clBlack), 4 * 5 - 2 * 3);

    // FillRect ignores the pen and also stops before right and bottom.
    Bitmap f(10, 10, clWhite);
    f.Canvas().brush.color = clBlue;
    f.Canvas().FillRect({1, 1, 4, 3});
    EXPECT_EQ(CountColor(f, clBlue), 3 * 2);
    EXPECT_EQ(f.Pixel(4, 1), clWhite);
    EXPECT_EQ(f.Pixel(1, 3), clWhite);

    // A clear brush leaves the inside alone, also after its colour was set.
    Bitmap h(10, 10, clWhite);
    h.Canvas().brush.style = BrushStyle::Clear;
    h.Canvas().brush.color = clRed;
    h.Canvas().Rectangle(0, 0, 5, 5);
    EXPECT_EQ(CountColor(h, clRed), 0);
    // A 5 x 5 box has 25 pixels, less the 3 x 3 inside: the default pen still draws its 16 outline
    // pixels in black.
    EXPECT_EQ(CountColor(h, clBlack), 16);
}

TEST(Canvas, LineToLeavesTheEndPixelAndMovesThePen) {
    struct Case {
        Point from, to;
        int pixels;
    };
    // The pixel count is the longer of the two distances, because the start is drawn and the end
    // is not. From (7, 1) to (1, 4) the distances are 6 and 3, so 6 pixels. A line of zero length
    // draws nothing at all.
    const Case cases[] = {
        {{1, 1}, {6, 1}, 5}, {{6, 1}, {1, 1}, 5}, {{2, 0}, {2, 7}, 7},
        {{0, 0}, {5, 5}, 5}, {{7, 1}, {1, 4}, 6}, {{3, 3}, {3, 3}, 0},
    };
    for (const Case& k : cases) {
        Bitmap b(10, 10, clWhite);
        Canvas& c = b.Canvas();
        c.MoveTo(k.from.x, k.from.y);
        c.LineTo(k.to.x, k.to.y);
        EXPECT_EQ(CountColor(b, clBlack), k.pixels) << k.from.x << "," << k.from.y << " -> " << k.to.x << "," << k.to.y;
        EXPECT_EQ(b.Pixel(k.to.x, k.to.y), clWhite);
        // With zero length the start is also the end pixel, which has to stay white, so the start
        // is only checked for real lines.
        if (k.pixels) {
            EXPECT_EQ(b.Pixel(k.from.x, k.from.y), clBlack);
        }
        // The pen moves to the end point even though that pixel was not drawn, so a following
        // LineTo begins there and fills it. This is how a polyline avoids gaps and double pixels
        // at its corners.
        EXPECT_EQ(c.penPos, k.to);
    }
}

// Each figure, drawn with a black not-XOR pen, must invert exactly the pixels
// the same figure covers in copy mode (every pixel touched once), and drawing
// it a second time must give back the original picture.
TEST(Canvas, NotXorFiguresTouchEachPixelOnceAndEraseThemselves) {
    struct Figure {
        const char* name;
        int penWidth;
        bool solidBrush;
        std::function<void(Canvas&)> draw;
    };
    const std::vector<Figure> figures = {
        {"shallow line", 1, false, [](Canvas& c) { c.MoveTo(3, 5); c.LineTo(57, 21); }},
        {"steep line", 1, false, [](Canvas& c) { c.MoveTo(40, 2); c.LineTo(31, 55); }},
        {"wide line", 3, false, [](Canvas& c) { c.MoveTo(5, 50); c.LineTo(50, 8); }},
        {"polyline", 1, false, [](Canvas& c) { c.Polyline({{5, 5}, {30, 5}, {30, 30}, {5, 30}}); }},
        {"hollow rectangle", 1, false, [](Canvas& c) { c.Rectangle(4, 6, 51, 40); }},
        {"filled rectangle", 1, true, [](Canvas& c) { c.Rectangle(4, 6, 51, 40); }},
        {"wide rectangle", 4, false, [](Canvas& c) { c.Rectangle(10, 10, 40, 45); }},
        {"thin rectangle", 1, false, [](Canvas& c) { c.Rectangle(10, 10, 11, 30); }},
        {"circle", 1, false, [](Canvas& c) { c.Ellipse(-20, -10, 70, 80); }},
        {"small ellipse", 1, false, [](Canvas& c) { c.Ellipse(20, 20, 27, 24); }},
        {"filled ellipse", 1, true, [](Canvas& c) { c.Ellipse(3, 8, 48, 37); }},
        {"wide ellipse", 3, false, [](Canvas& c) { c.Ellipse(5, 5, 55, 45); }},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.name);
        // Copy and not-XOR runs get the same pen and brush, so that only the mode differs. The
        // brush style is set in both directions because a fresh canvas has a solid brush, which
        // would fill the hollow figures.
        auto setup = [&](Canvas& c, PenMode mode) {
            c.pen.color = clBlack;
            c.pen.width = f.penWidth;
            c.pen.mode = mode;
            c.brush.color = clBlack;
            c.brush.style = f.solidBrush ? BrushStyle::Solid : BrushStyle::Clear;
        };
        Bitmap copy(60, 60, clWhite);
        setup(copy.Canvas(), PenMode::Copy);
        f.draw(copy.Canvas());
        // On white, a black not-XOR pen gives ~(0 ^ 0xFFFFFF) = 0, black, just like copy mode. A
        // second touch gives ~(0 ^ 0) = white again, so a pixel hit twice, say at a corner or
        // where wide strokes overlap, shows up as a hole.
        Bitmap once(60, 60, clWhite);
        setup(once.Canvas(), PenMode::NotXor);
        f.draw(once.Canvas());
        // Guards the comparison: a figure that drew nothing in either mode would otherwise pass.
        EXPECT_GT(CountColor(copy, clBlack), 0);
        EXPECT_TRUE(SamePixels(copy, once));

        const Bitmap original = Noise(60, 60);
        Bitmap twice = original;
        setup(twice.Canvas(), PenMode::NotXor);
        // A coloured pen makes the result depend on all three channels. The brush stays black, so
        // filled figures also mix two colours in one picture.
        twice.Canvas().pen.color = 0x3366CC;
        f.draw(twice.Canvas());
        // The first pass must change something, or the restored picture after the second pass
        // would prove nothing. The second pass restores because ~(p ^ ~(p ^ d)) is d for any pen p
        // and pixel d.
        EXPECT_FALSE(SamePixels(twice, original));
        f.draw(twice.Canvas());
        EXPECT_TRUE(SamePixels(twice, original));
    }
}

TEST(Canvas, NotXorIsTheInverseOfPenXorDestination) {
    Bitmap b(4, 1, 0x123456);
    Canvas& c = b.Canvas();
    c.pen.mode = PenMode::NotXor;
    c.pen.color = 0x0F0F0F;
    c.MoveTo(0, 0);
    c.LineTo(2, 0);
    // 0x0F0F0F ^ 0x123456 is 0x1D3B59, and its inverse within 24 bits is 0xE2C4A6. The mask drops
    // the top byte, which ~ would set and which is not part of a colour.
    EXPECT_EQ(b.Pixel(0, 0), ~(0x0F0F0Fu ^ 0x123456u) & 0xFFFFFFu);
    EXPECT_EQ(b.Pixel(2, 0), 0x123456u);
}

TEST(Canvas, EllipseFitsItsBoxAndIsSymmetric) {
    Bitmap b(30, 20, clWhite);
    Canvas& c = b.Canvas();
    c.brush.color = clRed;
    c.Ellipse(2, 3, 22, 15);
    // The start values lie outside the bitmap, so an ellipse that draws nothing fails the extent
    // checks below.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            if (b.Pixel(x, y) != clWhite) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                // The box covers x 2 to 21 and y 3 to 14, so column x mirrors to 23 - x and row y
                // to 17 - y. Comparing colours rather than just coverage means that the black
                // outline and the red inside must both be symmetric.
                EXPECT_EQ(b.Pixel(2 + 21 - x, y), b.Pixel(x, y));
                EXPECT_EQ(b.Pixel(x, 3 + 14 - y), b.Pixel(x, y));
            }
    EXPECT_EQ(minX, 2);
    EXPECT_EQ(maxX, 21);
    EXPECT_EQ(minY, 3);
    EXPECT_EQ(maxY, 14);
    EXPECT_EQ(b.Pixel(12, 9), clRed);
}

// ---------------------------------------------------------------- clipping and origin

TEST(Canvas, OriginAndClipLimitEveryWrite) {
    Bitmap b(20, 20, clWhite);
    // A second canvas on the same bitmap, with its own origin and clip.
    Canvas c(b);
    c.SetOrigin(5, 4);
    c.SetDeviceClip({5, 4, 12, 10});
    // SetDeviceClip takes bitmap coordinates, while ClipRect answers in drawing coordinates, with
    // the origin subtracted: 5 - 5 = 0, 4 - 4 = 0, 12 - 5 = 7 and 10 - 4 = 6.
    EXPECT_EQ(c.ClipRect(), (Rect{0, 0, 7, 6}));
    c.brush.color = clRed;
    c.pen.color = clRed;
    // All four outline edges lie far outside the clip, so only the filled inside can be seen.
    // Seven columns and six rows make 42 pixels.
    c.Rectangle(-50, -50, 50, 50);
    EXPECT_EQ(CountColor(b, clRed), 7 * 6);
    EXPECT_EQ(b.Pixel(5, 4), clRed);
    EXPECT_EQ(b.Pixel(11, 9), clRed);
    EXPECT_EQ(b.Pixel(12, 9), clWhite);
    EXPECT_EQ(c.Pixel(0, 0), clRed);
    // Reading outside the clip gives clNone, even though the bitmap does have a pixel there.
    EXPECT_EQ(c.Pixel(7, 0), clNone);
    c.SetPixel(-1, 0, clBlue);
    EXPECT_EQ(CountColor(b, clBlue), 0);

    Bitmap tile(10, 10, clGreen);
    c.Draw(3, 3, tile);
    // The 10 x 10 tile starts at (3, 3) in a 7 x 6 area, so 7 - 3 = 4 columns and 6 - 3 = 3 rows
    // of it remain.
    EXPECT_EQ(CountColor(b, clGreen), 4 * 3);
    c.MoveTo(-100, 2);
    c.LineTo(100, 2);
    c.Ellipse(-100, -100, 100, 100);
    // The line, ellipse and both texts below cross the clip edges on purpose. Only pixels outside
    // the clip are checked afterwards, so the exact shape of the glyphs does not matter.
    c.font.SetHeight(20);
    c.TextOut(-4, -3, "WWWWWW");
    c.TextRect({-10, -10, 100, 100}, 2, 2, "WWWWWW");

    // Nothing outside the clip changed at all.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (!Rect{5, 4, 12, 10}.Contains(x, y)) {
                ASSERT_EQ(b.Pixel(x, y), clWhite) << x << "," << y;
            }

    // Without a clip the bitmap's edges still hold.
    c.ResetClip();
    c.SetOrigin(0, 0);
    c.Rectangle(-5, -5, 25, 25);
    c.Draw(15, 15, tile);
    EXPECT_EQ(c.DeviceClip(), b.BoundsRect());
}

// ---------------------------------------------------------------- pictures

TEST(Canvas, DrawKeysTransparentBitmaps) {
    Bitmap sprite(3, 2, clYellow);
    sprite.SetPixel(0, 1, clFuchsia);  // bottom-left: the key when none is set
    sprite.SetPixel(2, 0, clFuchsia);
    sprite.SetPixel(1, 0, clGreen);
    struct Case {
        bool transparent;
        Color key;
        int expectBlue;
    };
    // The sprite holds two fuchsia, one green and three yellow pixels, and expectBlue is the
    // number of them that the key hides. Without the transparent flag the key is not used.
    const Case cases[] = {{false, clNone, 0}, {true, clNone, 2}, {true, clGreen, 1}, {true, clYellow, 3}};
    for (const Case& k : cases) {
        Bitmap b(5, 5, clBlue);
        sprite.transparent = k.transparent;
        sprite.transparentColor = k.key;
        b.Canvas().Draw(1, 1, sprite);
        EXPECT_EQ(CountColor(b, clBlue), 25 - 6 + k.expectBlue) << k.transparent << " " << k.key;
    }
    sprite.transparentColor = clNone;
    // The key is looked up at the time of the call: changing the bottom-left pixel changes it, as
    // long as no explicit colour is set.
    EXPECT_EQ(sprite.TransparentKey(), clFuchsia);
    sprite.SetPixel(0, 1, clAqua);
    EXPECT_EQ(sprite.TransparentKey(), clAqua);
}

TEST(Canvas, StretchDrawScalesByNearestNeighbour) {
    Bitmap src(2, 2);
    src.SetPixel(0, 0, clRed);
    src.SetPixel(1, 0, clGreen);
    src.SetPixel(0, 1, clBlue);
    src.SetPixel(1, 1, clYellow);
    struct Case {
        Rect dest;
    };
    // Covers whole-number enlargement, an uneven 2 to 7 scale at an offset, shrinking to one
    // pixel, and plain 1:1 copying.
    const Rect cases[] = {{0, 0, 6, 4}, {1, 2, 8, 9}, {0, 0, 1, 1}, {3, 3, 5, 5}};
    for (const Rect& d : cases) {
        Bitmap b(10, 10, clWhite);
        b.Canvas().StretchDraw(d, src);
        EXPECT_EQ(CountColor(b, clWhite), 100 - d.Width() * d.Height());
        // Every destination pixel takes the source pixel its offset scales to.
        for (int y = d.top; y < d.bottom; ++y)
            for (int x = d.left; x < d.right; ++x) {
                // Integer division rounds down. For a width of 7, offsets 0 to 3 give source
                // column 0 (3 * 2 / 7 = 0) and 4 to 6 give column 1 (4 * 2 / 7 = 1).
                const int sx = (x - d.left) * 2 / d.Width();
                const int sy = (y - d.top) * 2 / d.Height();
                ASSERT_EQ(b.Pixel(x, y), src.Pixel(sx, sy));
            }
    }
    // The 42-pixel tile shrunk into a 21-pixel strategic cell takes every other pixel from the top left.
    Bitmap tile(42, 42, clBlue);
    // View pixel v reads tile pixel 2 * v, so (40, 40) lands on (20, 20) while (41, 41) is
    // skipped. That leaves two red pixels, not three.
    tile.SetPixel(0, 0, clRed);
    tile.SetPixel(40, 40, clRed);
    tile.SetPixel(41, 41, clRed);
    Bitmap view(21, 21, clWhite);
    view.Canvas().StretchDraw({0, 0, 21, 21}, tile);
    EXPECT_EQ(CountColor(view, clBlue), 21 * 21 - 2);
    EXPECT_EQ(view.Pixel(0, 0), clRed);
    EXPECT_EQ(view.Pixel(20, 20), clRed);
    Bitmap cell30(30, 30, clWhite);
    cell30.Canvas().StretchDraw({0, 0, 30, 30}, tile);
    // A scale that does not divide evenly must still leave no uncovered row or column.
    EXPECT_EQ(CountColor(cell30, clWhite), 0);

    // Stretched transparent drawing keys as well.
    src.transparent = true;  // key: bottom-left, blue
    Bitmap t(4, 4, clWhite);
    t.Canvas().StretchDraw({0, 0, 4, 4}, src);
    // Each source pixel becomes a 2 x 2 block, so the one blue key pixel leaves 4 white pixels.
    EXPECT_EQ(CountColor(t, clWhite), 4);
    EXPECT_EQ(t.Pixel(0, 3), clWhite);
}

TEST(Canvas, CopyRectBetweenCanvasesAndWithinOne) {
    Bitmap a = Noise(30, 20);
    Bitmap b(30, 20, clWhite);
    b.Canvas().CopyRect({5, 5, 15, 10}, a.Canvas(), {0, 0, 10, 5});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(b.Pixel(5 + x, 5 + y), a.Pixel(x, y));
    // This holds because none of the 50 copied noise pixels is pure white, which the fixed seed
    // keeps true on every run.
    EXPECT_EQ(CountColor(b, clWhite), 30 * 20 - 50);

    // A scroll step moves the picture by one tile inside one bitmap.
    const Bitmap before = a;
    // Source and destination overlap. Copying a row from left to right would read pixels it had
    // just overwritten and repeat the first three columns, so a move to the right has to work from
    // the right end or through a buffer.
    a.Canvas().CopyRect({3, 0, 30, 20}, a.Canvas(), {0, 0, 27, 20});
    for (int y = 0; y < 20; ++y)
        for (int x = 3; x < 30; ++x) ASSERT_EQ(a.Pixel(x, y), before.Pixel(x - 3, y));
    // The opposite move needs the opposite order. Columns 0 to 26 return to their first state; the
    // last three were lost in the first step and are not checked.
    a.Canvas().CopyRect({0, 0, 27, 20}, a.Canvas(), {3, 0, 30, 20});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 27; ++x) ASSERT_EQ(a.Pixel(x, y), before.Pixel(x, y));

    // Differing sizes stretch; a source outside the bitmap copies nothing there.
    Bitmap c(10, 10, clWhite);
    // Source columns -5 to -1 do not exist, so destination columns 0 to 4 stay white. The rest is
    // not shifted: source column 0 still lands on column 5.
    c.Canvas().CopyRect({0, 0, 10, 10}, a.Canvas(), {-5, 0, 5, 10});
    EXPECT_EQ(c.Pixel(0, 0), clWhite);
    EXPECT_EQ(c.Pixel(5, 0), a.Pixel(0, 0));
}

TEST(Bitmap, MovedBitmapsKeepTheirCanvas) {
    Bitmap a(4, 4, clWhite);
    a.Canvas().brush.color = clRed;
    Bitmap b = std::move(a);
    // The red brush was set before the move, so this shows that the drawing settings moved along
    // and that the canvas now draws into b.
    b.Canvas().FillRect({0, 0, 4, 4});
    EXPECT_EQ(CountColor(b, clRed), 16);
    Bitmap c(2, 2, clBlack);
    // Copying takes over size and pixels but not the canvas settings, and the two bitmaps stay
    // independent, as the next lines show.
    c = b;
    EXPECT_EQ(CountColor(c, clRed), 16);
    c.Canvas().FillRect({0, 0, 1, 1});  // fresh canvas, default white brush
    EXPECT_EQ(c.Pixel(0, 0), clWhite);
    EXPECT_EQ(b.Pixel(0, 0), clRed);
    // Resizing keeps the part both sizes have in common and fills new columns with white.
    b.SetSize(6, 2);
    EXPECT_EQ(b.Pixel(3, 1), clRed);
    EXPECT_EQ(b.Pixel(5, 1), clWhite);
}

// ---------------------------------------------------------------- image lists

TEST(ImageList, SelfMaskMakesPureWhiteTransparent) {
    Bitmap pic(4, 3, clWhite);
    pic.SetPixel(1, 1, clRed);
    pic.SetPixel(2, 1, 0xFEFFFF);  // almost white stays
    pic.SetPixel(3, 2, clBlack);
    ImageList masked(4, 3, true);
    ImageList plain(4, 3, false);
    // Passing the picture as its own mask makes its white pixels transparent. Add returns the
    // index of the new picture.
    EXPECT_EQ(masked.Add(pic, pic), 0);
    EXPECT_EQ(plain.Add(pic, pic), 0);
    Bitmap m(6, 5, clBlue), p(6, 5, clBlue);
    masked.Draw(m.Canvas(), 1, 1, 0);
    plain.Draw(p.Canvas(), 1, 1, 0);
    // Three pixels are not pure white: the red, the almost white and the black one. The list
    // created without masking ignores the mask and paints all 4 * 3 = 12.
    EXPECT_EQ(CountColor(m, clBlue), 30 - 3);
    EXPECT_EQ(m.Pixel(2, 2), clRed);
    EXPECT_EQ(m.Pixel(3, 2), 0xFEFFFFu);
    EXPECT_EQ(m.Pixel(4, 3), clBlack);
    EXPECT_EQ(m.Pixel(1, 1), clBlue);
    EXPECT_EQ(CountColor(p, clBlue), 30 - 12);
    // The arguments are the picture index and then x and y inside the picture, not on a canvas.
    EXPECT_TRUE(masked.IsOpaque(0, 1, 1));
    EXPECT_FALSE(masked.IsOpaque(0, 0, 0));

    // A masked list without a mask is opaque; a key colour works as well.
    ImageList keyed(4, 3, true);
    keyed.Add(pic);
    keyed.AddMasked(pic, clRed);
    Bitmap k(4, 3, clBlue);
    keyed.Draw(k.Canvas(), 0, 0, 0);
    EXPECT_EQ(CountColor(k, clBlue), 0);
    k.Fill(clBlue);
    keyed.Draw(k.Canvas(), 0, 0, 1);
    EXPECT_EQ(CountColor(k, clBlue), 1);
}

TEST(ImageList, AddCutsWideBitmapsAndIgnoresBadIndexes) {
    Bitmap strip(10, 2, clWhite);  // three 3-pixel pictures, one spare column
    // Puts one mark in each picture, one column further right each time: strip columns 0, 4 and 8,
    // with red values 10, 20 and 30. A wrong cut would show in both the place and the value.
    for (int k = 0; k < 3; ++k) strip.SetPixel(3 * k + k % 3, 0, MakeColor(10 * (k + 1), 0, 0));
    ImageList list(3, 2, true);
    EXPECT_EQ(list.Add(strip, strip), 0);
    EXPECT_EQ(list.Count(), 3);
    // For a strip, Add returns the index of the first new picture, here the count before the call.
    EXPECT_EQ(list.Add(strip, strip), 3);
    EXPECT_EQ(list.Count(), 6);
    Bitmap out;
    ASSERT_TRUE(list.GetBitmap(2, out));
    EXPECT_EQ(out.Width(), 3);
    EXPECT_EQ(out.Pixel(2, 0), MakeColor(30, 0, 0));

    Bitmap b(8, 8, clBlue);
    // Covers a negative index, the first one past the end and one far beyond. Draw skips them
    // silently, while GetBitmap reports failure through its result.
    for (int bad : {-1, 6, 1000}) list.Draw(b.Canvas(), 0, 0, bad);
    EXPECT_FALSE(list.GetBitmap(6, out));
    EXPECT_EQ(CountColor(b, clBlue), 64);

    // Pictures are clipped at the canvas edges.
    list.Draw(b.Canvas(), -1, 0, 1);  // its red pixel lands on (0, 0)
    list.Draw(b.Canvas(), 6, 7, 2);   // its red pixel falls off the right edge
    EXPECT_EQ(CountColor(b, clBlue), 64 - 1);
    EXPECT_EQ(b.Pixel(0, 0), MakeColor(20, 0, 0));

    // A smaller bitmap still adds one picture; its missing part is transparent.
    Bitmap small(2, 1, clRed);
    EXPECT_EQ(list.Add(small, small), 6);
    Bitmap s(3, 2, clBlue);
    list.Draw(s.Canvas(), 0, 0, 6);
    EXPECT_EQ(CountColor(s, clRed), 2);
    EXPECT_EQ(CountColor(s, clBlue), 4);

    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // An empty bitmap adds no picture, and -1 tells this apart from the valid first index 0.
    EXPECT_EQ(list.Add(Bitmap()), -1);
}

// ---------------------------------------------------------------- files

TEST_F(DrawFiles, BmpRoundTripsAtEveryDepth) {
    struct Case {
        int bits;
        int colours;
    };
    // The modulus keeps the number of colours within what the depth can hold, for example two at 1
    // bit, so that no palette overflows and the round trip can be exact.
    const Case cases[] = {{1, 2}, {4, 16}, {8, 256}, {24, 5000}, {32, 5000}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bits);
        Bitmap b(37, 11);  // odd width exercises the row padding
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) {
                const int i = (x * 7 + y * 13) % k.colours;
                b.SetPixel(x, y, MakeColor(i * 37, i * 11, i * 3));
            }
        const std::string path = Path("depth" + std::to_string(k.bits) + ".bmp");
        b.SaveToFile(path, k.bits);
        const auto bytes = ReadFileBytes(path);
        // The bit depth is a little-endian 16-bit field at offset 28, and its low byte is enough
        // for values up to 32. This shows that the requested depth was written and not a different
        // one that also round-trips.
        EXPECT_EQ(bytes[28], k.bits);
        Bitmap back;
        back.LoadFromFile(path);
        EXPECT_TRUE(SamePixels(b, back));
    }
    Bitmap many = Noise(20, 20);
    // The 400 noise pixels have more than 256 colours. The encoder refuses them rather than
    // merging colours without notice.
    EXPECT_THROW(many.EncodeBmp(8), FileError);
}

TEST(Bitmap, ReadsTopDownAndRunLengthFiles) {
    // A 24-bit bottom-up file turned top-down by negating the height and reversing the rows.
    Bitmap b(3, 2);
    b.SetPixel(0, 0, clRed);
    b.SetPixel(2, 1, clBlue);
    auto bytes = b.EncodeBmp(24);
    // The pixels follow a 14-byte file header and a 40-byte info header. A row of 3 * 3 = 9 bytes
    // is padded to a multiple of four, so 12.
    const std::size_t off = 54, stride = 12;
    // The rows are saved first, because the swap below overwrites them in place.
    std::vector<std::uint8_t> rows(bytes.begin() + off, bytes.end());
    std::copy(rows.begin() + stride, rows.begin() + 2 * stride, bytes.begin() + off);
    std::copy(rows.begin(), rows.begin() + stride, bytes.begin() + off + stride);
    const std::int32_t minus2 = -2;
    // The height is the 32-bit field at offset 22, and a negative value marks a top-down file.
    // Both changes belong together: the sign alone would flip the picture.
    std::memcpy(&bytes[22], &minus2, 4);
    Bitmap td;
    td.LoadFromBmp(bytes);
    EXPECT_TRUE(SamePixels(b, td));

    // 8-bit RLE: row 0 (bottom) = 3 x index 1, row 1 = literal 0,1,0 then end.
    auto pal = Bitmap(3, 2).EncodeBmp(8);  // header with a 256-entry palette
    std::vector<std::uint8_t> rle(pal.begin(), pal.begin() + 54 + 1024);
    rle[54 + 0] = 0, rle[54 + 1] = 0, rle[54 + 2] = 0xFF;  // entry 0 red (B, G, R)
    rle[54 + 4] = 0xFF, rle[54 + 5] = 0, rle[54 + 6] = 0;  // entry 1 blue
    rle[30] = 1;                                           // BI_RLE8
    // 3, 1 is a run of three; 0, 0 ends the row; 0, 3 starts three literal indexes 0, 1, 0,
    // followed by a zero byte that pads them to an even length; 0, 1 ends the picture. The file's
    // first row is the bottom one, so it appears at y = 1.
    const std::uint8_t data[] = {3, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 1};
    for (std::uint8_t v : data) rle.push_back(v);
    Bitmap r;
    r.LoadFromBmp(rle);
    EXPECT_EQ(r.Pixel(0, 1), clBlue);
    EXPECT_EQ(r.Pixel(2, 1), clBlue);
    EXPECT_EQ(r.Pixel(0, 0), clRed);
    EXPECT_EQ(r.Pixel(1, 0), clBlue);
}

TEST_F(DrawFiles, BrokenOrMissingPicturesRaiseFileError) {
    Bitmap keep(2, 2, clGreen);
    EXPECT_THROW(keep.LoadFromFile(Path("missing.bmp")), FileError);
    auto good = keep.EncodeBmp(24);
    std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'B', 'M'},
        std::vector<std::uint8_t>(good.begin(), good.end() - 7),  // truncated pixels
    };
    auto wrongMagic = good;
    wrongMagic[0] = 'X';
    bad.push_back(wrongMagic);
    auto hugeSize = good;
    // Sets the little-endian width to 0x7FFFFFFF, the largest positive value, for which a row size
    // of width * 3 no longer fits in 32 bits.
    hugeSize[18] = 0xFF, hugeSize[19] = 0xFF, hugeSize[20] = 0xFF, hugeSize[21] = 0x7F;
    bad.push_back(hugeSize);
    auto badDepth = good;
    badDepth[28] = 7;
    bad.push_back(badDepth);
    for (const auto& bytes : bad) EXPECT_THROW(keep.LoadFromBmp(bytes), FileError);
    EXPECT_EQ(CountColor(keep, clGreen), 4);  // a failed load keeps the old picture

    EXPECT_THROW(LoadJpeg(Path("missing.jpg")), FileError);
    const auto jpeg = EncodeJpeg(Noise(16, 16), 80);
    // The first cut is near the start of the stream; the second further down removes the last
    // quarter.
    EXPECT_THROW(DecodeJpeg(std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 100)), FileError);
    // Cut inside the picture data: libjpeg alone would fill the rest with grey.
    EXPECT_THROW(DecodeJpeg(std::vector<std::uint8_t>(jpeg.begin(), jpeg.end() - jpeg.size() / 4)), FileError);
    // An intact BMP is still not a JPEG: the decoder must reject it by its content, and empty
    // input as well.
    EXPECT_THROW(DecodeJpeg(good), FileError);
    EXPECT_THROW(DecodeJpeg({}), FileError);
}

// A few damaged header bytes must not make the loaders allocate gigabytes
// (which ends the game) before they notice the file is far too short.
TEST(Bitmap, HugeSizesInTinyFilesAreRefusedUpFront) {
    // Checks the message as well as the type, so that a load refused for some other reason does
    // not pass. Only FileError is caught; a failed allocation would escape and fail the test.
    auto expectTooLarge = [](const std::function<void()>& load, const char* what, const char* message) {
        try {
            load();
            ADD_FAILURE() << what << ": loaded";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << what << ": " << e.what();
        }
    };
    auto setSize = [](std::vector<std::uint8_t>& bmp, std::int32_t w, std::int32_t h) {
        std::memcpy(&bmp[18], &w, 4);
        std::memcpy(&bmp[22], &h, 4);
    };
    Bitmap keep(2, 2, clGreen);
    // Uncompressed: 32768 x 32768 at 24 bits with a few bytes of pixels.
    auto raw = keep.EncodeBmp(24);
    // This claims 2^30 pixels, or 3 GiB at three bytes each, while the data still holds only the
    // few bytes of a 2 x 2 picture.
    setSize(raw, 32768, 32768);
    expectTooLarge([&] { keep.LoadFromBmp(raw); }, "raw 32768 x 32768", "too large");
    setSize(raw, 4096, 4096);  // within the pixel limit, but the data is missing
    expectTooLarge([&] { keep.LoadFromBmp(raw); }, "raw 4096 x 4096", "truncated pixel data");
    // RLE8 that ends at once is a valid all-black picture of any size it claims.
    auto rle = keep.EncodeBmp(8);
    // Keeps just the headers and the 256-entry palette. The two bytes added below are the
    // end-of-picture code, so the length of the data says nothing about the size and only the
    // pixel limit can stop it.
    rle.resize(54 + 1024);
    rle[30] = 1;
    rle.push_back(0);
    rle.push_back(1);
    setSize(rle, 32768, 32768);
    expectTooLarge([&] { keep.LoadFromBmp(rle); }, "RLE 32768 x 32768", "too large");
    // One column more than 4096 x 4096, which the raw case above showed to be within the limit.
    setSize(rle, 4097, 4096);
    expectTooLarge([&] { keep.LoadFromBmp(rle); }, "RLE just past the limit", "too large");
    EXPECT_EQ(CountColor(keep, clGreen), 4);
    // The same bytes load once the size is small, so the refusals above came from the size and not
    // from a malformed stream.
    setSize(rle, 4, 3);
    keep.LoadFromBmp(rle);
    EXPECT_EQ(keep.Width(), 4);

    // A JPEG whose frame header claims 30000 x 30000.
    auto jpeg = EncodeJpeg(Bitmap(12, 9, clNavy), 50);
    // Finds the baseline frame header, marker FF C0. After the marker come two length bytes and
    // one precision byte, then height at offset 5 and width at offset 7, both big-endian. The
    // bound of 9 keeps the patched bytes inside the vector.
    std::size_t sof = 0;
    while (sof + 9 < jpeg.size() && !(jpeg[sof] == 0xFF && jpeg[sof + 1] == 0xC0)) ++sof;
    ASSERT_LT(sof + 9, jpeg.size());
    auto claim = [&](int w, int h) {
        // Works on a copy, so each claimed size starts from the intact file.
        auto j = jpeg;
        j[sof + 5] = static_cast<std::uint8_t>(h >> 8), j[sof + 6] = static_cast<std::uint8_t>(h);
        j[sof + 7] = static_cast<std::uint8_t>(w >> 8), j[sof + 8] = static_cast<std::uint8_t>(w);
        return j;
    };
    expectTooLarge([&] { DecodeJpeg(claim(30000, 30000)); }, "JPEG 30000 x 30000", "too large");
    // Very wide but low: 65000 * 300 is still 19.5 million pixels.
    expectTooLarge([&] { DecodeJpeg(claim(65000, 300)); }, "JPEG 65000 x 300", "too large");
}

TEST_F(DrawFiles, JpegDecodesAtFullSize) {
    // A picture of flat blocks survives JPEG almost exactly.
    Bitmap b(48, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 48; ++x) b.SetPixel(x, y, x < 24 ? (y < 16 ? clRed : clNavy) : (y < 16 ? clYellow : clWhite));
    SaveJpeg(b, Path("flat.jpg"), 95);
    const Bitmap back = LoadPicture(Path("flat.jpg"));
    ASSERT_EQ(back.Width(), 48);
    ASSERT_EQ(back.Height(), 32);
    // One point well inside each of the four colour areas, away from the borders where JPEG smears
    // colours. Lossy coding still needs a small tolerance per channel.
    for (Point p : {Point{4, 4}, Point{40, 4}, Point{4, 28}, Point{40, 28}}) {
        const Color want = b.Pixel(p.x, p.y), got = back.Pixel(p.x, p.y);
        EXPECT_NEAR(RedOf(got), RedOf(want), 8);
        EXPECT_NEAR(GreenOf(got), GreenOf(want), 8);
        EXPECT_NEAR(BlueOf(got), BlueOf(want), 8);
    }
    // The system's own encoder produces files we read as well.
    if (std::system("command -v cjpeg >/dev/null 2>&1") == 0) {
        b.SaveToFile(Path("flat.bmp"));
        const std::string cmd = "cjpeg -quality 90 -outfile '" + Path("cj.jpg") + "' '" + Path("flat.bmp") + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        const Bitmap cj = LoadPicture(Path("cj.jpg"));
        EXPECT_EQ(cj.Width(), 48);
        EXPECT_NEAR(RedOf(cj.Pixel(4, 4)), 255, 8);
    }
}

// The checker's own sums first, on their published check values.
TEST(Bitmap, PngCheckSumsOfTheReaderMatchTheirStandards) {
    const std::string nine = "123456789";
    EXPECT_EQ(png_test::BitwiseCrc32(reinterpret_cast<const std::uint8_t*>(nine.data()), nine.size()), 0xCBF43926u);
    const std::string wiki = "Wikipedia";
    EXPECT_EQ(png_test::ClosedAdler32(std::vector<std::uint8_t>(wiki.begin(), wiki.end())), 0x11E60398u);
    // Adler-32 starts with its low sum at 1 and its high sum at 0, so empty input gives 1.
    EXPECT_EQ(png_test::ClosedAdler32({}), 1u);
}

// Every chunk's CRC, the zlib header, the deflate stream, the Adler-32 and
// every pixel of the written file, read back by a separate decoder that undoes
// the scanline filters itself: one pixel, a few, a picture whose sums wrap many
// times, and one of incompressible noise.
TEST(Bitmap, PngDecodesToItsPixelsWithSoundChecksums) {
    struct Case {
        int w, h;
        bool noise;
    };
    for (const Case c : {Case{1, 1, false}, Case{3, 2, false}, Case{28, 772, false}, Case{300, 300, false},
                         Case{97, 61, true}}) {
        Bitmap b(c.w, c.h);
        std::uint32_t seed = 12345;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                seed = seed * 134775813u + 1;
                b.SetPixel(x, y, c.noise ? Color{seed >> 8} : MakeColor(x * 7 + y, 255 - y * 3, (x * y) ^ 0x5A));
            }
        const png_test::Decoded d = png_test::DecodePng(b.EncodePng());
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        ASSERT_EQ(d.error, "") << at;
        EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"})) << at;
        EXPECT_EQ(png_test::SamePixels(d, b), "") << at;
        // Smooth pictures go behind the filters, so the reader undoes them.
        if (!c.noise && c.h > 2) {
            EXPECT_GT(d.filteredRows, 0) << at;
        }
    }
    // The reader does catch a flipped byte, in a chunk or in the checksum.
    Bitmap b(5, 4, clTeal);
    std::vector<std::uint8_t> png = b.EncodePng();
    ASSERT_EQ(png_test::DecodePng(png).error, "");
    std::vector<std::uint8_t> bad = png;
    bad[16] ^= 1;  // IHDR width
    EXPECT_EQ(png_test::DecodePng(bad).error, "bad CRC of chunk IHDR");
    // The Adler-32 changed under a recomputed IDAT CRC: only the sum of the pixels tells.
    bad = png;
    const std::size_t idat = 8 + 12 + 13;  // after the signature and IHDR
    const std::uint32_t len = png_test::Be32(&bad[idat]);
    bad[idat + 8 + len - 1] ^= 0x40;  // last byte of the zlib stream
    const std::uint32_t crc = png_test::BitwiseCrc32(&bad[idat + 4], len + 4);
    for (int k = 0; k < 4; ++k) bad[idat + 8 + len + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    EXPECT_EQ(png_test::DecodePng(bad).error, "bad Adler-32");
}

// Test runs write hundreds of screenshots: a screen of flat colour and text
// is some tens of kilobytes, not its 1.4 MB of scanlines.
TEST(Bitmap, PngOfAScreenIsCompressed) {
    Bitmap b(800, 600, clNavy);
    b.Canvas().brush.color = clSilver;
    b.Canvas().FillRect(Bounds(590, 466, 207, 131));
    b.Canvas().font.color = clYellow;
    for (int row = 0; row < 40; ++row) b.Canvas().TextOut(10, 10 + 14 * row, "END OF PLAYER PHASE 1.turn PP: 120");
    const std::vector<std::uint8_t> png = b.EncodePng();
    const png_test::Decoded d = png_test::DecodePng(png);
    ASSERT_EQ(png_test::SamePixels(d, b), "");
    EXPECT_LT(png.size(), 100000u);
}

// ---------------------------------------------------------------- fonts and text

TEST(Font, FacesMapOntoLiberationFamilies) {
    struct Case {
        const char* face;
        FontFamily family;
    };
    // Matching ignores case, accepts the spelling CURIER NEW as a monospaced face, and falls back
    // to Sans for names it does not know.
    const Case cases[] = {
        {"Arial", FontFamily::Sans},          {"ARIAL", FontFamily::Sans},
        {"MS Sans Serif", FontFamily::Sans},  {"Small Fonts", FontFamily::Sans},
        {"Courier New", FontFamily::Mono},    {"CURIER NEW", FontFamily::Mono},
        {"courier new", FontFamily::Mono},    {"Times New Roman", FontFamily::Serif},
        {"Unknown Face", FontFamily::Sans},
    };
    for (const Case& k : cases) EXPECT_EQ(FamilyOfFace(k.face), k.family) << k.face;
}

TEST(Font, PointSizesUseNinetySixPixelsPerInch) {
    // Pixels are points * 96 / 72, rounded to nearest: 8 points give 10.67, so 11. Going back, 11
    // * 72 / 96 = 8.25 gives 8 again, so these sizes survive the round trip.
    const int table[][2] = {{8, 11}, {9, 12}, {10, 13}, {12, 16}, {14, 19}, {36, 48}};
    for (auto [pt, px] : table) {
        Font f;
        f.SetSize(pt);
        EXPECT_EQ(f.Height(), px) << pt;
        EXPECT_EQ(f.Size(), pt) << pt;
    }
    Font f;
    // A negative height is stored as its absolute value. Its size is 13 * 72 / 96 = 9.75, rounded
    // to 10 points.
    f.SetHeight(-13);
    EXPECT_EQ(f.Height(), 13);
    EXPECT_EQ(f.Size(), 10);
}

TEST(Canvas, TextIsOpaqueOnSolidBrushAndTransparentOnClear) {
    // Glyph widths and pixels need real font files, so without them the whole test is skipped
    // rather than failed.
    if (!FontsAvailable()) GTEST_SKIP() << "no font files on this machine";
    Bitmap b(120, 30, clBlue);
    Canvas& c = b.Canvas();
    c.font.name = "Arial";
    c.font.SetHeight(13);
    c.font.color = clYellow;
    const int w = c.TextWidth("FIRE"), h = c.TextHeight("FIRE");
    EXPECT_GT(w, 10);
    EXPECT_GE(h, 13);
    EXPECT_EQ(c.TextWidth(""), 0);
    c.brush.color = clRed;
    c.TextOut(2, 3, "FIRE");
    // TextOut moves the pen to the right end of the text by exactly the width that TextWidth
    // measured, so another call can continue there. The filled box ends before that column.
    EXPECT_EQ(c.penPos, (Point{2 + w, 3}));
    EXPECT_EQ(b.Pixel(2, 3), clRed);  // text box filled
    EXPECT_EQ(b.Pixel(2 + w, 3), clBlue);
    EXPECT_EQ(b.Pixel(1, 3), clBlue);
    EXPECT_GT(CountColor(b, clYellow), 5);

    Bitmap t(120, 30, clBlue);
    // Only the font is carried over. The brush comes from the new canvas, and its clear style
    // leaves the background between the glyphs untouched.
    t.Canvas().font = c.font;
    t.Canvas().brush.style = BrushStyle::Clear;
    t.Canvas().TextOut(2, 3, "FIRE");
    EXPECT_EQ(CountColor(t, clRed), 0);
    EXPECT_EQ(t.Pixel(2, 3), clBlue);
    EXPECT_GT(CountColor(t, clYellow), 5);

    // Mono is mono; bold is wider than regular.
    Font mono;
    mono.name = "CURIER NEW";
    mono.SetHeight(12);
    // Narrow and wide letters must take the same space, which also shows that the odd face name
    // did not fall back to Sans.
    EXPECT_EQ(TextWidth(mono, "iiii"), TextWidth(mono, "WWWW"));
    Font reg;
    reg.name = "Arial";
    reg.SetHeight(15);
    Font bold = reg;
    bold.bold = true;
    EXPECT_GT(TextWidth(bold, "new mission"), TextWidth(reg, "new mission"));
    // Latin-1 text renders.
    EXPECT_GT(TextWidth(reg, "\xC4\xD6\xDC"), 0);
}
