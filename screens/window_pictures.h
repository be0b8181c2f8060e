#pragma once
// Screen pictures loaded from the data folder on every paint. A picture that
// cannot be read raises its error once per showing of the window: the error
// box's own repaint must not raise it again and again.
#include <set>
#include <string>
#include <string_view>

#include "platform/bitmap.h"

class TWindowPictures {
public:
    // The picture GGameDir + relative (BMP or JPEG by its extension); false
    // when it failed before in this showing (nothing to draw). A first failure
    // escapes as plat::FileError.
    bool Load(std::string_view relative, plat::Bitmap& out);
    // A new showing: every picture is tried again.
    void Reset() { failed_.clear(); }

private:
    std::set<std::string> failed_;
};
