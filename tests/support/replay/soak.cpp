/*
 * Feeds a seeded stream of random input to the running program and reports what broke. A run
 * copies the data folder to a temporary place, adds unusable saved games, and starts the program
 * again whenever it ends, until the event budget is spent or a fault stops it. Within one start a
 * 20 ms timer sets the pace: each tick first checks what the last event did, then posts the next.
 * Input, box answers and dialog picks draw from one generator, so adding or removing a single draw
 * changes everything after it for a given seed. File digests from before and after the run show
 * what changed on disk.
 */
#include "support/replay/soak.h"

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "battle/battle_window.h"
#include "data/game_state.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "screens/briefing.h"
#include "screens/purchase_window.h"
#include "support/replay/replay.h"

namespace fs = std::filesystem;

namespace replay {

namespace {

// The last read usually comes up short and ends the loop, but gcount still gives its bytes, so the
// tail is hashed too. An empty file yields the starting value.
std::uint64_t FileDigest(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            // Without the cast, bytes above 127 could be sign-extended and flip the upper bits of
            // the digest as well.
            h ^= static_cast<unsigned char>(buf[i]);
            h *= 1099511628211ull;
        }
    }
    return h;
}

// What the game may write: its saved games and its score tables.
bool MayChange(const std::string& rel) {
    // Compared in upper case, so the spelling of a folder on disk does not matter. The path must
    // be relative with forward slashes, as Snapshot makes it.
    std::string up;
    for (char c : rel) up.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    // Searching backwards from position 0 tests the prefix alone: "SAVE/soak1" matches,
    // "OLD/SAVE/soak1" does not.
    if (up.rfind("SAVE/", 0) == 0) return true;
    return up == "BAZE/SK1.OBJ" || up == "BAZE/SK2.OBJ" || up == "BAZE/SK3.OBJ";
}

// Keys are relative to the root with forward slashes, so two snapshots can be compared and
// MayChange can judge them.
std::map<std::string, std::uint64_t> Snapshot(const fs::path& root) {
    std::map<std::string, std::uint64_t> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file()) continue;
        out[fs::relative(e.path(), root).generic_string()] = FileDigest(e.path());
    }
    return out;
}

// Lists a parent before its children. A control that is hidden, disabled or without area is
// skipped with its whole subtree, as the recursion is not reached.
void Collect(plat::Control& c, std::vector<plat::Control*>& out) {
    for (plat::Control* k : c.Children()) {
        if (!k->Showing() || !k->EnabledInTree() || k->Width() <= 0 || k->Height() <= 0) continue;
        out.push_back(k);
        Collect(*k, out);
    }
}

// One object is one run. The report and the generator carry on across program starts, while the
// trace and the error position begin anew with each.
class Soaker {
public:
    Soaker(const SoakOptions& o, plat::TestClock& clock) : opt_(o), clock_(clock), rng_(o.seed) {}

    SoakReport Run() {
        // Process id and seed in the name keep runs side by side apart; a leftover folder of the
        // same name is removed before copying.
        const fs::path dir = fs::temp_directory_path() / ("tsoak_" + std::to_string(::getpid()) + "_" + std::to_string(opt_.seed));
        fs::remove_all(dir);
        fs::copy(opt_.sourceDir, dir, fs::copy_options::recursive);
        dir_ = dir.string();
        fs::create_directories(dir / "SAVE");
        // The junk comes from the shared generator: 2253 + 2240 + 112 = 4605 draws are used before
        // the first event, so changing a size changes the whole run of that seed.
        WriteJunk(dir / "SAVE" / "damaged.sav", 56 * 40 + 13);
        WriteJunk(dir / "SAVE" / "garbage.sav", 56 * 40);
        WriteJunk(dir / "SAVE" / "short.sav", 56 * 2);
        std::ofstream(dir / "SAVE" / "empty.sav").close();
        const auto before = Snapshot(dir);

        plat::RandSeed = opt_.seed;
        plat::SetSoundOutputEnabled(false);
        plat::SetSpawnHook([](const std::vector<std::string>&) { return true; });
        while (report_.events < opt_.events && !Stop()) RunProgramOnce();
        plat::SetSpawnHook({});
        // These two hooks hold a pointer to this object, which Soak destroys once Run returns, so
        // they must be gone by then.
        plat::FileDialog::hook = nullptr;
        plat::App().messageBoxHook = nullptr;

        const auto after = Snapshot(dir);
        for (const auto& [rel, digest] : before) {
            if (MayChange(rel)) continue;
            auto it = after.find(rel);
            if (it == after.end()) report_.faults.push_back("the data folder lost " + rel);
            else if (it->second != digest) report_.faults.push_back("the data folder's " + rel + " changed");
        }
        for (const auto& [rel, digest] : after)
            if (!MayChange(rel) && !before.count(rel)) report_.faults.push_back("a new file in the data folder: " + rel);
        // With an error code the clean-up does not throw when it fails, which would lose the
        // report.
        std::error_code ec;
        fs::remove_all(dir, ec);
        return report_;
    }

private:
    bool Stop() const { return opt_.stopAtFault && !report_.faults.empty(); }
    // A plain remainder rather than a standard distribution, whose results may differ between
    // libraries. Zero gives 0 without using a draw.
    std::uint32_t R(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(rng_() % n); }
    bool Chance(int percentTenths) { return static_cast<int>(R(1000)) < percentTenths; }

    void WriteJunk(const fs::path& p, std::size_t n) {
        std::ofstream out(p, std::ios::binary);
        for (std::size_t i = 0; i < n; ++i) out.put(static_cast<char>(R(256)));
    }

    // The event number is that of the event just played: the effects of event 7 are checked on a
    // later tick, before the count goes to 8.
    void Fault(const std::string& what) {
        std::ostringstream s;
        s << "seed " << opt_.seed << " event " << report_.events << ": " << what << "\n  the last events:";
        for (const std::string& e : recent_) s << "\n    " << e;
        report_.faults.push_back(s.str());
        // The size is 1 just after the first fault was added, so later faults leave the trace file
        // as it is.
        if (!opt_.traceFile.empty() && report_.faults.size() == 1) {
            std::ofstream out(opt_.traceFile);
            for (const std::string& e : trace_) out << e << "\n";
            out << s.str() << "\n";
        }
        if (Stop()) plat::App().Terminate();
    }

    void Note(const std::string& what) {
        recent_.push_back("event " + std::to_string(report_.events) + " on " + WindowName(plat::App().TopForm()) +
                          ": " + what);
        // Forty notes, not forty events: a click that brings up a message box makes two.
        if (recent_.size() > 40) recent_.pop_front();
        if (!opt_.traceFile.empty()) trace_.push_back(recent_.back());
    }

    void InstallHooks() {
        plat::App().messageBoxHook = [this](const plat::MessageBoxInfo& m) {
            plat::ModalResult a = plat::mrOk;
            switch (m.buttons) {
                case plat::MsgButtons::Ok: a = plat::mrOk; break;
                // The answer is drawn from the buttons the box offers.
                case plat::MsgButtons::OkCancel: a = R(2) ? plat::mrOk : plat::mrCancel; break;
                case plat::MsgButtons::YesNo: a = R(2) ? plat::mrYes : plat::mrNo; break;
                case plat::MsgButtons::YesNoCancel: {
                    const plat::ModalResult k[] = {plat::mrYes, plat::mrNo, plat::mrCancel};
                    a = k[R(3)];
                    break;
                }
            }
            Note("box \"" + m.text.substr(0, 60) + "\" answered " + std::to_string(static_cast<int>(a)));
            return a;
        };
        plat::FileDialog::hook = [this](plat::FileDialog& d) {
            if (R(5) == 0) {
                Note(std::string(d.IsSave() ? "save" : "open") + " dialog cancelled");
                return false;
            }
            const fs::path save = fs::path(dir_) / "SAVE";
            std::string name;
            if (d.IsSave()) {
                const char* names[] = {"soak1", "soak2", "Soak Game"};
                name = names[R(3)];
                ++report_.saves;
            } else {
                std::vector<std::string> files;
                for (const auto& e : fs::directory_iterator(save)) files.push_back(e.path().filename().string());
                // Directory order is unspecified; unsorted, the same seed could pick another file.
                std::sort(files.begin(), files.end());
                // Added after the sort and in no folder listing, this name also keeps the list
                // from being empty, so the index below is valid.
                files.push_back("missing.sav");
                name = files[R(static_cast<std::uint32_t>(files.size()))];
                // Tells the next Check to count new error boxes as expected.
                openedFile_ = true;
                ++report_.loads;
            }
            d.fileName = (save / name).string();
            Note(std::string(d.IsSave() ? "save" : "open") + " dialog picked " + name);
            return true;
        };
    }

    void RunProgramOnce() {
        plat::Application& app = plat::App();
        app.ClearTerminated();
        InstallHooks();
        ++report_.programStarts;
        trace_.clear();
        Note("the program starts");
        // Taken before StartProgram, so errors raised during start-up are checked as well.
        errorsSeen_ = app.errorLog.size();
        StartProgram(dir_);
        plat::Timer pace(nullptr, 20, true);
        pace.onTimer = [this, &app] { Tick(app); };
        app.Run();
        // When an event ends the program no further tick comes, so its effects are checked here,
        // while the windows still exist.
        if (!Stop()) Check(app);
        StopProgram();
        // The log and errorsSeen_ must be reset together, as the one is an index into the other.
        app.errorLog.clear();
        app.messageLog.clear();
        plat::ClearPlayedSounds();
        errorsSeen_ = 0;
    }

    // After each event has been handled: nothing escaped, the battle holds together.
    void Check(plat::Application& app) {
        // Goes on from where the last check stopped, so each error box is counted once.
        for (; errorsSeen_ < app.errorLog.size(); ++errorsSeen_) {
            const std::string& e = app.errorLog[errorsSeen_];
            if (openedFile_) {
                // A damaged or missing saved game is the player's file: its error box is the game's answer.
                ++report_.expectedErrors;
                continue;
            }
            Fault("error box: " + e);
        }
        // The allowance covers one check; errors logged after it are faults again.
        openedFile_ = false;
        if (!app.Terminated() && app.ZOrder().empty()) Fault("no window is shown");
        // Between battles the list loads each picked scenario's map under the
        // last battle's units: the invariants hold while a battle is shown.
        if (!Form1 || !Form1->Visible()) return;
        const std::vector<std::string> problems = BattleProblems();
        if (!problems.empty()) {
            std::string all;
            for (const std::string& p : problems) all += "\n    " + p;
            Fault("battle invariants broken:" + all);
        }
    }

    void Tick(plat::Application& app) {
        // An empty queue means the last event has been taken up; waitUntil_ holds back the next
        // one while the clock runs on.
        if (Stop() || app.QueuedEvents() > 0 || clock_.Now() < waitUntil_) return;
        Check(app);
        if (Stop()) return;
        if (StandInForThePurchaseWindow(app)) return;
        // This log can be cut at will, unlike errorLog, which errorsSeen_ indexes.
        if (app.messageLog.size() > 1000) app.messageLog.clear();
        // Comes after Check, so the last event of the budget is checked before the program is
        // ended.
        if (report_.events >= opt_.events) {
            app.Terminate();
            return;
        }
        ++report_.events;
        // Counts once per event: a window that stays on top for 30 events adds 30.
        ++report_.windows[WindowName(app.TopForm())];
        Act(app);
    }

    // Until the purchase window is there, the briefing's purchase button only
    // closes it: the soak shows it again as the purchase window's FINISH will.
    bool StandInForThePurchaseWindow(plat::Application& app) {
        const bool fromBriefing = lastWindow_ == "F08_UVOD" && lastCaption_ == "Purchase New Units ";
        // Cleared whether or not they match, so a click can bring the briefing back just once, at
        // the tick that follows it.
        lastWindow_.clear();
        lastCaption_.clear();
        if (!fromBriefing || F6_KUPI || !F08_UVOD || F08_UVOD->Visible() ||
            WindowName(app.TopForm()) != "F2_MENI")
            return false;
        Note("stand-in: the briefing shown again as the purchase window's FINISH will");
        // The window is looked up again when the call runs, as it may be gone by then. Returning
        // true uses up the tick without counting an event.
        app.PostCall([] {
            if (F08_UVOD) F08_UVOD->Show();
        });
        return true;
    }

    void ClickAt(plat::Application& app, int x, int y, plat::MouseButton b, const std::string& what) {
        // Noted before posting, so the note names the window the click was aimed at.
        Note("click " + std::string(b == plat::MouseButton::Right ? "right " : "") + std::to_string(x) + "," +
             std::to_string(y) + what);
        app.PostMouseMove(x, y);
        app.PostMouseDown(x, y, b);
        app.PostMouseUp(x, y, b);
    }

    void Act(plat::Application& app) {
        plat::Form* top = app.TopForm();
        // The roll picks the action by bands of a thousand: below 650 a control, then 110 for a
        // click anywhere, 80 drag, 50 rest, 60 key, 35 text, 12 wait and 3 closing. With no
        // control to click, the first band falls through to the click anywhere.
        const std::uint32_t roll = R(1000);
        const plat::MouseButton button = R(4) == 0 ? plat::MouseButton::Right : plat::MouseButton::Left;
        if (roll < 650 && top) {
            std::vector<plat::Control*> controls;
            Collect(*top, controls);
            if (!controls.empty()) {
                plat::Control* c = controls[R(static_cast<std::uint32_t>(controls.size()))];
                // Leaving the program is rarely what the player does next.
                if (c->Caption().find("EXIT") != std::string::npos && R(10) != 0)
                    c = controls[R(static_cast<std::uint32_t>(controls.size()))];
                const plat::Point o = c->ScreenOrigin();
                // An offset within the control, held to the 800 by 600 screen: a control at 780
                // with offset 40 gives 820, clamped to 799.
                const int x = std::clamp(o.x + static_cast<int>(R(static_cast<std::uint32_t>(c->Width()))), 0, 799);
                const int y = std::clamp(o.y + static_cast<int>(R(static_cast<std::uint32_t>(c->Height()))), 0, 599);
                ClickAt(app, x, y, button, " (\"" + c->Caption().substr(0, 30) + "\")");
                // Remembered for StandInForThePurchaseWindow at the next tick.
                if (button == plat::MouseButton::Left) {
                    lastWindow_ = WindowName(top);
                    lastCaption_ = c->Caption();
                }
                return;
            }
        }
        if (roll < 760) {
            ClickAt(app, static_cast<int>(R(800)), static_cast<int>(R(600)), button, "");
        } else if (roll < 840) {
            const int x1 = static_cast<int>(R(800)), y1 = static_cast<int>(R(600));
            const int x2 = static_cast<int>(R(800)), y2 = static_cast<int>(R(600));
            Note("drag " + std::to_string(x1) + "," + std::to_string(y1) + " to " + std::to_string(x2) + "," +
                 std::to_string(y2));
            app.PostMouseMove(x1, y1);
            app.PostMouseDown(x1, y1, button);
            const plat::ShiftState held = button == plat::MouseButton::Right ? plat::ssRight : plat::ssLeft;
            // Quarter steps, the last on the release point: from 100 to 200 they are 125, 150, 175
            // and 200.
            for (int i = 1; i <= 4; ++i) app.PostMouseMove(x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4, held);
            app.PostMouseUp(x2, y2, button);
        } else if (roll < 890) {
            // The pointer rests somewhere (on an edge, the battle map scrolls).
            const int x = R(3) == 0 ? static_cast<int>(R(2)) * 799 : static_cast<int>(R(800));
            // One time in three an edge, 0 or 599, otherwise any row.
            const int y = R(3) == 0 ? static_cast<int>(R(2)) * 599 : static_cast<int>(R(600));
            const int ms = static_cast<int>(R(1500));
            Note("move " + std::to_string(x) + "," + std::to_string(y) + " and rest " + std::to_string(ms) + " ms");
            app.PostMouseMove(x, y);
            waitUntil_ = clock_.Now() + static_cast<std::uint64_t>(ms);
        } else if (roll < 950) {
            static const plat::KeyCode keys[] = {plat::key::Return, plat::key::Escape, plat::key::Tab, plat::key::Space,
                                                 plat::key::Back,   plat::key::Left,   plat::key::Down, plat::key::F1,
                                                 'A',               'Z',               '1',             plat::key::Delete};
            const plat::KeyCode k = keys[R(sizeof keys / sizeof keys[0])];
            Note("key " + std::to_string(k));
            app.PostKey(k);
        } else if (roll < 985) {
            std::string t;
            const int n = 1 + static_cast<int>(R(22));
            // One character in eight is any printable one, codes 32 to 126; the rest are capital
            // letters.
            for (int i = 0; i < n; ++i) t.push_back(static_cast<char>(R(8) == 0 ? ' ' + R(95) : 'A' + R(26)));
            Note("text \"" + t + "\"");
            app.PostText(t);
        } else if (roll < 997) {
            const int ms = static_cast<int>(R(3000));
            Note("wait " + std::to_string(ms) + " ms");
            waitUntil_ = clock_.Now() + static_cast<std::uint64_t>(ms);
        } else if (R(2) == 0) {
            Note("Alt+F4");
            app.PostKeyDown(plat::key::Alt, plat::ssAlt);
            app.PostKey(plat::key::F4, plat::ssAlt);
            app.PostKeyUp(plat::key::Alt);
        } else {
            Note("the desktop's close request");
            app.PostCloseRequest();
        }
    }

    SoakOptions opt_;
    // Held by reference, so the clock must outlive the run.
    plat::TestClock& clock_;
    std::mt19937 rng_;
    SoakReport report_;
    std::string dir_;
    std::deque<std::string> recent_;
    // Every event since the program last started, for the trace file.
    std::vector<std::string> trace_;
    std::size_t errorsSeen_ = 0;
    bool openedFile_ = false;
    std::uint64_t waitUntil_ = 0;
    std::string lastWindow_, lastCaption_;
};

}  // namespace

// Seed and hooks are program-wide, so two soaks in one process must not overlap.
SoakReport Soak(const SoakOptions& options, plat::TestClock& clock) { return Soaker(options, clock).Run(); }

}  // namespace replay
