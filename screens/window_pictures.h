#pragma once
// Pictures and files a window reads from the data folder when it paints or
// activates. One that cannot be read raises its error box once per showing of
// the window, after the handler: the rest of the window is drawn, its buttons
// keep working, and the repaints under the box (or under the pointer) raise
// nothing more.
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/canvas.h"

class TWindowPictures {
public:
    // The picture GGameDir + relative (BMP or JPEG by its extension); false
    // when it cannot be read (nothing to draw).
    bool Load(std::string_view relative, plat::Bitmap& out);
    // Draws that picture at (x, y), its transparent colour left out when asked;
    // false when it cannot be read.
    bool Draw(plat::Canvas& c, int x, int y, std::string_view relative, bool transparent = false);
    // Runs `read` (which reads the file known as `key`); false when it failed,
    // now or before in this showing (then it is not run again).
    bool Read(std::string_view key, const std::function<void()>& read);
    // A new showing: every picture is tried again.
    void Reset() { failed_.clear(); }

private:
    std::set<std::string> failed_;
};
