#pragma once
// The battle's pictures, cut once from the sprite sheets in "\BMP\" into image
// lists drawn by index; the sea textures are cut again for each theatre.
#include <cstdint>
#include <functional>

#include "platform/bitmap.h"
#include "platform/image_list.h"

extern plat::ImageList GBackgroundSheet;      // 7 cell backgrounds
extern plat::ImageList GCellBackgrounds;      // filled by the map views
extern plat::ImageList GSymbolImages;         // 12: index Z - 37, then last-seen silhouettes
extern plat::ImageList GCornerPieces;         // 16: 4 * row + column
extern plat::ImageList GLandTiles;            // 50: 5 * row + column
extern plat::ImageList GNavyFlags;            // 4: nation - 1
extern plat::ImageList GClassBadges;          // 45: 3 * row + column
extern plat::ImageList GClassBadgesActed;     // 45
extern plat::ImageList GComputerClassBadges;  // 45
extern plat::ImageList GPlayerSprites;        // 53 rows x 8: BMP * 8 + Heading
extern plat::ImageList GComputerSprites;      // the same for the computer
extern plat::ImageList GPlayerShipParts;      // 18 groups x 8: 8 * group + part
extern plat::ImageList GComputerShipParts;
extern plat::ImageList GLandHatching;         // 3
extern plat::ImageList GUnitPictures;         // 39 side views, 120 x 33
extern plat::ImageList GExplosionImages;      // 12 frames
extern plat::ImageList GJungleTiles;          // 36: 6 * row + column
extern plat::ImageList GHitBadges;            // 4
extern plat::ImageList GSeaTextures;          // 34 of the current theatre: index Z - 1
extern plat::Bitmap GBrushBitmap;
extern plat::Bitmap GCompositeBitmap;         // 42 x 42 work bitmap of the tile drawing

constexpr int kLoadProgressSteps = 17;
constexpr int kSeaTextureCount = 34;

// Called with 1..17 as the loading goes on.
using TLoadProgress = std::function<void(int step)>;

// Creates and fills every list but the sea textures. A missing, unreadable or
// too small sheet raises FileError: the lists done so far stay, the one being
// filled is emptied again and the later ones stay empty.
void LoadGameBitmaps(const TLoadProgress& progress = {});
// Creates GSeaTextures anew from theatre t's row of MR_TEX. A theatre without a
// row in the sheet raises FileError and leaves the list empty.
void LoadTheatreTextures(std::uint8_t t);
// Theatre t's sea textures in a list of their own; GSeaTextures is not touched.
plat::ImageList CutTheatreTextures(std::uint8_t t);
// Adds picture row p (side 0 player, 1 computer) from the two-cell sheet when
// it belongs to a two-cell type with its own picture group.
bool TryAddSpecialShipRow(int p, int side);
// Adds group g's bow (part 1) or stern (part 2) for headings 0..7 to the side's list.
void AddSpecialShipSprites(int g, int part, int side);
