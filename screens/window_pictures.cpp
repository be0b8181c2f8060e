/*
 * Reads pictures for painting and remembers failed ones by their relative path; a repeated request
 * then returns false and leaves out unchanged until Reset.
 */
#include "screens/window_pictures.h"

#include "data/game_state.h"
#include "platform/error.h"
#include "platform/jpeg.h"
#include "platform/paths.h"

bool TWindowPictures::Load(std::string_view relative, plat::Bitmap& out) {
    const std::string key(relative);
    if (failed_.count(key) != 0) return false;
    try {
        out = plat::LoadPicture(plat::GamePath(GGameDir, relative));
    } catch (const plat::GameError&) {
        failed_.insert(key);
        throw;
    }
    return true;
}
