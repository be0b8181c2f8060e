#pragma once
// Replayed input: a text file of input events played through the
// application's queue, headless, on a set clock and seed, with the program
// started as main starts it. Test support only; the game has no such option.
//
// The format, one event per line; "#" starts a comment, blank lines are skipped:
//   click X Y [right|middle] [shift|ctrl|alt ...]   press and release at a screen pixel
//   click "CAPTION" [right]     the centre of the showing, enabled control with
//                               this caption on the window on top
//   dblclick X Y                a double click
//   press X Y [right] / release X Y [right] / move X Y
//   drag X1 Y1 X2 Y2 [right]    press, four moves on the way, release
//   key NAME [shift|ctrl|alt ...]   NAME: Enter Escape Tab Space Back Delete Left
//                               Right Up Down Home End F1..F12, or one letter or digit
//   text "LETTERS"              typed text (Latin-1)
//   wait MS                     MS milliseconds on the clock pass before the next event
//   clock MS                    the clock moves on to MS (ms since its start; never back),
//                               so that two replays meet at the same time of day
//   close                       the desktop's close request (its window's close button)
//   answer ok|cancel|yes|no     how the next message box is answered (default: OK)
//   dialog NAME | dialog cancel the next file dialog picks SAVE/NAME, or is cancelled
//   expect WINDOW               checkpoint: WINDOW (F2_MENI, F130_TEKST, Form1 ...)
//                               is the window on top
//   expect box "TEXT"           checkpoint: the last message box shown had this text
//   expect turn N               checkpoint: the turn counter is N
//   expect result N             checkpoint: the mission is over with result N (0 defeat,
//                               1 minor victory, 2 victory, 3 major victory)
//   expect input N              checkpoint: the battle's input state is N (1 orders,
//                               2 waiting for a fire target)
//   snapshot                    keeps the game state (GameStateLines) in the result
//   repeat N EVENT              the event N times
// Events run one at a time at the pace of a player: each when everything the
// last one started has been handled (the queue is empty), at most every 20 ms
// of the clock, in whatever loop is running then (modal windows, waits).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/clock.h"

namespace replay {

struct Event {
    enum class Kind { Click, DoubleClick, Press, Release, Move, Drag, Key, Text, Wait, Clock, Close, Snapshot, Answer, Dialog, Expect,
                      ExpectBox, ExpectTurn, ExpectResult, ExpectInput };
    Kind kind = Kind::Click;
    int line = 0;
    int x = 0, y = 0, x2 = 0, y2 = 0;
    plat::MouseButton button = plat::MouseButton::Left;
    plat::ShiftState shift = 0;
    plat::KeyCode key = 0;
    int ms = 0;
    // Click on a caption, typed text, window name, box text, dialog file name.
    std::string text;
    plat::ModalResult answer = plat::mrOk;
    bool cancel = false;
};

// Parses a replay; throws std::runtime_error naming the line of the first fault.
std::vector<Event> Parse(const std::string& text);
std::vector<Event> ParseFile(const std::string& path);

// The program-wide name of a game window ("F2_MENI", "Form1" ...), "" for none,
// "?" for a form that is none of the game's.
std::string WindowName(const plat::Form* f);

// A 64-bit FNV-1a digest of the game state: the game-state scalars, every unit
// record, the map, the campaign record and the mission's end.
std::uint64_t GameFingerprint();
std::string Hex(std::uint64_t v);
// The same state as lines of text (scalars, one line per unit, one per map
// row), to show where two states part. A unit's line leaves out the record's
// own id field, which only a loaded game fills.
std::vector<std::string> GameStateLines();
// The lines of `a` and `b` that differ, as "-a" / "+b" pairs.
std::vector<std::string> StateDifferences(const std::vector<std::string>& a, const std::vector<std::string>& b);

// The battle invariants of the set-up (setup_fixture.h) that hold all through
// a battle: two-cell ships may turn onto diagonals and aircraft fly out over
// the sea until the turn's end. One line per fault.
std::vector<std::string> BattleProblems();

// The program as main starts it, headless, in the folder gameDir: the start-up
// step, every window, the menu shown (which runs the loading window).
void StartProgram(const std::string& gameDir);
// Hides every window and frees them.
void StopProgram();

struct Result {
    // The window on top each time it changed ("" when none is shown).
    std::vector<std::string> windows;
    // Every message box and error box, in order.
    std::vector<std::string> boxes;
    // For each of them: the entry of `windows` on top when it came (so two
    // boxes of one showing have the same), and whether it was an error box.
    struct BoxAt {
        std::size_t window = 0;
        bool error = false;
    };
    std::vector<BoxAt> boxesAt;
    // The checkpoints that did not hold, and events that found nothing to act on.
    std::vector<std::string> failures;
    std::size_t eventsRun = 0;
    // The program ended (EXIT GAME, Alt+F4 ...) before the replay did.
    bool programEnded = false;
    std::uint64_t fingerprint = 0;
    std::vector<std::string> state;  // GameStateLines() with the fingerprint
    std::vector<std::vector<std::string>> snapshots;  // at each snapshot event
    std::uint16_t turn = 0;
};

// Plays `events` on the started program; returns when they have all run (the
// loops are then ended) or the program has ended.
// With realBoxes the message and error boxes are shown as the player sees them
// (covering the window and uncovering it when they close, by the keyboard),
// answered as the replay says; at most kMostRealBoxes of them.
constexpr std::size_t kMostRealBoxes = 50;
Result Play(const std::vector<Event>& events, plat::TestClock& clock, bool realBoxes = false);

// How AutoPlay plays after the prefix.
struct AutoPlayOptions {
    // false: the patient player, who lets every unit stand and fires at what
    // comes into view; true: the scripted player of the whole-battle tests,
    // who sends each unit towards its goal with a right click on the view.
    bool fight = false;
    int maxEvents = 3000;
    // Stops once this many missions have ended and their windows are closed
    // (0: only when the menu is back).
    int missions = 0;
};

// For writing a replay: plays `prefix`, then as a player would: the turn
// message closed, the units ordered (see AutoPlayOptions), each spotted enemy
// fired at, the end of the mission and its score entry ("REPLAY") taken, the
// next campaign briefing read, until the menu is back, the missions are
// played or maxEvents have been made. Returns the lines it played after the prefix.
std::vector<std::string> AutoPlay(const std::vector<Event>& prefix, plat::TestClock& clock,
                                  const AutoPlayOptions& options, Result* result = nullptr);

}  // namespace replay
