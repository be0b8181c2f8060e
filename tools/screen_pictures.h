#pragma once
// The screen pictures of the data folder: every picture the windows load,
// with its file name, size and how it is painted.
#include <functional>
#include <string>
#include <vector>

#include "tools/screen_paint.h"

namespace tools::scr {

struct PictureJob {
    std::string path;  // data path as the game names it, e.g. "\\BMP\\MENI\\uvod.bmp"
    int w = 0, h = 0;
    bool jpeg = false;
    std::function<Pic()> paint;              // may run on any thread
    std::function<void(Pic&)> text;          // lettering, main thread only
};

std::vector<PictureJob> ScreenPictureJobs();

// Mission picture names: every name the mission-picture table can give.
std::vector<std::string> MissionPictureNames();

// The portraits of the difficulty page, CADET to ADMIRAL, in "\BMP\1\".
extern const char* const kLevelPortraits[3];

}  // namespace tools::scr
