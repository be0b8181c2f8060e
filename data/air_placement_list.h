#pragma once
// The list of bought aircraft that wait for the player to put them on the map:
// the rows they hold, the page shown and the aircraft picked (GAirPicked).
#include <cstdint>

#include "data/game_state.h"

class TAirPlacementList {
public:
    // Rows on one page, above the selection bar.
    static constexpr int kRowsPerPage = 10;

    // A live own aircraft that has no cell yet.
    static bool Waits(const TUnitRec& u);
    // Own aircraft waiting in slots 1..100.
    static int Waiting();

    // Gives the waiting aircraft their rows, in slot order: once per phase;
    // aircraft bought during the phase join after the last row given. Keeps
    // a page with a waiting aircraft in view.
    void Number();
    int Pages() const;
    int Page() const { return page_; }
    void TurnPage();

    // The waiting aircraft on row 1..kRowsPerPage of the page shown; 0 for none.
    std::uint16_t WaitingAt(int shownRow) const;
    // Whether that row held an aircraft that has been placed since.
    bool PlacedAt(int shownRow) const;
    // The row of the page shown that holds `id`; 0 when it is on another page or has none.
    int ShownRow(std::uint16_t id) const;

    // Picks the waiting aircraft of a shown row; false (nothing changes) when none waits there.
    bool Pick(int shownRow);
    // The picked aircraft has its cell and leaves the list; the number still waiting.
    int Placed();
    // The phase is over: no rows, no marks, nothing picked.
    void End();
    // A new battle.
    void Reset();

private:
    int ListRow(int shownRow) const { return page_ * kRowsPerPage + shownRow; }
    int page_ = 0;
    int rowsGiven_ = 0;
};

extern TAirPlacementList GAirList;
