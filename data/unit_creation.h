#pragma once
// The one constructor of a unit record, the placement of new units in their
// side's home zone, the cell writer and the ship names drawn from the navies'
// name files "\BAZE\IME\F30_N*.TXT".
#include <cstdint>
#include <string>
#include <vector>

// The player's side takes bow slots 1..89 only: the rules treat bows from slot
// 90 on as the other side's.
constexpr int kPlayerBowSlots = 89;
constexpr int kComputerBowSlots = 100;

// Fills unit id as a new unit of `type` in computer group `group` (0 = none),
// puts it in its home zone when it has no cell and names it. Returns false
// when no free sea cell was found: the unit is then not created (its record is
// cleared, the price it cost is taken back) and the set-up report says so.
bool CreateUnit(std::uint16_t id, std::uint8_t type, std::uint8_t group);
// Creates the units counted in GPurchaseCounts in the player's first free
// slots. A unit that finds no slot or no cell is not created and its price is
// given back; so is every unit still to come when a name file fails, which
// is then thrown on. Afterwards the air placement runs while an own aircraft
// waits off the map.
void CreatePurchasedUnits();
// How many more units the player may buy now: free slots 1..89 less the units
// already in the purchase list. The purchase window refuses a buy at 0.
int PlayerSlotsLeftForPurchase();
// Puts a new unit (and a two-cell ship's stern) on free sea cells of its
// side's home zone, or else on the free sea cells nearest it. False when the
// whole map has no room.
bool PlaceUnitInHomeZone(std::uint16_t id);
// Whether new player units of these types, made in this order, would all
// find their cells at sea (aircraft need none). Changes nothing.
bool PlayerShipsFitAtSea(const std::vector<std::uint8_t>& types);
// Writes unit id onto cell (x, y).
void PutUnitAt(std::uint16_t id, std::uint8_t x, std::uint8_t y, std::uint8_t heading);
// Gives unit id a ship name from its navy's file.
void GenerateUnitName(std::uint16_t id);

// The name class of a unit type (several types share a related type's names).
std::uint8_t NameClassOfType(std::uint8_t type);
// The ship-name file of navy 1..4, relative to the game folder.
std::string ShipNameFile(std::uint8_t nation);
// The stern record of a two-cell ship (60101..60199, 60301..60400; 60200 is
// the computer's base, no unit's stern).
constexpr bool IsSternId(std::uint16_t id) {
    return (id > 60100 && id < 60200) || (id > 60300 && id <= 60400);
}
// The last of the home zones 1..4 that belongs to `nation` and that the map
// defines (an edge code and a corner on the played map); 0 when none.
int LastDefinedHomeZone(std::uint8_t nation);
