// The data folder with one file gone, for every file in turn: the program
// started on it, headless, and played as a new player would, from the menu
// through a mission's list, its briefing and first turn, the headquarters back
// to the menu, the hall of fame and out by EXIT GAME. Each run ends (at EXIT
// GAME, or at the first clear error where the game cannot start without the
// file), no window raises a file's box twice in one showing, and nothing but
// saved games and score tables is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "data/game_state.h"
#include "platform/dialogs.h"
#include "platform/random.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform_ui_fixture.h"
#include "screens/end_of_mission.h"
#include "screens/loading_window.h"
#include "screens/startup.h"
#include "support/replay/replay.h"

namespace {

namespace fs = std::filesystem;

// The folder's files, relative, in a fixed order.
std::vector<std::string> DataFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(TALLORN_GAME_DIR))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), TALLORN_GAME_DIR).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// What the game may write: saved games and the score tables.
bool MayBeWritten(const std::string& relative) {
    const std::string l = Lower(relative);
    return l.rfind("save/", 0) == 0 || l == "baze/sk1.obj" || l == "baze/sk2.obj" || l == "baze/sk3.obj";
}

// Every file with its size and time of change.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> FolderState(const fs::path& root) {
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            out[fs::relative(e.path(), root).generic_string()] = {e.file_size(), e.last_write_time()};
    return out;
}

// The two ways into a battle, a mission and a campaign with its navy's page,
// each from the list to its first turn and back from the headquarters.
std::string IntoTheList(const char* mode) {
    return std::string("wait 400\nclick \"") + mode + "\"\n" + R"(
click "OK"              # the difficulty page
click 120 62            # the first row of the list
wait 600
click "START GAME"
wait 800
click "BACK TO MENU"    # only where START GAME stayed disabled (a map that cannot be read)
)";
}

constexpr const char* kFirstTurnAndBack = R"(
click "OK"              # the briefing
wait 1200
click 400 300           # the mission picture
key Space               # the turn message
click "HQ"
answer yes
click "EXIT TO MENU"
click "OK"              # the end of the mission
)";

const std::string kMission = IntoTheList("NEW MISSION") + kFirstTurnAndBack + R"(
click "HALL OF FAME"
click "OK"
click "EXIT GAME"
)";

const std::string kCampaign = IntoTheList("NEW CAMPAIGN") + R"(
click "OK"              # the navy's page
wait 800
)" + kFirstTurnAndBack + R"(
click "EXIT GAME"
)";

struct Run {
    const char* route;
    std::string play;
    std::string removed;
};

// Failures name the run, not its bytes.
void PrintTo(const Run& run, std::ostream* os) { *os << run.route << " without " << run.removed; }

std::vector<Run> Runs() {
    std::vector<Run> out;
    for (const std::string& f : DataFiles()) {
        out.push_back({"Mission", kMission, f});
        out.push_back({"Campaign", kCampaign, f});
    }
    return out;
}

class RemovedDataFile : public UiTest, public ::testing::WithParamInterface<Run> {
protected:
    void SetUp() override {
        UiTest::SetUp();
        plat::RandSeed = 1;
        plat::SetSoundOutputEnabled(false);
        plat::SetSpawnHook([](const std::vector<std::string>&) { return true; });
        GModeChanged = 0;
        GLoadingPainted = 0;
        GNextMissionName.clear();
        root_ = fs::temp_directory_path() / ("tallorn_removed_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(TALLORN_GAME_DIR, root_, fs::copy_options::recursive);
    }
    void TearDown() override {
        replay::StopProgram();
        plat::SetSpawnHook({});
        std::error_code ec;
        fs::remove_all(root_, ec);
        UiTest::TearDown();
    }
    fs::path root_;
};

std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& l : v) s += "  " + l + "\n";
    return s;
}

// No error box twice in one showing of a window.
void ExpectOneBoxPerShowing(const replay::Result& r) {
    std::map<std::pair<std::size_t, std::string>, int> perShowing;
    for (std::size_t i = 0; i < r.boxes.size(); ++i)
        if (r.boxesAt[i].error) ++perShowing[{r.boxesAt[i].window, r.boxes[i]}];
    for (const auto& [at, n] : perShowing)
        EXPECT_EQ(n, 1) << r.windows[at.first] << " raised \"" << at.second << "\" " << n << " times in one showing";
}

TEST_P(RemovedDataFile, TheRunEndsWithOneBoxPerShowingAndWritesOnlyItsOwnFiles) {
    const std::string removed = GetParam().removed;
    ASSERT_TRUE(fs::remove(root_ / removed));
    const auto before = FolderState(root_);
    const std::vector<replay::Event> events = replay::Parse(GetParam().play);

    // The start-up runs the loading window before the replay begins: it and
    // the menu beneath it show once each meanwhile, and the menu's boxes come
    // while the loading window is on top.
    std::map<std::string, int> startBoxes;
    std::string lastStartBox;
    plat::App().messageBoxHook = [&](const plat::MessageBoxInfo& m) {
        if (m.isError) ++startBoxes[m.text];
        lastStartBox = m.text;
        if (startBoxes[m.text] > 2) {
            plat::App().Terminate();
            return plat::mrOk;
        }
        plat::App().PostKey(plat::key::Return);
        return plat::RunMessageBoxForm(m);
    };
    // The whole play takes a few minutes of the game's clock; a program still
    // running after an hour of it has hung (as a loading window that never closes).
    bool hung = false;
    plat::Timer watchdog(nullptr, 3600 * 1000, true);
    watchdog.onTimer = [&] {
        hung = true;
        plat::App().Terminate();
    };
    replay::Result r;
    std::string startError;
    try {
        replay::StartProgram(root_.string());
        r = replay::Play(events, clock, true);
    } catch (const std::exception& e) {
        // main reports this one and ends with a non-zero status.
        startError = e.what();
    }
    watchdog.SetEnabled(false);
    EXPECT_FALSE(hung) << "the program hung";
    // Headless, a loop left with nothing to do ends the program; a player would see it hang.
    EXPECT_FALSE(plat::App().Stalled()) << "the program hung";
    for (const auto& [text, n] : startBoxes) EXPECT_LE(n, 2) << "\"" << text << "\" came " << n << " times at the start";
    if (!startError.empty()) {
        std::cout << "[ outcome  ] " << removed << ": ends at start: " << startError << "\n";
        EXPECT_NE(startError.find(fs::path(removed).filename().string()), std::string::npos)
            << "the error names the file: " << startError;
    } else if (!GStartupFault.empty()) {
        std::cout << "[ outcome  ] " << removed << ": ends after the loading window: " << GStartupFault << "\n";
        EXPECT_TRUE(r.programEnded);
        EXPECT_EQ(lastStartBox, GStartupFault) << "the box of the fault is the last one";
        EXPECT_EQ(r.eventsRun, 0u) << "the menu was never usable";
    } else {
        std::cout << "[ outcome  ] " << removed << ": playable, " << r.boxes.size() << " box(es)"
                  << (r.boxes.empty() ? "" : ", first: " + r.boxes.front()) << "\n";
        ExpectOneBoxPerShowing(r);
        EXPECT_EQ(r.eventsRun, events.size()) << "the play stopped early";
        EXPECT_TRUE(r.programEnded) << "EXIT GAME did not end the program; windows:\n"
                                    << Lines(r.windows) << "boxes:\n" << Lines(r.boxes) << "faults:\n"
                                    << Lines(r.failures);
    }

    const auto after = FolderState(root_);
    for (const auto& [path, state] : after) {
        if (MayBeWritten(path)) continue;
        const auto was = before.find(path);
        EXPECT_TRUE(was != before.end() && was->second == state) << path << " was written";
    }
    for (const auto& [path, state] : before) {
        if (MayBeWritten(path)) continue;
        EXPECT_TRUE(after.count(path) != 0) << path << " was removed";
    }
}

std::string TestName(const ::testing::TestParamInfo<Run>& info) {
    std::string name = std::string(info.param.route) + "_";
    for (char c : info.param.removed) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, RemovedDataFile, ::testing::ValuesIn(Runs()), TestName);

// The whole folder plays the same ways through without a single error.
TEST_F(RemovedDataFile, TheWholeFolderPlaysAMissionThroughWithoutAnError) {
    replay::StartProgram(root_.string());
    const replay::Result r = replay::Play(replay::Parse(kMission), clock, true);
    EXPECT_TRUE(r.programEnded);
    EXPECT_EQ(r.failures, (std::vector<std::string>{"line 9: no control \"BACK TO MENU\" on F08_UVOD"}));
    EXPECT_EQ(r.windows, (std::vector<std::string>{"F2_MENI", "F130_TEKST", "F04_SIDE", "F08_UVOD", "F_JPG",
                                                   "F70_PORUKA", "Form1", "F95_HQ", "F85_KRAJ", "F2_MENI",
                                                   "F88_SKOR", "F2_MENI"}));
    EXPECT_EQ(r.boxes, (std::vector<std::string>{"Are you sure you want to quit the mission?"}));
}

TEST_F(RemovedDataFile, TheWholeFolderPlaysACampaignThroughWithoutAnError) {
    replay::StartProgram(root_.string());
    const replay::Result r = replay::Play(replay::Parse(kCampaign), clock, true);
    EXPECT_TRUE(r.programEnded);
    EXPECT_EQ(r.failures, (std::vector<std::string>{"line 9: no control \"BACK TO MENU\" on F130_TEKST"}));
    EXPECT_EQ(r.windows, (std::vector<std::string>{"F2_MENI", "F130_TEKST", "F04_SIDE", "F130_TEKST", "F08_UVOD",
                                                   "F_JPG", "F70_PORUKA", "Form1", "F95_HQ", "F85_KRAJ", "F2_MENI"}));
    EXPECT_EQ(r.boxes, (std::vector<std::string>{"Are you sure you want to quit the mission?"}));
}

}  // namespace
