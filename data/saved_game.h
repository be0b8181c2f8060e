#pragma once
// Saved games: a file of 56-byte slots with no header. 79 fixed slots hold the
// game state, progress, losses, the campaign, the ports and the last-seen
// marks; the unit records follow, each two-cell ship with a slot for its stern.
//
// A load is staged: the file is read (never more than a saved game can hold)
// and checked against what the game writes, and the scenario record, its map
// and its sea textures are read aside, before any of the game state is
// touched. A file that fails a check is refused with a GameError naming the
// fault, and the game stays as it was.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/game_state.h"

constexpr int kSaveSlotBytes = 56;
constexpr int kSaveFixedSlots = 79;

using TSaveSlot = std::array<std::uint8_t, kSaveSlotBytes>;

// Zeroes every field of a slot before it is filled.
void ClearSaveRecord(TSaveSlot& slot);
// A unit's cell code with its tile replaced by the tile a last-seen mark on the
// unit's cell remembers; 65000 when no mark lies there.
std::uint16_t GetUnmarkedCellCode(std::uint16_t id);

// A unit record in its 56-byte order, and back.
TSaveSlot EncodeUnitRecord(const TUnitRec& u);
TUnitRec DecodeUnitRecord(const TSaveSlot& slot);

// The whole file for the game as it stands.
std::vector<std::uint8_t> EncodeSavedGame();
// The name the save dialog proposes; it never holds a folder separator.
std::string DefaultSaveName();
// The file a chosen name is written to: its file name (never its folders) in
// lower case, with ".sav" appended.
std::string SaveFilePath(const std::string& chosen);
// Writes the game to `path` through a temporary file, so a failed write leaves
// any old file whole.
void WriteSavedGame(const std::string& path);
// Asks for the file in the save dialog (in "\SAVE") and writes it; false when
// the player cancels.
bool SaveGame();

// Reads, checks and takes over the saved game in `path`; raises a GameError
// (a FileError for a file that cannot be read) and changes nothing when the
// file is refused.
void LoadGameFile(const std::string& path);
// Asks for the file in the open dialog (in "\SAVE") and loads it; false when
// the player cancels.
bool LoadGame();
