#pragma once
// Data paths are the game folder followed by a relative path written with "\"
// or "/", in whatever capitals the caller used. Both separators become "/" and
// every component is matched against the folder's entries without regard to case.
#include <string>
#include <string_view>

namespace plat {

// Turns "\" into "/" and folds repeated separators.
std::string NormalizeSeparators(std::string_view path);

// Finds an existing file or folder for `path`, matching each component without
// regard to case (an exact match wins). Components that do not exist are kept
// as written, so the result can also name a file about to be created.
std::string ResolvePath(std::string_view path);

// The game folder followed by a relative data path, resolved as above.
std::string GamePath(std::string_view gameDir, std::string_view relative);

// The current directory, without a trailing separator.
std::string CurrentDirectory();

}  // namespace plat
