/*
 * Measures how long three overlapping windows take to reach the screen buffer. Both benchmarks
 * build the same windows, whose constructor shows them from back to front and processes messages
 * once before timing starts. One then marks only the screen dirty and presents it, while the other
 * invalidates each window, so its time includes repainting their contents.
 */
#include <benchmark/benchmark.h>

#include "platform/app.h"
#include "platform/controls.h"

namespace {

// A full-screen window with a map-like paint box, a dialog over it and a small box on top.
struct ThreeForms {
    ThreeForms() {
        back.SetWindowState(plat::WindowState::Maximized);
        auto& pb = back.Make<plat::PaintBox>();
        pb.SetBounds(1, 1, 588, 588);
        // The captured reference names the control made by the form, not a local, so it stays
        // valid after the constructor returns.
        pb.onPaint = [&pb] {
            plat::Canvas& c = pb.GetCanvas();
            // Fourteen stripes of 42 pixels fill the 588-pixel width exactly, with green rising
            // from 40 to 170.
            for (int i = 0; i < 14; ++i) {
                c.brush.color = plat::MakeColor(0, 40 + i * 10, 140);
                c.FillRect(plat::Bounds(i * 42, 0, 42, 588));
            }
        };
        auto& panel = back.Make<plat::Panel>();
        panel.SetBounds(590, 466, 207, 131);
        auto& log = panel.Make<plat::ListBox>();
        log.SetBounds(1, 23, 200, 74);
        for (int i = 0; i < 20; ++i) log.Add("line");
        middle.borderStyle = plat::BorderStyle::Single;
        middle.SetBounds(80, 60, 640, 480);
        for (int i = 0; i < 8; ++i) middle.Make<plat::Button>("Button").SetBounds(20 + i * 76, 400, 70, 25);
        top.borderStyle = plat::BorderStyle::Dialog;
        top.SetBounds(250, 200, 300, 160);
        top.Make<plat::Label>("GAME OVER").SetPos(20, 20);
        back.Show();
        middle.Show();
        top.Show();
        plat::App().ProcessMessages();
    }
    // The windows are hidden from the top down while all three forms still exist.
    ~ThreeForms() {
        top.Hide();
        middle.Hide();
        back.Hide();
    }
    plat::Form back, middle, top;
};

void BM_ComposeThreeStackedForms(benchmark::State& state) {
    ThreeForms forms;
    for (auto _ : state) {
        plat::App().MarkScreenDirty();
        plat::App().Present();
        benchmark::DoNotOptimize(plat::App().Screen().Pixels());
    }
}
BENCHMARK(BM_ComposeThreeStackedForms)->Unit(benchmark::kMicrosecond);

void BM_RepaintAndComposeThreeForms(benchmark::State& state) {
    ThreeForms forms;
    for (auto _ : state) {
        forms.back.Invalidate();
        forms.middle.Invalidate();
        forms.top.Invalidate();
        plat::App().ProcessMessages();
        benchmark::DoNotOptimize(plat::App().Screen().Pixels());
    }
}
BENCHMARK(BM_RepaintAndComposeThreeForms)->Unit(benchmark::kMicrosecond);

}  // namespace
