#pragma once
// The modal windows the battle rules open: the message window and the
// end-of-mission window. The game's screens implement them; until they are
// installed nothing opens.
class TModalWindows {
public:
    virtual ~TModalWindows() = default;
    // Shows the message window modally with GMessageCode; returns when it closes.
    virtual void ShowMessageWindowModal() {}
    // Closes the message window when it is open.
    virtual void CloseMessageWindow() {}
    // Shows the end-of-mission window modally; returns when the player leaves it.
    virtual void ShowEndOfMissionWindow() {}
};

TModalWindows& ModalWindows();
void SetModalWindows(TModalWindows* windows);
