/*
 * Gives the player's waiting aircraft rows in a paged list and turns a row of the shown page back
 * into a unit id. The row lives in the aircraft's own Y2, so the list object keeps just the page
 * and the highest row given. Number has to run before the lookups, since they go by the Y2 and
 * PieceSet it writes. Pick then leaves an id in GAirPicked, Placed takes that aircraft off the
 * list, and End wipes the rows.
 */
#include "data/air_placement_list.h"

#include <algorithm>

#include "data/battle_window_state.h"
#include "data/unit_types.h"

TAirPlacementList GAirList;

namespace {

TUnitRec& Slot(int s) { return GUnits[PlayerUnitBase + s]; }

// The highest row held by an aircraft that still waits.
int LastWaitingRow() {
    int last = 0;
    for (int s = 1; s <= 100; ++s)
        if (TAirPlacementList::Waits(Slot(s))) last = std::max<int>(last, Slot(s).Y2);
    return last;
}

}  // namespace

bool TAirPlacementList::Waits(const TUnitRec& u) { return u.Alive == 1 && IsAircraftType(u.TIP) && u.X == 0; }

int TAirPlacementList::Waiting() {
    int n = 0;
    for (int s = 1; s <= 100; ++s) n += Waits(Slot(s)) ? 1 : 0;
    return n;
}

void TAirPlacementList::Number() {
    int last = LastWaitingRow();
    // No waiting aircraft holds a row: a new phase numbers from the top.
    if (last == 0) {
        rowsGiven_ = 0;
        page_ = 0;
    }
    // Rows freed by placed aircraft are not given again: with rows 1 to 3 given and row 3 placed,
    // the next purchase gets row 4. PlacedAt depends on that gap.
    last = std::max(last, rowsGiven_);
    for (int s = 1; s <= 100; ++s) {
        TUnitRec& u = Slot(s);
        if (!Waits(u)) continue;
        if (u.Y2 == 0) u.Y2 = static_cast<std::uint8_t>(++last);
        u.PieceSet = 1;
    }
    rowsGiven_ = last;
    GAirToPlace = static_cast<std::uint8_t>(Waiting());
    // A page whose aircraft are all placed gives way to the first page with one waiting.
    int firstUsed = -1;
    bool pageUsed = false;
    for (int s = 1; s <= 100; ++s) {
        const TUnitRec& u = Slot(s);
        if (!Waits(u) || u.Y2 == 0) continue;
        // Rows 1 to 10 fall on page 0, row 11 on page 1.
        const int page = (u.Y2 - 1) / kRowsPerPage;
        if (firstUsed < 0 || page < firstUsed) firstUsed = page;
        if (page == page_) pageUsed = true;
    }
    if (page_ >= Pages() || (!pageUsed && firstUsed >= 0)) page_ = std::max(0, firstUsed);
}

int TAirPlacementList::Pages() const {
    // Rounded up: 12 as the last row gives 21 / 10 = 2 pages, and an empty list still has one.
    return std::max(1, (LastWaitingRow() + kRowsPerPage - 1) / kRowsPerPage);
}

void TAirPlacementList::TurnPage() {
    if (Pages() > 1) page_ = (page_ + 1) % Pages();
}

std::uint16_t TAirPlacementList::WaitingAt(int shownRow) const {
    if (shownRow < 1 || shownRow > kRowsPerPage) return 0;
    const int row = ListRow(shownRow);
    for (int s = 1; s <= std::min<int>(GNOBROD, 100); ++s) {
        const TUnitRec& u = Slot(s);
        if (Waits(u) && u.PieceSet == 1 && u.Y2 == row) return static_cast<std::uint16_t>(PlayerUnitBase + s);
    }
    return 0;
}

bool TAirPlacementList::PlacedAt(int shownRow) const {
    // A row beyond rowsGiven_ was given to no aircraft, so it does not count as placed.
    if (shownRow < 1 || shownRow > kRowsPerPage || ListRow(shownRow) > rowsGiven_) return false;
    for (int s = 1; s <= 100; ++s)
        if (Waits(Slot(s)) && Slot(s).Y2 == ListRow(shownRow)) return false;
    return true;
}

int TAirPlacementList::ShownRow(std::uint16_t id) const {
    if (!IsUnitId(id)) return 0;
    const int row = GUnits[id].Y2;
    if (row < 1 || (row - 1) / kRowsPerPage != page_) return 0;
    return row - page_ * kRowsPerPage;
}

bool TAirPlacementList::Pick(int shownRow) {
    const std::uint16_t id = WaitingAt(shownRow);
    if (id == 0) return false;
    GAirPicked = id;
    return true;
}

int TAirPlacementList::Placed() {
    // The aircraft must have its X by now; with X still 0 it would be counted below and get a new
    // row from the next Number.
    if (IsUnitId(GAirPicked)) GUnits[GAirPicked].Y2 = 0;
    GAirPicked = 0;
    // Counted afresh: aircraft bought since the list was drawn wait too.
    GAirToPlace = static_cast<std::uint8_t>(Waiting());
    return GAirToPlace;
}

void TAirPlacementList::End() {
    for (int s = 1; s <= std::min<int>(GNOBROD, 100); ++s) {
        TUnitRec& u = Slot(s);
        // Goes by type alone, so aircraft already placed or lost are cleared as well.
        if (IsAircraftType(u.TIP)) {
            u.Y2 = 0;
            u.PieceSet = 0;
        }
    }
    Reset();
}

void TAirPlacementList::Reset() {
    page_ = 0;
    rowsGiven_ = 0;
    GAirPicked = 0;
}
