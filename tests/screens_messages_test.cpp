// The message window: every kind of message, shown the way the game shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_state.h"
#include "data/place_names.h"
#include "data/ports_zones.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "platform/binary_io.h"
#include "platform/jpeg.h"
#include "platform/paths.h"
#include "rules/battle_start.h"
#include "rules/message_state.h"
#include "rules/mission_state.h"
#include "rules/modal_windows.h"
#include "platform/dialogs.h"
#include "platform/font.h"
#include "screens_fixture.h"

namespace {

// Each test opens the message window with a code in GMessageCode and compares its five text lines,
// font colours, background picture and navy flag with what that code should show. The window reads
// its content from the global game state, so a test sets the turn, objective, nation or
// mission-over flag before opening it. StartProgram comes first, because the helpers read the
// window through F70_PORUKA. The checks run as script steps while the window is open, and a later
// step confirms that it has closed. The last tests cover the ways to close it, including SAVE
// GAME.
struct Lines {
    std::string title, l1, l2, l3, l4;
};

// The label numbers run one ahead of the fields: LB1 is the title, LB2 to LB4 are l1 to l3, and
// lb5 is l4.
Lines Shown() {
    return {F70_PORUKA->LB1.Caption(), F70_PORUKA->LB2.Caption(), F70_PORUKA->LB3.Caption(),
            F70_PORUKA->LB4.Caption(), F70_PORUKA->lb5.Caption()};
}

// Compares field by field with EXPECT, so one failure neither hides the others nor leaves open
// which line differed.
void ExpectLines(const Lines& want) {
    const Lines got = Shown();
    EXPECT_EQ(got.title, want.title);
    EXPECT_EQ(got.l1, want.l1);
    EXPECT_EQ(got.l2, want.l2);
    EXPECT_EQ(got.l3, want.l3);
    EXPECT_EQ(got.l4, want.l4);
}

// The first shipped record of mode `mode` whose objective 1 is of one of `kinds`.
std::uint8_t FindRecord(std::uint8_t mode, std::initializer_list<int> kinds) {
    const std::vector<std::uint8_t> db = plat::ReadFileBytes(std::string(TALLORN_GAME_DIR) + "/BAZE/SCEN/SCENARIO.FLS");
    // Records are numbered from 1, so record n starts at byte (n - 1) * kScenarioRecBytes: record
    // 1 at 0, record 3 after two full records. The condition needs the whole record to lie inside
    // the file, so an empty file or an incomplete tail is never decoded.
    for (std::size_t n = 1; n * kScenarioRecBytes <= db.size(); ++n) {
        const TScenarioRec r = DecodeScenarioRecord(db.data() + (n - 1) * kScenarioRecBytes, kScenarioRecBytes);
        if (r.Mode != mode) continue;
        for (int k : kinds)
            if (r.Objective1.Kind == k) return static_cast<std::uint8_t>(n);
    }
    // Zero can mean "none found" because no record has that number.
    return 0;
}

// The screen pixel at (x, y) of the message window against pixel (x, y) of a picture.
bool PictureShows(const std::string& file, int x, int y) {
    const plat::Bitmap pic = plat::LoadJpeg(plat::GamePath(TALLORN_GAME_DIR, "\\BMP\\MENI\\" + file));
    const plat::Point o = F70_PORUKA->ScreenOrigin();
    // The comparison is exact, so it holds only where the picture is drawn unscaled from the
    // window's origin and no label or button covers the point. Callers pick their points
    // accordingly.
    return plat::App().ScreenPixel(o.x + x, o.y + y) == pic.Pixel(x, y);
}

// The index counts from 0 while nations count from 1, so callers pass the nation minus one.
bool FlagShows(int index) {
    plat::Bitmap want;
    GNavyFlags.GetBitmap(index, want);
    const plat::Bitmap& got = F70_PORUKA->IMzastava.picture;
    // Every second pixel in both directions is compared, a quarter of the flag, which is enough to
    // tell which one was painted.
    for (int y = 0; y < want.Height(); y += 2)
        for (int x = 0; x < want.Width(); x += 2)
            if (got.Pixel(x, y) != want.Pixel(x, y)) return false;
    return true;
}

class MessageTest : public ScreensTest {
protected:
    // Shows message `code` as the rules do, runs `check` while it is open, then closes it by a key.
    void Message(std::uint16_t code, const std::function<void()>& check) {
        GMessageCode = code;
        // The steps hold `check` and the test's locals by reference, so this relies on Script
        // having run them all before it returns. Tests also change the globals for the next
        // message right after this call.
        Script({[] { ModalWindows().ShowMessageWindowModal(); },
                [&] {
                    // A failed ASSERT leaves only the function it stands in. Here it skips `check`
                    // and the key; inside `check` it leaves just `check`, and the key is still
                    // posted to close the window.
                    ASSERT_TRUE(F70_PORUKA->Visible());
                    check();
                    plat::App().PostKey('A');
                },
                [] { EXPECT_FALSE(F70_PORUKA->Visible()); }});
    }
};

}  // namespace

TEST(MessageWindow, TurnCountWords) {
    // The current turn counts as one still to play: limit 10 in turn 9 gives 10 - 9 + 1 = 2 turns,
    // and turn 10 itself is the last. A limit already passed, or a limit of 0, gives a dash.
    const struct {
        int limit, turn;
        const char* word;
    } cases[] = {{10, 9, "2 TURNS"}, {10, 1, "10 TURNS"}, {10, 10, "LAST TURN"}, {10, 11, "-"}, {0, 1, "-"}};
    for (const auto& c : cases) EXPECT_EQ(TurnCountWord(c.limit, c.turn), c.word) << c.limit << " " << c.turn;
}

TEST_F(MessageTest, TurnReportOfAFixtureBattleShowsItsVictoryLines) {
    StartProgram();
    const std::uint8_t rec = FindRecord(gmMission, {okConquerPorts, okEliminateType});
    ASSERT_NE(rec, 0);
    ASSERT_TRUE(StartChosenBattle(rec, gmMission));
    GVREME = 3;
    // The expected words are worked out from the shipped record's own limits, so the test does not
    // depend on which record was found. A limit of 9 in turn 3, for example, reads 7 TURNS.
    const TObjectiveRec o = GObjectives[1];
    Message(1, [&] {
        ExpectLines({"TURN 3", "MAJOR VICTORY: " + TurnCountWord(o.MajorLimit, 3),
                     "VICTORY: " + TurnCountWord(o.VictoryLimit, 3), "MINOR VICTORY: " + TurnCountWord(o.MinorLimit, 3),
                     ""});
        EXPECT_TRUE(F70_PORUKA->BTsave.Visible());
        EXPECT_EQ(F70_PORUKA->LB2.GetFont().color, plat::clNavy);
        EXPECT_TRUE(PictureShows("PORUKA.JPG", 300, 200));
        EXPECT_TRUE(FlagShows(GPlayerNation - 1));
    });
    // Showing the report must leave the turn as it was.
    EXPECT_EQ(GVREME, 3);

    // Kinds 2 and 4: the time left, then the three counts.
    const struct {
        std::uint8_t kind;
        const char* what;
    } counts[] = {{okDefendPorts, " friendly Major Ports"}, {okEscort, " escorted ships"}};
    for (const auto& c : counts) {
        // Starts from an empty record so that nothing of the shipped objective remains. For these
        // kinds the three limits are amounts of ports or ships, not turns; only TurnLimit is a
        // turn, and 4 in turn 4 gives LAST TURN.
        GObjectives[1] = TObjectiveRec{};
        GObjectives[1].Kind = c.kind;
        GObjectives[1].MajorLimit = 5;
        GObjectives[1].VictoryLimit = 3;
        GObjectives[1].MinorLimit = 1;
        GObjectives[1].TurnLimit = 4;
        GVREME = 4;
        Message(1, [&] {
            ExpectLines({"TURN 4", "Time left: LAST TURN", std::string("Major victory: 5") + c.what,
                         std::string("Victory: 3") + c.what, std::string("Minor victory: 1") + c.what});
        });
    }
    // Kinds 0 and 6: the title and SAVE GAME only.
    GObjectives[1].Kind = okDestroyTransporters;
    // The limits 5, 3 and 1 are still set from the loop above, so the empty lines come from the
    // kind and not from missing numbers.
    Message(1, [] {
        ExpectLines({"TURN 4", "", "", "", ""});
        EXPECT_TRUE(F70_PORUKA->BTsave.Visible());
    });
    // After the mission has ended: nothing at all.
    GMissionOver = 1;
    Message(1, [] {
        ExpectLines({"", "", "", "", ""});
        EXPECT_FALSE(F70_PORUKA->BTsave.Visible());
    });
    EXPECT_TRUE(plat::App().errorLog.empty());
}

TEST_F(MessageTest, InformationAndWarningTexts) {
    StartProgram();
    GPlayerNation = naJapan;
    // Codes 99 and 200 pin the sparse cases: 99 has only its title and 200 has no text at all, yet
    // both still show the default picture and the player's flag.
    const struct {
        std::uint16_t code;
        Lines lines;
        bool red;
        const char* picture;
    } cases[] = {
        {51, {"INFORMATION", "Air Force deployment is complete.", "Continue the mission", "", ""}, true, "AVIO.JPG"},
        {52, {"INFORMATION", "Deploy Air Force units:", "1. Left click to select plane", "2. Left click to deploy on map", ""},
         true, "AVIO.JPG"},
        {54, {"INFORMATION", "Air unit must be placed on", "clear land in radius of 3 squares", "around friendly controlled port", ""},
         true, "AVIO.JPG"},
        {57, {"INFORMATION", "", "OUT OF RESOURCES", "", ""}, false, "PORUKA.JPG"},
        {99, {"INFORMATION", "", "", "", ""}, false, "PORUKA.JPG"},
        {251, {"WARNING", "Factories under heavy attack", "You cant purchase any ship/plane in this mission.", "", ""}, false,
         "PORUKA.JPG"},
        {252, {"WARNING", "Storm ocean", "You cant have subs in this mission.", "", ""}, false, "PORUKA.JPG"},
        {253, {"WARNING", "Bad airfields on islands.", "You cant have planes in this mission.", "", ""}, false, "PORUKA.JPG"},
        {254, {"WARNING", "Bad weather.", "You cant have planes or carriers", "in this mission", ""}, false, "PORUKA.JPG"},
        {255, {"WARNING", "You dont control any port", "to deploy planes around", "", ""}, false, "PORUKA.JPG"},
        {200, {"", "", "", "", ""}, false, "PORUKA.JPG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Message(c.code, [&] {
            ExpectLines(c.lines);
            EXPECT_EQ(F70_PORUKA->LB1.GetFont().color, c.red ? plat::clRed : plat::clNavy);
            EXPECT_EQ(F70_PORUKA->LB3.GetFont().color, c.red ? plat::clRed : plat::clNavy);
            // The last line stays navy even for the codes whose title and middle line are red.
            EXPECT_EQ(F70_PORUKA->lb5.GetFont().color, plat::clNavy);
            EXPECT_FALSE(F70_PORUKA->BTsave.Visible());
            EXPECT_TRUE(PictureShows(c.picture, 250, 180));
            EXPECT_TRUE(FlagShows(naJapan - 1));
            // Every line fits its box: the long warnings are set smaller.
            for (const plat::Label* l : {&F70_PORUKA->LB2, &F70_PORUKA->LB3, &F70_PORUKA->LB4})
                EXPECT_LE(plat::TextWidth(l->GetFont(), l->Caption()), l->Width()) << l->Caption();
        });
    }
}

// The next mission's name comes from its own variable, whatever the caption says.
TEST_F(MessageTest, NextMissionNameComesFromItsVariable) {
    StartProgram();
    GNextMissionName = "Operation with a rather long name past forty characters";
    // A different text in the window's caption makes the test fail if the name is ever taken from
    // there.
    F70_PORUKA->SetCaption("Not the mission");
    Message(55, [] { ExpectLines({"INFORMATION", "", "YOUR NEXT MISSION:", "", "Operation with a rather long name past f"}); });
    // The 55 characters are cut to 40. The label keeps its text after the window has closed, so it
    // can still be read here.
    EXPECT_EQ(F70_PORUKA->lb5.Caption().size(), 40u);
}

TEST_F(MessageTest, PortMessagesShowTheSidesFlagAndPicture) {
    StartProgram();
    const std::uint8_t rec = FindRecord(gmMission, {okConquerPorts});
    ASSERT_TRUE(StartChosenBattle(rec, gmMission));
    // Both messages below name port 1, so the battle must have at least one port.
    ASSERT_GE(PortCount(), 1);
    GVREME = 6;
    Message(101, [] {
        ExpectLines({"6. TURN", "You have liberated", GetPortLabel(1), "", ""});
        EXPECT_EQ(F70_PORUKA->LB1.GetFont().color, plat::clBlack);
        EXPECT_EQ(F70_PORUKA->LB2.GetFont().color, plat::clNavy);
        EXPECT_EQ(F70_PORUKA->LB3.GetFont().Size(), 13);
        EXPECT_TRUE(PictureShows("LUKAPC.JPG", 250, 180));
        EXPECT_TRUE(FlagShows(GPlayerNation - 1));
    });
    Message(131, [] {
        ExpectLines({"6. TURN", "Enemy has conquered", GetPortLabel(1), "", ""});
        EXPECT_EQ(F70_PORUKA->LB2.GetFont().color, plat::clRed);
        EXPECT_TRUE(PictureShows("LUKA.JPG", 250, 180));
        EXPECT_TRUE(FlagShows(GComputerNation - 1));
    });
}

TEST_F(ScreensTest, AboutMessageFromTheMenu) {
    StartProgram();
    // No navy is chosen yet. Nation minus one would be -1 here, which is no flag, hence the check
    // below for the first navy's flag.
    ASSERT_EQ(GPlayerNation, 0);
    Script({[] { Click(F2_MENI->SBtABOUT); },
            [] {
                ASSERT_TRUE(F70_PORUKA->Visible());
                EXPECT_EQ(GMessageCode, 53);
                EXPECT_EQ(F70_PORUKA->LB1.Caption(), "Varnholt:TALLORN Ver 2.20.0.5");
                EXPECT_EQ(F70_PORUKA->LB2.Caption(), "Tallorn Homepage");
                EXPECT_EQ(F70_PORUKA->LB3.Caption(), "Check for new updates and missions");
                EXPECT_TRUE(F70_PORUKA->LB2.GetFont().underline);
                EXPECT_EQ(F70_PORUKA->LB2.GetFont().color, plat::clRed);
                EXPECT_EQ(F70_PORUKA->LB2.cursor, plat::Cursor::HandPoint);
                // Painted with the first navy's flag, and no navy chosen for it.
                EXPECT_TRUE(FlagShows(naUSA - 1));
                EXPECT_EQ(GPlayerNation, 0);
                Click(F70_PORUKA->LB2);
            },
            [this] {
                // The link line opens the page and leaves the message open.
                EXPECT_TRUE(F70_PORUKA->Visible());
                // Must be an ASSERT, since the next line indexes the first entry.
                ASSERT_EQ(spawned.size(), 1u);
                EXPECT_EQ(spawned[0][0], "xdg-open");
                Click(F70_PORUKA->LB4);
            },
            [] {
                EXPECT_FALSE(F70_PORUKA->Visible());
                EXPECT_EQ(plat::App().ActiveForm(), F2_MENI);
            }});
    // Three controls are pressed in this test, ABOUT, the link line and LB4, but only one click
    // may be counted.
    EXPECT_EQ(Clicks(), 1) << "closing the message plays no click";
    EXPECT_EQ(GPlayerNation, 0);
}

TEST_F(MessageTest, EveryPartOfTheWindowClosesIt) {
    StartProgram();
    // No battle is started, so the state is set by hand. The mission must not be over, or SAVE
    // GAME would be hidden and could not be clicked in the last pass.
    GMissionOver = 0;
    GVREME = 2;
    GObjectives[1] = TObjectiveRec{};
    // Answers the file dialog as cancelled, so the SAVE GAME pass needs no real dialog.
    plat::FileDialog::hook = [](plat::FileDialog&) { return false; };
    // The element type is spelled out because the list mixes pointers to different control
    // classes.
    for (plat::Control* c : std::vector<plat::Control*>{F70_PORUKA, &F70_PORUKA->LB1, &F70_PORUKA->LB3, &F70_PORUKA->lb5,
                                                        &F70_PORUKA->IMzastava, &F70_PORUKA->BTsave}) {
        GMessageCode = 1;
        Script({[] { ModalWindows().ShowMessageWindowModal(); },
                [c] {
                    if (c == F70_PORUKA) plat::App().PostClick(F70_PORUKA->Left() + 200, F70_PORUKA->Top() + 180);
                    else Click(*c);
                },
                [] { EXPECT_FALSE(F70_PORUKA->Visible()); }});
    }
    plat::FileDialog::hook = nullptr;
    // The SAVE GAME pass lowers the turn while its dialog is open; a cancelled save must put it
    // back.
    EXPECT_EQ(GVREME, 2);
    // The rules close it when it is open, and closing a hidden one is harmless.
    ModalWindows().CloseMessageWindow();
    EXPECT_FALSE(F70_PORUKA->Visible());
}

// SAVE GAME stores the turn one lower and the running game keeps its turn;
// saved or cancelled, the message closes.
TEST_F(MessageTest, SaveGameStoresTheTurnOneLower) {
    StartProgram();
    const std::uint8_t rec = FindRecord(gmMission, {okEliminateType});
    ASSERT_TRUE(StartChosenBattle(rec, gmMission));
    OwnGameDir dir("save");
    for (bool save : {true, false}) {
        GVREME = 5;
        // Stays -1 if the dialog never opens, so the check for 4 below fails in that case too.
        int turnInDialog = -1;
        plat::FileDialog::hook = [&](plat::FileDialog& d) {
            // Reads the turn while the dialog is open, when it is already lowered: 5 becomes 4
            // here and is 5 again once the message has closed.
            turnInDialog = GVREME;
            d.fileName = dir.Path("turn5");
            return save;
        };
        GMessageCode = 1;
        Script({[] { ModalWindows().ShowMessageWindowModal(); },
                [] {
                    ASSERT_TRUE(F70_PORUKA->BTsave.Visible());
                    Click(F70_PORUKA->BTsave);
                },
                [] { EXPECT_FALSE(F70_PORUKA->Visible()); }});
        // The hook refers to locals of this pass, so it is removed before they go out of scope.
        plat::FileDialog::hook = nullptr;
        EXPECT_EQ(turnInDialog, 4);
        EXPECT_EQ(GVREME, 5);
        EXPECT_FALSE(F70_PORUKA->BTsave.Visible());
    }
    // The dialog returned the name without an extension; the saved file carries .sav. It comes
    // from the first pass, as the second one cancels.
    EXPECT_TRUE(std::filesystem::exists(dir.Path("turn5.sav")));
    EXPECT_TRUE(plat::App().errorLog.empty());
}
