/*
 * Drives the whole game from a line-based script of player actions and checks, and can also write
 * such a script by playing the game itself. Text becomes a list of Event values in Parse, and
 * PlaySource feeds them one by one to the application's message loop, collecting windows, boxes,
 * failures and the final state in a Result. Play takes its events from a ready list, while
 * AutoPlay works out the next one from the window on top and the game's globals. StartProgram has
 * to come before either of them, and StopProgram after, since they share the one application
 * object and the global game state.
 */
#include "support/replay/replay.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <deque>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "data/battle_window_state.h"
#include "battle/battle_window.h"
#include "data/campaign_record.h"
#include "data/game_state.h"
#include "data/map_model.h"
#include "data/saved_game.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "rules/combat.h"
#include "rules/contacts.h"
#include "rules/mission_state.h"
#include "screens/end_of_mission.h"
#include "screens/main_menu.h"
#include "scripted_player.h"
#include "setup_fixture.h"
#include "screens/program.h"
#include "screens/startup.h"

namespace replay {

namespace {

// Script errors stop the parse by exception, unlike failed expectations during play, which are
// collected in the Result. Being noreturn, it lets KeyNamed end on a call to it without a return
// value.
[[noreturn]] void Fail(int line, const std::string& what) {
    throw std::runtime_error("replay line " + std::to_string(line) + ": " + what);
}

// Splits a line into words; "..." is one word (without its quotes).
std::vector<std::string> Words(const std::string& line, int no, std::vector<bool>& quoted) {
    // The caller passes an empty `quoted`, which grows in step with the words, so quoted[i] tells
    // whether word i stood in quotes. The line click "Stand" right # go gives click, Stand, right
    // with false, true, false. A # inside quotes is plain text; outside them it starts a comment,
    // even in the middle of a word.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos) Fail(no, "unterminated quote");
            out.push_back(line.substr(i + 1, end - i - 1));
            quoted.push_back(true);
            i = end + 1;
            continue;
        }
        // A quote opens a string only at the start of a word, because this scan does not stop at
        // one.
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r' && line[j] != '#') ++j;
        out.push_back(line.substr(i, j - i));
        quoted.push_back(false);
        i = j;
    }
    return out;
}

int Number(const std::string& w, int no) {
    char* end = nullptr;
    const long v = std::strtol(w.c_str(), &end, 10);
    // The empty check is needed because strtol on an empty string also stops at the terminator.
    // The range keeps the cast to int exact, and digits too large for a long come back as the
    // largest long, which either fails the range or, on the low side, the lower bound.
    if (w.empty() || *end != '\0' || v < -100000 || v > 2000000000) Fail(no, "not a number: " + w);
    return static_cast<int>(v);
}

plat::KeyCode KeyNamed(const std::string& n, int no) {
    static const struct {
        const char* name;
        plat::KeyCode code;
    } keys[] = {{"Enter", plat::key::Return}, {"Escape", plat::key::Escape}, {"Tab", plat::key::Tab},
                {"Space", plat::key::Space},  {"Back", plat::key::Back},     {"Delete", plat::key::Delete},
                {"Left", plat::key::Left},    {"Right", plat::key::Right},   {"Up", plat::key::Up},
                {"Down", plat::key::Down},    {"Home", plat::key::Home},     {"End", plat::key::End}};
    for (const auto& k : keys)
        if (n == k.name) return k.code;
    // F keys are counted from F1, so "F12" is F1 + 11. "F0" and "F13" pass the length test but
    // match nothing and end in the error below, while a lone "F" has one character and is the
    // letter key.
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'F') {
        const int f = Number(n.substr(1), no);
        if (f >= 1 && f <= 12) return plat::key::F1 + f - 1;
    }
    if (n.size() == 1) {
        const char c = n[0];
        // Letter keys use the code of the capital, so "a" and "A" both give 65; shift has to be
        // asked for as a separate word.
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    Fail(no, "unknown key: " + n);
}

// Trailing words: a mouse button and modifiers.
void Modifiers(Event& e, const std::vector<std::string>& w, std::size_t from, int no, bool button) {
    // With `button` false the mouse words count as unexpected, so "key Enter right" is an error.
    // Several modifiers add up, but of several button words the last one wins.
    for (std::size_t i = from; i < w.size(); ++i) {
        if (button && w[i] == "right") e.button = plat::MouseButton::Right;
        else if (button && w[i] == "middle") e.button = plat::MouseButton::Middle;
        else if (button && w[i] == "left") e.button = plat::MouseButton::Left;
        else if (w[i] == "shift") e.shift |= plat::ssShift;
        else if (w[i] == "ctrl") e.shift |= plat::ssCtrl;
        else if (w[i] == "alt") e.shift |= plat::ssAlt;
        else Fail(no, "unexpected word: " + w[i]);
    }
}

// A running hash over bytes: each byte is mixed in before the multiplication, so the order of the
// bytes matters as well as their values.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Byte(std::uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    }
    void Add(std::uint64_t v, int bytes) {
        // Values go in low byte first whatever the host's byte order, and `bytes` cuts off what
        // lies above. Adding 0x1234 with two bytes hashes 34, then 12.
        for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Searches depth first and returns the first exact match, a parent before its children. A hidden
// or disabled control is skipped together with everything inside it, so a script cannot press what
// the player could not.
plat::Control* ControlWithCaption(plat::Control& root, const std::string& caption) {
    for (plat::Control* c : root.Children()) {
        if (!c->Showing() || !c->EnabledInTree()) continue;
        if (c->Caption() == caption) return c;
        if (plat::Control* found = ControlWithCaption(*c, caption)) return found;
    }
    return nullptr;
}

// Called with true before an action and with false after it, so the program sees the modifier keys
// go down and up around the click or key as well as the shift state carried by the event itself.
void PostModifiers(plat::ShiftState s, bool down) {
    const std::pair<plat::ShiftState, plat::KeyCode> mods[] = {
        {plat::ssShift, plat::key::Shift}, {plat::ssCtrl, plat::key::Control}, {plat::ssAlt, plat::key::Alt}};
    for (const auto& [bit, k] : mods)
        if (s & bit) {
            if (down) plat::App().PostKeyDown(k, s);
            else plat::App().PostKeyUp(k, s);
        }
}

}  // namespace

// Yields one Event per script line, or several for a repeat, in script order. The first bad line
// throws and no events are returned. Blank and comment-only lines yield nothing but still count,
// so line numbers match the text.
std::vector<Event> Parse(const std::string& text) {
    std::vector<Event> out;
    std::istringstream in(text);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        std::vector<bool> quoted;
        std::vector<std::string> w = Words(line, no, quoted);
        if (w.empty()) continue;
        int times = 1;
        if (w[0] == "repeat") {
            if (w.size() < 3) Fail(no, "repeat needs a count and an event");
            times = Number(w[1], no);
            if (times < 1 || times > 10000) Fail(no, "a repeat count must be 1 to 10000");
            // Dropping the first two words from both vectors leaves the rest to be parsed as if it
            // stood alone. "repeat 3 key Enter" becomes "key Enter", pushed three times with the
            // same line number. `op` is a reference into w, so it may be taken only after this
            // erase.
            w.erase(w.begin(), w.begin() + 2);
            quoted.erase(quoted.begin(), quoted.begin() + 2);
        }
        Event e;
        e.line = no;
        const std::string& op = w[0];
        // The count includes the event's own word: need(3) asks for two arguments and the message
        // says 2. It must run before w[1] or quoted[1] is read.
        auto need = [&](std::size_t n) {
            if (w.size() < n) Fail(no, op + " needs " + std::to_string(n - 1) + " arguments");
        };
        if (op == "click" || op == "dblclick" || op == "press" || op == "release" || op == "move") {
            e.kind = op == "click"      ? Event::Kind::Click
                     : op == "dblclick" ? Event::Kind::DoubleClick
                     : op == "press"    ? Event::Kind::Press
                     : op == "release"  ? Event::Kind::Release
                                        : Event::Kind::Move;
            need(2);
            // Only a single click may name its target by caption, as in click "OK". The caption
            // stays text here and is looked up when the event runs, because the window may not
            // exist yet. The other mouse events take coordinates.
            if (quoted[1] && e.kind == Event::Kind::Click) {
                e.text = w[1];
                Modifiers(e, w, 2, no, true);
            } else {
                need(3);
                e.x = Number(w[1], no);
                e.y = Number(w[2], no);
                Modifiers(e, w, 3, no, e.kind != Event::Kind::Move);
            }
        } else if (op == "drag") {
            e.kind = Event::Kind::Drag;
            need(5);
            e.x = Number(w[1], no);
            e.y = Number(w[2], no);
            e.x2 = Number(w[3], no);
            e.y2 = Number(w[4], no);
            Modifiers(e, w, 5, no, true);
        } else if (op == "key") {
            e.kind = Event::Kind::Key;
            need(2);
            e.key = KeyNamed(w[1], no);
            Modifiers(e, w, 2, no, false);
        } else if (op == "text") {
            e.kind = Event::Kind::Text;
            need(2);
            if (w.size() > 2) Fail(no, "text takes one quoted argument");
            e.text = w[1];
        } else if (op == "wait") {
            e.kind = Event::Kind::Wait;
            need(2);
            e.ms = Number(w[1], no);
            if (e.ms < 0) Fail(no, "a wait cannot be negative");
        } else if (op == "clock") {
            e.kind = Event::Kind::Clock;
            need(2);
            e.ms = Number(w[1], no);
            if (e.ms < 0) Fail(no, "a clock time cannot be negative");
        } else if (op == "snapshot") {
            e.kind = Event::Kind::Snapshot;
        } else if (op == "close") {
            e.kind = Event::Kind::Close;
        } else if (op == "answer") {
            e.kind = Event::Kind::Answer;
            need(2);
            const std::string& a = w[1];
            e.answer = a == "ok"       ? plat::mrOk
                       : a == "cancel" ? plat::mrCancel
                       : a == "yes"    ? plat::mrYes
                       : a == "no"     ? plat::mrNo
                                       : plat::mrNone;
            // mrNone stands for a word that matched none of the four answers, so it cannot be
            // asked for in a script.
            if (e.answer == plat::mrNone) Fail(no, "unknown answer: " + a);
        } else if (op == "dialog") {
            e.kind = Event::Kind::Dialog;
            need(2);
            // Only the bare word cancels the dialog; a quoted "cancel" is a file name.
            e.cancel = !quoted[1] && w[1] == "cancel";
            e.text = w[1];
        } else if (op == "expect") {
            need(2);
            // The bare words box, turn, result and input choose a special check, and anything else
            // is the name of the window expected on top. The numeric checks keep their expected
            // value in `ms`.
            if (!quoted[1] && w[1] == "box") {
                need(3);
                e.kind = Event::Kind::ExpectBox;
                e.text = w[2];
            } else if (!quoted[1] && w[1] == "turn") {
                need(3);
                e.kind = Event::Kind::ExpectTurn;
                e.ms = Number(w[2], no);
            } else if (!quoted[1] && w[1] == "result") {
                need(3);
                e.kind = Event::Kind::ExpectResult;
                e.ms = Number(w[2], no);
            } else if (!quoted[1] && w[1] == "input") {
                need(3);
                e.kind = Event::Kind::ExpectInput;
                e.ms = Number(w[2], no);
            } else {
                e.kind = Event::Kind::Expect;
                e.text = w[1];
            }
        } else {
            Fail(no, "unknown event: " + op);
        }
        for (int i = 0; i < times; ++i) out.push_back(e);
    }
    return out;
}

std::vector<Event> ParseFile(const std::string& path) {
    // Read as bytes, so the line ends arrive unchanged; Words treats a carriage return as a blank,
    // which lets scripts with either kind of line end parse alike.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return Parse(s.str());
}

// Takes the name from the object's real class, not from the pointer's type, and gives an empty
// string when there is no window. TF2_MENI becomes F2_MENI and TForm1 becomes Form1; a class that
// does not start with TF keeps its full name behind a "?".
std::string WindowName(const plat::Form* f) {
    if (!f) return "";
    int status = 0;
    const char* mangled = typeid(*f).name();
    // The demangler hands back memory from malloc, hence std::free as the deleter. If it fails,
    // the raw name is used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string n = status == 0 && d ? d.get() : mangled;
    // The window classes are T + the instance's name.
    if (n.size() > 2 && n[0] == 'T' && n[1] == 'F') return n.substr(1);
    return "?" + n;
}

namespace {

// A unit's record as the state sees it: a reset clears only a name's length,
// so the characters past it are whatever an earlier battle left there.
TSaveSlot StateBytes(TUnitRec u) {
    // `u` is a copy, so the game's own record keeps its characters. The length is capped at kMax
    // so that the fill cannot start past the name's storage.
    std::fill(u.IME.chars.begin() + std::min<int>(u.IME.length, u.IME.kMax), u.IME.chars.end(), '\0');
    return EncodeUnitRecord(u);
}

}  // namespace

// The fields' order and widths are part of the result: adding, dropping or reordering one changes
// the value for the same game, and fingerprints stored earlier no longer match. Text for finding
// out what differs comes from GameStateLines.
std::uint64_t GameFingerprint() {
    Fnv h;
    h.Add(GGameMode, 1);
    h.Add(GVREME, 2);
    h.Add(static_cast<std::uint32_t>(GPlayerPP), 4);
    h.Add(GComputerPP, 2);
    h.Add(GBOD, 2);
    h.Add(GPlayerNation, 1);
    h.Add(GComputerNation, 1);
    h.Add(GDifficulty, 1);
    h.Add(GScenarioRecNo, 1);
    h.Add(GScenarioCode, 1);
    h.Add(GMapNumber, 2);
    h.Add(GNOBROD, 1);
    h.Add(GComputerUnitCount, 1);
    h.Add(static_cast<std::uint32_t>(GMapSizeX), 4);
    h.Add(static_cast<std::uint32_t>(GMapSizeY), 4);
    h.Add(GMissionOver, 1);
    h.Add(GMissionResult, 1);
    for (int id = 60001; id <= 60400; ++id) {
        const TUnitRec& u = GUnits[id];
        if (u.Alive == 0 && u.X == 0) continue;
        // Unused records are skipped, so the id has to go in too; otherwise the same record in
        // another slot would hash alike. The map cells below need no coordinates, because all 100
        // by 100 are hashed whatever the map's size.
        h.Add(static_cast<std::uint32_t>(id), 4);
        for (std::uint8_t b : StateBytes(u)) h.Byte(b);
    }
    for (int x = 1; x <= 100; ++x)
        for (int y = 1; y <= 100; ++y) {
            h.Add(GMap(x, y), 2);
            h.Add(GpM(x, y), 2);
        }
    h.Add(GCampaign.Code, 2);
    h.Add(GCampaign.Score, 2);
    h.Add(GCampaign.MissionNo, 1);
    h.Add(GCampaign.CarriedPP, 2);
    h.Add(GCampaign.Finished, 1);
    for (int k = 1; k <= 16; ++k) {
        h.Add(GCampaign.Missions[k].Result, 1);
        h.Add(GCampaign.Missions[k].Score, 2);
    }
    return h.h;
}

// Each line starts with a key that StateDifferences can match: the words before the last space for
// a plain value, or the part before the colon for units and map rows. New lines must keep one of
// these two forms.
std::vector<std::string> GameStateLines() {
    std::vector<std::string> out;
    auto kv = [&](const char* k, long v) { out.push_back(std::string(k) + " " + std::to_string(v)); };
    kv("mode", GGameMode);
    kv("turn", GVREME);
    kv("PP", GPlayerPP);
    kv("computer PP", GComputerPP);
    kv("score", GBOD);
    // Two values share a line: nations 1 and 2 print as 12. The map size works the same way, so 40
    // by 30 prints as 40030.
    kv("navies", GPlayerNation * 10 + GComputerNation);
    kv("difficulty", GDifficulty);
    kv("record", GScenarioRecNo);
    kv("code", GScenarioCode);
    kv("map", GMapNumber);
    kv("player units", GNOBROD);
    kv("computer units", GComputerUnitCount);
    kv("map size", GMapSizeX * 1000 + GMapSizeY);
    kv("over", GMissionOver);
    kv("result", GMissionResult);
    for (int id = 60001; id <= 60400; ++id) {
        const TUnitRec& u = GUnits[id];
        if (u.Alive == 0 && u.X == 0) continue;
        std::string line = "unit " + std::to_string(id) + ":";
        // Room for a space, two hex digits and the terminator.
        char b[4];
        const TSaveSlot slot = StateBytes(u);
        // The record's first two bytes are left out here, though GameFingerprint hashes them, so a
        // change in those alone alters the fingerprint without altering a line.
        for (std::size_t i = 2; i < slot.size(); ++i) {
            const std::uint8_t v = slot[i];
            std::snprintf(b, sizeof b, " %02x", v);
            line += b;
        }
        out.push_back(line);
    }
    for (int y = 1; y <= 100; ++y) {
        std::string line = "row " + std::to_string(y) + ":";
        for (int x = 1; x <= 100; ++x) line += " " + std::to_string(GMap(x, y)) + "/" + std::to_string(GpM(x, y));
        out.push_back(line);
    }
    // Packs three values into one number: code 3, score 250 and mission 4 give 300000 + 2500 + 4 =
    // 302504.
    kv("campaign", GCampaign.Code * 100000L + GCampaign.Score * 10 + GCampaign.MissionNo);
    return out;
}

// Walks both lists side by side. Lines with equal keys are compared and give a "-" and "+" pair
// when they differ: "turn 3" against "turn 4" gives "-turn 3" and "+turn 4". When the keys differ,
// the smaller one is reported alone, so with unit 60003 only in a, while b stands at unit 60005,
// the result has just the "-" line.
std::vector<std::string> StateDifferences(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> out;
    std::size_t i = 0, j = 0;
    // "computer PP 40" has no colon, so its key is "computer PP"; "unit 60003: 01" gives "unit
    // 60003".
    auto key = [](const std::string& l) { return l.substr(0, l.find(':') == std::string::npos ? l.rfind(' ') : l.find(':')); };
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && key(a[i]) == key(b[j])) {
            if (a[i] != b[j]) {
                out.push_back("-" + a[i]);
                out.push_back("+" + b[j]);
            }
            ++i;
            ++j;
        } else if (j >= b.size() || (i < a.size() && key(a[i]) < key(b[j]))) {
            out.push_back("-" + a[i++]);
        } else {
            out.push_back("+" + b[j++]);
        }
    }
    return out;
}

std::string Hex(std::uint64_t v) {
    // Sixteen digits with leading zeros plus the terminator fit, so every value prints at the same
    // width.
    char buf[19];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// Passes on what BattleInvariantProblems reports, minus the kinds the filter lets through. The
// filter goes by the exact ending of the message, so rewording a message there makes it show up
// here.
std::vector<std::string> BattleProblems() {
    auto setUpOnly = [](const std::string& problem) {
        auto ends = [&](const std::string& tail) {
            return problem.size() >= tail.size() && problem.compare(problem.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (ends("two-cell ship on a diagonal heading") || ends("aircraft away from its base") ||
            ends("aircraft not on land"))
            return true;
        // This kind is let through only for a unit whose heading is odd at the time of the call.
        // The id is read from behind "unit ", five characters in; atoi gives 0 for anything that
        // is not a number, and the range test rejects that before GUnits is indexed.
        if (ends("stern not behind its bow") && problem.rfind("unit ", 0) == 0) {
            const int id = std::atoi(problem.c_str() + 5);
            if (id > 60000 && id <= 60400 && GUnits[id].Heading % 2 == 1) return true;
        }
        return false;
    };
    std::vector<std::string> out;
    for (const std::string& p : setup_test::BattleInvariantProblems())
        if (!setUpOnly(p)) out.push_back(p);
    return out;
}

void StartProgram(const std::string& gameDir) {
    // The start-up state comes first, then the game directory, which the file dialog hook later
    // uses to build save paths. The windows must be created before the menu is shown through
    // F2_MENI.
    InitializeStartupState();
    GGameDir = gameDir;
    plat::App().title = "Tallorn";
    CreateGameWindows();
    F2_MENI->Show();
}

void StopProgram() {
    // Goes over a copy of the window list, because hiding a window may change the list itself.
    for (plat::Form* f : std::vector<plat::Form*>(plat::App().ZOrder())) f->Hide();
    DestroyGameWindows();
    // A replay ends by asking the application to terminate; the request is cleared so that the
    // program can be started and run again in the same process.
    plat::App().ClearTerminated();
}

namespace {

// Plays the events `source` hands out one by one (none: the replay is over).
Result PlaySource(const std::function<const Event*()>& source, plat::TestClock& clock, bool realBoxes = false) {
    // Runs the message loop while a timer hands over events, each one only after the program has
    // dealt with those before it. The hooks installed here refer to this call's local variables,
    // so they work only while it runs and are removed before it returns.
    Result r;
    plat::Application& app = plat::App();
    // Answers wait in these two queues and are used oldest first, so in a script they stand before
    // the action that raises the box or dialog. The dialog queue holds pointers: an event queued
    // there must stay alive until its dialog opens, as events in the vectors given to Play and
    // AutoPlay do.
    std::deque<plat::ModalResult> boxAnswers;
    std::deque<const Event*> dialogAnswers;
    std::uint64_t waitUntil = 0;
    const Event* pending = nullptr;
    bool done = false;
    int lastLine = 0;
    // Notes the failure against the last event started and lets the replay go on, so one run can
    // report several.
    auto fail = [&](const std::string& what) { r.failures.push_back("line " + std::to_string(lastLine) + ": " + what); };

    bool inBox = false;
    auto noteTop = [&] {
        // A real box over a window is part of that window's showing.
        if (inBox) return;
        const std::string name = WindowName(app.TopForm());
        // Only changes are recorded: a window seen on twenty ticks in a row is one entry, but
        // going back to an earlier window adds it again.
        if (r.windows.empty() || r.windows.back() != name) r.windows.push_back(name);
    };
    app.messageBoxHook = [&](const plat::MessageBoxInfo& m) {
        noteTop();
        r.boxes.push_back(m.text);
        // noteTop runs once before the loop starts, so there is a window in the list and the index
        // refers to the one the box came up over.
        r.boxesAt.push_back({r.windows.size() - 1, m.isError});
        // An error box has only its OK: the answers are for the questions.
        plat::ModalResult a = plat::mrOk;
        // A question with no answer waiting gets OK.
        if (!m.isError && !boxAnswers.empty()) {
            a = boxAnswers.front();
            boxAnswers.pop_front();
        }
        if (!realBoxes) return a;
        // A window that raised its box again each time one closed over it would never stop.
        if (r.boxes.size() > kMostRealBoxes) {
            fail("more than " + std::to_string(kMostRealBoxes) + " boxes");
            app.Terminate();
            return a;
        }
        // Shown, and closed by the player's key: Enter for the first button, Escape for No.
        app.PostKey(a == plat::mrNo || a == plat::mrCancel ? plat::key::Escape : plat::key::Return);
        inBox = true;
        plat::RunMessageBoxForm(m);
        inBox = false;
        return a;
    };
    plat::FileDialog::hook = [&](plat::FileDialog& d) {
        if (dialogAnswers.empty()) {
            // A dialog the script did not foresee is noted as a failure and treated like a
            // cancelled one, so the replay does not hang on it.
            fail(std::string("a ") + (d.IsSave() ? "save" : "open") + " dialog came without an answer");
            return false;
        }
        const Event* e = dialogAnswers.front();
        dialogAnswers.pop_front();
        if (e->cancel) return false;
        d.fileName = plat::GamePath(GGameDir, "\\SAVE\\" + e->text);
        return true;
    };

    // Runs one event; true when it gave the program something to do.
    auto run = [&](const Event& e) -> bool {
        lastLine = e.line;
        ++r.eventsRun;
        using K = Event::Kind;
        // Cases that post input or start a wait return true, which ends the timer's turn. Checks,
        // queued answers and snapshots return false, and the next event follows at once.
        switch (e.kind) {
            case K::Click:
            case K::DoubleClick: {
                int x = e.x, y = e.y;
                if (!e.text.empty()) {
                    // Looks at the window on top at this moment, so a caption click keeps working
                    // when the layout moves. It aims at the middle: a control at x 100 with width
                    // 50 is clicked at 125.
                    plat::Control* c = app.TopForm() ? ControlWithCaption(*app.TopForm(), e.text) : nullptr;
                    if (!c) {
                        fail("no control \"" + e.text + "\" on " + WindowName(app.TopForm()));
                        return false;
                    }
                    const plat::Point o = c->ScreenOrigin();
                    x = o.x + c->Width() / 2;
                    y = o.y + c->Height() / 2;
                }
                PostModifiers(e.shift, true);
                app.PostMouseMove(x, y, e.shift);
                app.PostMouseDown(x, y, e.button, e.shift);
                app.PostMouseUp(x, y, e.button, e.shift);
                if (e.kind == K::DoubleClick) {
                    // A double click is a whole single click followed by a second press, marked as
                    // double with a click count of 2, and its release.
                    app.PostMouseDown(x, y, e.button, e.shift | plat::ssDouble, 2);
                    app.PostMouseUp(x, y, e.button, e.shift);
                }
                PostModifiers(e.shift, false);
                return true;
            }
            case K::Press:
                app.PostMouseMove(e.x, e.y, e.shift);
                app.PostMouseDown(e.x, e.y, e.button, e.shift);
                return true;
            case K::Release: app.PostMouseUp(e.x, e.y, e.button, e.shift); return true;
            case K::Move: app.PostMouseMove(e.x, e.y, e.shift); return true;
            case K::Drag: {
                const plat::ShiftState held = e.shift | (e.button == plat::MouseButton::Right ? plat::ssRight : plat::ssLeft);
                app.PostMouseMove(e.x, e.y, e.shift);
                app.PostMouseDown(e.x, e.y, e.button, e.shift);
                // Moves in four steps with the button marked as held, so the program sees a drag
                // and not a jump. From 0 to 10 the steps are 2, 5, 7 and 10; the last one lands
                // exactly on the end point, where the button is released.
                for (int i = 1; i <= 4; ++i)
                    app.PostMouseMove(e.x + (e.x2 - e.x) * i / 4, e.y + (e.y2 - e.y) * i / 4, held);
                app.PostMouseUp(e.x2, e.y2, e.button, e.shift);
                return true;
            }
            case K::Key:
                PostModifiers(e.shift, true);
                app.PostKey(e.key, e.shift);
                PostModifiers(e.shift, false);
                return true;
            case K::Text: app.PostText(e.text); return true;
            // Only sets the earliest time for the next event, counted from now; the clock is not
            // moved here.
            case K::Wait: waitUntil = clock.Now() + static_cast<std::uint64_t>(e.ms); return true;
            case K::Clock:
                // Unlike a wait, this names an absolute time and moves the clock there itself. The
                // test must come first, as the subtraction is unsigned and would wrap if the time
                // had already passed.
                if (clock.Now() > static_cast<std::uint64_t>(e.ms)) {
                    fail("the clock is past " + std::to_string(e.ms) + " already (" + std::to_string(clock.Now()) + ")");
                    return false;
                }
                clock.Advance(static_cast<std::uint64_t>(e.ms) - clock.Now());
                return false;
            case K::Close: app.PostCloseRequest(); return true;
            case K::Snapshot: r.snapshots.push_back(GameStateLines()); return false;
            case K::Answer: boxAnswers.push_back(e.answer); return false;
            case K::Dialog: dialogAnswers.push_back(&e); return false;
            case K::Expect: {
                const std::string top = WindowName(app.TopForm());
                if (top != e.text) fail("expected " + e.text + " on top, found " + (top.empty() ? "none" : top));
                return false;
            }
            case K::ExpectBox:
                // Compares with the latest box shown so far, however long ago that was; checking
                // it does not use it up.
                if (r.boxes.empty() || r.boxes.back() != e.text)
                    fail("expected the box \"" + e.text + "\", last was \"" + (r.boxes.empty() ? "" : r.boxes.back()) +
                         "\"");
                return false;
            case K::ExpectResult:
                // Both must hold: a matching result does not count while the mission is still
                // going on.
                if (GMissionOver == 0 || GMissionResult != e.ms)
                    fail("expected the mission over with result " + std::to_string(e.ms) + ", found " +
                         (GMissionOver == 0 ? std::string("it going on") : std::to_string(GMissionResult)));
                return false;
            case K::ExpectInput:
                if (GInputMode != e.ms)
                    fail("expected input state " + std::to_string(e.ms) + ", found " + std::to_string(GInputMode));
                return false;
            case K::ExpectTurn:
                if (GVREME != e.ms) fail("expected turn " + std::to_string(e.ms) + ", found " + std::to_string(GVREME));
                return false;
        }
        return false;
    };

    plat::Timer pace(nullptr, 20, true);
    pace.onTimer = [&] {
        noteTop();
        // Holds events back until the queue is empty and any wait is over, so a check sees the
        // outcome of the input before it. `done` covers a tick that still arrives after the end
        // was requested.
        if (done || app.QueuedEvents() > 0 || clock.Now() < waitUntil) return;
        // Goes through events until one gives the program work. After "answer yes", "expect turn
        // 3" and a click, all three run in one tick and the loop stops at the click.
        while ((pending = source()) != nullptr) {
            const Event& e = *pending;
            pending = nullptr;
            if (run(e)) return;
        }
        // Everything has run and been handled.
        done = true;
        // The final state is taken before the program is told to end, so nothing done while
        // closing can change it.
        r.fingerprint = GameFingerprint();
        r.state = GameStateLines();
        r.turn = GVREME;
        app.Terminate();
    };
    noteTop();
    app.Run();
    // The loop ended without the script running out, so the program closed itself. The state is
    // taken now, and an event still left over is a failure; only the first of them is reported.
    if (!done) {
        noteTop();
        r.programEnded = true;
        r.fingerprint = GameFingerprint();
        r.state = GameStateLines();
        r.turn = GVREME;
        if (const Event* e = source()) {
            lastLine = e->line;
            fail("the program ended before this event");
        }
    }
    app.messageBoxHook = nullptr;
    plat::FileDialog::hook = nullptr;
    return r;
}

// The centre of cell (x, y) on the tactical view; false when the view does
// not show it.
bool CellOnView(int x, int y, int& sx, int& sy) {
    if (!Form1 || Form1->sbtSTR.Caption() != "STR") return false;
    // The scroll values count the cells hidden to the left and above: with GScrollX at 10, cell 11
    // is column 0 of the view. The half tile added below moves from the cell's corner to its
    // centre.
    const int cx = x - GScrollX - 1, cy = y - GScrollY - 1;
    if (cx < 0 || cy < 0 || cx >= ViewCellsX || cy >= ViewCellsY) return false;
    const plat::Point o = Form1->EKR.ScreenOrigin();
    sx = o.x + cx * TileSize + TileSize / 2;
    sy = o.y + cy * TileSize + TileSize / 2;
    return true;
}

// A spotted enemy the player sees and the waiting unit can hit, on the
// tactical view: the centre of its cell (a two-cell ship's bow or stern).
bool EnemyOnView(int& x, int& y) {
    // Slot 0 of the list holds the count and the entries start at 1; at most 20 are looked at. The
    // first piece that passes every test wins, in list order.
    if (!Form1 || Form1->sbtSTR.Caption() != "STR" || !IsUnitId(GMARKobj)) return false;
    const int n = std::min<int>(AODSTREL[0], 20);
    for (int k = 1; k <= n; ++k) {
        const std::uint16_t bow = AODSTREL[k];
        if (bow <= ComputerUnitBase || bow > ComputerUnitBase + 100) continue;
        // A stern's id is its bow's plus 100. Being alive is read from the bow for both, while
        // being seen, the position and the map cell are tested for each piece, so a ship with its
        // bow out of view can still be hit at the stern.
        for (const std::uint16_t id : {bow, static_cast<std::uint16_t>(bow + 100)}) {
            const TUnitRec& u = GUnits[id];
            if (GUnits[bow].Alive != 1 || u.VID != 1 || u.X == 0 || GMap(u.X, u.Y) != id) continue;
            if (CanAttack(GMARKobj, id) && CellOnView(u.X, u.Y, x, y)) return true;
        }
    }
    return false;
}

std::string RightClickLine(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + " right"; }
// Parse drops the trailing comment when the line is played, but AutoPlay searches its last line
// for these words to know that it has just moved the view. Change both together.
std::string MiniMapClickLine(int x, int y) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "   # the mini-map";
}

// The point of the mini-map that centres the tactical view on cell (x, y).
bool MiniMapPoint(int x, int y, int& sx, int& sy) {
    if (!Form1 || Form1->sbtSTR.Caption() != "STR" || GMiniMapScale == 0) return false;
    const plat::Point o = Form1->SMPBox.ScreenOrigin();
    // Each cell covers GMiniMapScale pixels; cell 10 at scale 3 gives 30 + 1 = 31 from the left
    // edge. A scale of 0 is refused above.
    sx = o.x + x * GMiniMapScale + GMiniMapScale / 2;
    sy = o.y + y * GMiniMapScale + GMiniMapScale / 2;
    return true;
}

// The contact the scripted player most wants gone: a right click on it when
// the view shows it, else a click on the mini-map that brings it into view.
bool FireTargetClick(std::string& line) {
    if (!IsUnitId(GMARKobj)) return false;
    const std::uint16_t piece = whole_battle::ChooseFireTarget(GMARKobj);
    if (piece == 0) return false;
    const TUnitRec& u = GUnits[piece];
    // The chosen piece must still be the one on its map cell, otherwise the click would land on
    // something else.
    if (u.X == 0 || GMap(u.X, u.Y) != piece) return false;
    int x = 0, y = 0;
    if (CellOnView(u.X, u.Y, x, y)) {
        line = RightClickLine(x, y);
        return true;
    }
    if (!MiniMapPoint(u.X, u.Y, x, y)) return false;
    line = MiniMapClickLine(x, y);
    return true;
}

// Where the scripted player sends the selected unit, when it moves: a right
// click on the cell inside the unit's marked range, or, when the view does not
// show that cell, a click on the mini-map that centres the view on the unit.
bool OrderClick(whole_battle::ScriptedPlayer& player, bool centred, std::string& line) {
    const std::uint16_t id = GMARKobj;
    if (GAirPlacement != 0 || GGroupMode != 0 || !IsUnitId(id) || GUnits[id].Alive != 1 || GUnits[id].Acted != 0)
        return false;
    TUnitRec& u = GUnits[id];
    // Order leaves its choice in the unit's X2 and Y2. The old values are put back after reading
    // it, so that the move is made only by the click, the way a player would make it, and a replay
    // of the script does the same.
    const std::uint8_t x2 = u.X2, y2 = u.Y2;
    player.Order(id);
    const int tx = u.X2, ty = u.Y2;
    u.X2 = x2;
    u.Y2 = y2;
    // Staying on its own cell counts as no move, and a target off the map is refused before the
    // cell is decoded.
    if ((tx == u.X && ty == u.Y) || tx < 1 || ty < 1 || tx > GMapSizeX || ty > GMapSizeY) return false;
    DecodeMapCell(tx, ty);
    if (GCellInfo.Marker != 1) return false;
    int x = 0, y = 0;
    if (CellOnView(tx, ty, x, y)) {
        line = RightClickLine(x, y);
        return true;
    }
    // `centred` means the previous line was already a mini-map click. If the target is still out
    // of view after that, the order is given up, which keeps AutoPlay from clicking the mini-map
    // forever.
    if (centred || !MiniMapPoint(u.X, u.Y, x, y)) return false;
    line = MiniMapClickLine(x, y);
    return true;
}

}  // namespace

Result Play(const std::vector<Event>& events, plat::TestClock& clock, bool realBoxes) {
    std::size_t next = 0;
    // Hands out pointers into the caller's vector, so it must not change while the replay runs.
    return PlaySource([&]() -> const Event* { return next < events.size() ? &events[next++] : nullptr; }, clock,
                      realBoxes);
}

// Plays the prefix, then makes up events until a limit is reached or a window it does not know
// comes up. The returned lines hold only the made-up events; the prefix has to be put in front to
// replay the whole run.
std::vector<std::string> AutoPlay(const std::vector<Event>& prefix, plat::TestClock& clock,
                                  const AutoPlayOptions& options, Result* result) {
    std::vector<std::string> lines;
    std::size_t next = 0;
    int made = 0;
    int missionsEnded = 0;
    bool resultNoted = false;
    bool newBattle = true;
    whole_battle::ScriptedPlayer player;
    Event e;
    // The line is recorded and then parsed like any script line, so what is played now and what a
    // later replay reads are the same. The one Event is reused, which works because it has been
    // run before the next is asked for. Its line number is its place in the returned lines.
    auto emit = [&](const std::string& line) -> const Event* {
        lines.push_back(line);
        std::vector<Event> one = Parse(line);
        e = one.at(0);
        e.line = static_cast<int>(lines.size());
        return &e;
    };
    const Result r = PlaySource(
        [&]() -> const Event* {
            if (next < prefix.size()) return &prefix[next++];
            // Prefix events do not count: with maxEvents 5, five events are made and the sixth
            // request ends the run.
            if (++made > options.maxEvents) return nullptr;
            plat::Form* top = plat::App().TopForm();
            const std::string w = WindowName(top);
            if (w == "F70_PORUKA" || w == "F08_UVOD") resultNoted = false;
            if (w == "F08_UVOD" || w == "F_JPG") newBattle = true;
            // Once enough missions have ended, the run still goes through the windows that follow
            // a mission and stops at the first other one. A `missions` of 0 sets no such limit.
            if (options.missions > 0 && missionsEnded >= options.missions && w != "F85_KRAJ" && w != "F88_SKOR" &&
                w != "F70_PORUKA")
                return nullptr;
            if (w == "F70_PORUKA") return emit("key Space");
            if (w == "F_JPG") return emit("click 400 300");
            if (w == "Form1") {
                if (options.fight && newBattle) {
                    // The scripted player is started once per battle, on the first look at Form1
                    // after the flag was set.
                    player.Begin();
                    newBattle = false;
                }
                int x = 0, y = 0;
                std::string line;
                // While fire is awaited, the scripted player's choice comes first, then the first
                // enemy in view that can be hit, and "Stand" if there is neither.
                if (GInputMode == 2 && options.fight && FireTargetClick(line)) return emit(line);
                if (GInputMode == 2 && EnemyOnView(x, y)) return emit(RightClickLine(x, y));
                if (options.fight && GInputMode == 1 &&
                    OrderClick(player, !lines.empty() && lines.back().find("# the mini-map") != std::string::npos, line))
                    return emit(line);
                return emit("click \"Stand\"");
            }
            if (w == "F85_KRAJ") {
                if (!resultNoted) {
                    resultNoted = true;
                    ++missionsEnded;
                    // The turn check is only written down, as one request can return one event;
                    // the result check is the one played now. A later replay runs both. The flag
                    // keeps them from being repeated on each request while this window stays open.
                    lines.push_back("expect turn " + std::to_string(GVREME));
                    return emit("expect result " + std::to_string(GMissionResult));
                }
                if (F85_KRAJ->edIME.Visible()) {
                    // Typing the name and confirming it are separate events: the next request
                    // finds the field filled and sends Enter.
                    if (F85_KRAJ->edIME.Text().empty()) return emit("text \"REPLAY\"");
                    return emit("key Enter");
                }
                return emit("click \"OK\"");
            }
            if (w == "F88_SKOR") return emit("click \"OK\"");
            if (w == "F08_UVOD") return emit("click \"OK\"");
            return nullptr;
        },
        clock);
    if (result) *result = r;
    return lines;
}

}  // namespace replay
