/*
 * Loads and draws a window's pictures along one path: Draw calls Load, Load calls Read, and Read
 * keeps the failed keys that stop a second try.
 */
#include "screens/window_pictures.h"

#include "data/game_state.h"
#include "platform/app.h"
#include "platform/error.h"
#include "platform/jpeg.h"
#include "platform/paths.h"

bool TWindowPictures::Read(std::string_view key, const std::function<void()>& read) {
    const std::string name(key);
    if (failed_.count(name) != 0) return false;
    try {
        // Other exception types pass through to the caller and leave the key unrecorded.
        read();
    } catch (const plat::GameError& e) {
        failed_.insert(name);
        // After the handler: a box inside a paint would leave the window half drawn.
        plat::App().PostCall([text = std::string(e.what())] { plat::App().ShowError(text); });
        return false;
    }
    return true;
}

bool TWindowPictures::Load(std::string_view relative, plat::Bitmap& out) {
    // The relative path is the key, so one failure blocks both Load and Draw for it; `out` keeps
    // its old picture when loading throws.
    return Read(relative, [&] { out = plat::LoadPicture(plat::GamePath(GGameDir, relative)); });
}

bool TWindowPictures::Draw(plat::Canvas& c, int x, int y, std::string_view relative, bool transparent) {
    // Successes are not cached: each call loads the file again.
    plat::Bitmap picture;
    if (!Load(relative, picture)) return false;
    picture.transparent = transparent;
    c.Draw(x, y, picture);
    return true;
}
