#include <benchmark/benchmark.h>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image_list.h"

namespace {

// A masked ship-like sprite: white surround, an ellipse hull and a box.
plat::Bitmap ShipPicture(plat::Color hull) {
    plat::Bitmap ship(42, 42, plat::clWhite);
    plat::Canvas& c = ship.Canvas();
    c.pen.color = plat::clBlack;
    c.brush.color = hull;
    c.Ellipse(4, 14, 38, 28);
    c.brush.color = plat::clRed;
    c.Rectangle(17, 9, 25, 15);
    return ship;
}

// Times drawing the 14 x 14 cells of the view from the list's eight pictures.
void ComposeView(benchmark::State& state, const plat::ImageList& list) {
    plat::Bitmap view(588, 588, plat::clBlue);
    plat::Canvas& c = view.Canvas();
    for (auto _ : state) {
        for (int j = 0; j < 14; ++j)
            for (int i = 0; i < 14; ++i) list.Draw(c, 42 * i, 42 * j, (i + j) % 8);
        benchmark::ClobberMemory();
    }
}

}  // namespace

// The tactical view: 14 x 14 cells, each a masked 42 x 42 picture.
static void BM_ComposeViewMasked(benchmark::State& state) {
    plat::ImageList list(42, 42, true);
    for (int k = 0; k < 8; ++k) {
        plat::Bitmap ship = ShipPicture(plat::MakeColor(40 * k, 128, 128));
        list.Add(ship, ship);
    }
    ComposeView(state, list);
    state.SetItemsProcessed(state.iterations() * 196);
}
BENCHMARK(BM_ComposeViewMasked)->Unit(benchmark::kMicrosecond);

// The same with opaque pictures (sea and land tiles of an unmasked list).
static void BM_ComposeViewOpaque(benchmark::State& state) {
    plat::ImageList list(42, 42, false);
    for (int k = 0; k < 8; ++k) list.Add(ShipPicture(plat::MakeColor(40 * k, 128, 128)));
    ComposeView(state, list);
}
BENCHMARK(BM_ComposeViewOpaque)->Unit(benchmark::kMicrosecond);

// Each cell composed in a 42 x 42 work tile and drawn onto the view, as the map views do.
static void BM_ComposeViewViaWorkTile(benchmark::State& state) {
    plat::ImageList sea(42, 42, false), ships(42, 42, true);
    sea.Add(plat::Bitmap(42, 42, plat::clBlue));
    plat::Bitmap ship = ShipPicture(plat::clGray);
    ships.Add(ship, ship);
    plat::Bitmap tile(42, 42);
    plat::Bitmap view(588, 588);
    for (auto _ : state) {
        for (int j = 0; j < 14; ++j)
            for (int i = 0; i < 14; ++i) {
                sea.Draw(tile.Canvas(), 0, 0, 0);
                ships.Draw(tile.Canvas(), 0, 0, 0);
                view.Canvas().Draw(42 * i, 42 * j, tile);
            }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeViewViaWorkTile)->Unit(benchmark::kMicrosecond);

// One full-screen copy of a retained 800 x 600 surface.
static void BM_FullCopy800x600(benchmark::State& state) {
    plat::Bitmap src(800, 600, plat::clTeal);
    plat::Bitmap dst(800, 600);
    for (auto _ : state) {
        dst.Canvas().Draw(0, 0, src);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_FullCopy800x600)->Unit(benchmark::kMicrosecond);

// The strategic view: 28 x 28 tiles stretched into 21-pixel cells.
static void BM_StretchTilesStrategic(benchmark::State& state) {
    plat::Bitmap tile = ShipPicture(plat::clGray);
    plat::Bitmap view(588, 588);
    for (auto _ : state) {
        for (int j = 0; j < 28; ++j)
            for (int i = 0; i < 28; ++i) view.Canvas().StretchDraw(plat::Bounds(21 * i, 21 * j, 21, 21), tile);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StretchTilesStrategic)->Unit(benchmark::kMicrosecond);

// A not-XOR range circle drawn and erased on the map view.
static void BM_NotXorRangeCircle(benchmark::State& state) {
    plat::Bitmap view(588, 588, plat::clBlue);
    plat::Canvas& c = view.Canvas();
    c.pen.mode = plat::PenMode::NotXor;
    c.brush.style = plat::BrushStyle::Clear;
    for (auto _ : state) {
        c.Ellipse(100, 100, 400, 400);
        c.Ellipse(100, 100, 400, 400);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_NotXorRangeCircle)->Unit(benchmark::kMicrosecond);

// A panel label, text cached after the first draw.
static void BM_TextOutLabel(benchmark::State& state) {
    plat::Bitmap panel(205, 290, plat::clSilver);
    plat::Canvas& c = panel.Canvas();
    c.font.name = "ARIAL";
    c.font.SetSize(9);
    c.font.bold = true;
    c.brush.style = plat::BrushStyle::Clear;
    for (auto _ : state) {
        c.TextOut(3, 71, "ARMOR");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextOutLabel)->Unit(benchmark::kMicrosecond);
