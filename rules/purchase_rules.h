#pragma once
// What the player may buy: the one chain of refusals a purchase meets before
// any point is spent, and the points of the purchase list.
#include <cstdint>

// Why a purchase is refused: by the message window's code (57, 251..255) or
// by a message box's text; neither means it is accepted.
struct TPurchaseRefusal {
    std::uint16_t messageCode = 0;
    const char* text = nullptr;
    explicit operator bool() const { return messageCode != 0 || text != nullptr; }
};

// Why one more unit of type t cannot join the purchase list now.
TPurchaseRefusal PurchaseRefusal(std::uint8_t t);
// Whether some type could join the purchase list now.
bool AnyPurchasePossible();
// The player has no live unit and could buy one: the purchase cannot end yet.
bool MustBuySomething();
// Gives every listed unit's price back and empties the list.
void GiveBackPurchaseList();
