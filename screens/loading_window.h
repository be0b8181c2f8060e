#pragma once
// The loading window: fixes the font scale, checks the display mode and loads
// the sprite sheets behind a progress bar, once, at the menu's first activation.
#include <cstdint>

#include "data/sprites.h"
#include "platform/controls.h"
#include "platform/form.h"

extern std::uint8_t GLoadingPainted;
extern std::int32_t GOldScreenWidth;
extern std::int32_t GOldScreenHeight;
extern std::int32_t GOldColours;
extern std::int32_t GOldBitsPerPixel;
extern std::uint8_t GModeChanged;

class TF0_KARA : public plat::Form {
public:
    TF0_KARA();
    ~TF0_KARA() override;

    plat::Label& lBLOAD;
    plat::Label& LBverzija;
    plat::Shape& VersionSquare;
    plat::Label& Label1;
    plat::Label& TitleMaker;
    plat::Label& TitleGame;
    plat::ProgressBar& ProgressBar1;
    plat::Timer Timer1;

    void FormActivate();
    void FormPaint();
    void Timer1Timer();

private:
    bool loadStarted_ = false;
    bool screenChecked_ = false;
};

extern TF0_KARA* F0_KARA;

// Loads the sprite sheets once (GGraphicsLoaded); false when one cannot be
// read: its box has been shown and the program is ending with the error.
bool LoadSpriteSheets(const TLoadProgress& progress = {});
// The desktop's taskbar is hidden and shown again; ours has none.
void RefreshTaskbar();
// Reads the display mode, remembers it, and switches to 800 x 600 when needed.
void CheckScreenResolution();
// True when the display-mode tool could be started.
bool ChangeScreenResolution(std::int32_t width, std::int32_t height, std::int32_t colours, std::int32_t bitsPerPixel);
bool RunResolutionTool(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel);
// The exit paths: puts the display back when the start-up switched it.
void RestoreScreenResolution();
