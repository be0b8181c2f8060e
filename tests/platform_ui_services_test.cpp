// Message boxes, file dialogs, sound, shell, mail and screen capabilities.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dialogs.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "platform_ui_fixture.h"

using namespace plat;
namespace fs = std::filesystem;

TEST_F(UiTest, MessageBoxesAnswerWithTheButtonPressed) {
    // With no hook set, a real box opens and takes the posted keys; while the fixture's hook is in
    // place, it answers instead.
    App().messageBoxHook = nullptr;
    struct Case {
        MsgButtons buttons;
        KeyCode key;
        ModalResult expected;
    };
    const std::vector<Case> cases = {
        {MsgButtons::Ok, key::Return, mrOk},       {MsgButtons::Ok, key::Escape, mrOk},
        {MsgButtons::YesNo, key::Return, mrYes},   {MsgButtons::YesNo, key::Escape, mrNo},
        {MsgButtons::YesNo, key::Tab, mrNo},       {MsgButtons::OkCancel, key::Escape, mrCancel},
    };
    for (const auto& c : cases) {
        // The key is queued first because MessageBox does not return until a button is pressed;
        // posted afterwards, it would never be reached.
        App().PostKey(c.key);
        // After Tab the focus is on No, and Enter presses it.
        if (c.key == key::Tab) App().PostKey(key::Return);
        EXPECT_EQ(App().MessageBox("Quit?", "", c.buttons, MsgIcon::Exclamation), c.expected)
            << static_cast<int>(c.buttons) << " " << c.key;
    }
    // The boxes above were given an empty caption, so the logged one is the default that stands in
    // for it.
    EXPECT_EQ(App().messageLog.back().caption, "Tallorn");
    EXPECT_FALSE(App().Terminated());
}

TEST_F(UiTest, MessageBoxButtonsRespondToTheMouse) {
    App().messageBoxHook = nullptr;
    // Click the second button of a Yes/No box once it is up.
    App().PostCall([] {
        // This runs inside the box's own event loop, while MessageDlg below is still waiting, so
        // the active form is the box itself.
        Form* box = App().ActiveForm();
        ASSERT_NE(box, nullptr);
        std::vector<Button*> buttons;
        for (Control* c : box->Children())
            if (auto* b = dynamic_cast<Button*>(c)) buttons.push_back(b);
        ASSERT_EQ(buttons.size(), 2u);
        // Buttons are gathered in child order, Yes then No, so index 1 is the one that must answer
        // mrNo.
        const Point p = Centre(*buttons[1]);
        App().PostClick(p.x, p.y);
    });
    EXPECT_EQ(MessageDlg("Exit to Windows?", MsgIcon::Question, MsgButtons::YesNo, "Confirm"), mrNo);
    EXPECT_EQ(App().messageLog.back().caption, "Confirm");
}

class FileDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder,
        // which TearDown deletes whole.
        dir = fs::temp_directory_path() / ("tallorn_dlg_" + std::to_string(getpid()));
        fs::create_directories(dir / "SAVE");
        std::ofstream(dir / "SAVE" / "game1.sav") << "x";
        // Remembered so that TearDown can show that no dialog moved the process to another folder
        // while browsing.
        cwd = fs::current_path();
    }
    void TearDown() override {
        EXPECT_EQ(fs::current_path(), cwd);  // never changed
        fs::remove_all(dir);
        UiTest::TearDown();
    }
    fs::path dir, cwd;
};

TEST_F(FileDialogTest, OpenDialogListsTheFolderAndInsistsOnAnExistingFile) {
    OpenDialog d;
    d.title = "Varnholt  load game";
    // The backslash is deliberate: the path mixes both separators, and the dialog must still find
    // SAVE as a folder below dir.
    d.initialDir = (dir.string() + "\\SAVE");
    d.fileMustExist = true;
    App().PostCall([] {
        Form* f = App().ActiveForm();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Caption(), "Varnholt  load game");
    });
    // All input for both attempts is queued before Execute, which handles it in this order:
    // refused name, box, erasing, accepted name.
    App().PostText("nothere.sav");
    App().PostKey(key::Return);  // refused: "File not found" box (answered OK by the fixture)
    // One Back for each of the 11 characters of "nothere.sav", which stays in the field after the
    // refusal. A different name needs a different count.
    for (int i = 0; i < 11; ++i) App().PostKey(key::Back);
    App().PostText("GAME1.SAV");  // names match without regard to case
    App().PostKey(key::Return);
    ASSERT_TRUE(d.Execute());
    // The result carries the name as spelt on disk, not the capitals that were typed.
    EXPECT_EQ(fs::path(d.fileName), dir / "SAVE" / "game1.sav");
    // Exactly one box: the first name was refused, and the second went through without a question.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("File not found"), std::string::npos);
}

TEST_F(FileDialogTest, SaveDialogProposesTheDefaultNameAndCancelReturnsFalse) {
    SaveDialog d;
    d.initialDir = (dir / "SAVE").string();
    // The name has a space and no extension. Accepting it unedited must return it as it stands,
    // with only the folder put in front.
    d.fileName = "Cm_US_Convoy T3";
    App().PostKey(key::Return);
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(fs::path(d.fileName), dir / "SAVE" / "Cm_US_Convoy T3");
    SaveDialog again;
    again.initialDir = d.initialDir;
    App().PostKey(key::Escape);
    EXPECT_FALSE(again.Execute());
}

TEST_F(UiTest, SoundsAreRecordedAndSilentWithoutADevice) {
    // The list of played sounds outlives a single test, so it is emptied before the exact
    // comparison below.
    ClearPlayedSounds();
    EXPECT_FALSE(PlaySoundFile("/no/such/EFF/klik.wav"));
    PlaySoundFile("/data/EFF/boom.wav");
    EXPECT_EQ(PlayedSounds(), (std::vector<std::string>{"/no/such/EFF/klik.wav", "/data/EFF/boom.wav"}));
    StopSound();
}

TEST_F(UiTest, ShellAndMailHandArgumentVectorsToTheDesktop) {
    std::vector<std::vector<std::string>> spawned;
    bool result = true;
    // The hook takes the place of starting a process. It refers to the locals above, so it must be
    // removed before they go out of scope.
    SetSpawnHook([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return result;
    });
    EXPECT_TRUE(ShellOpen("/game dir/help/help.htm"));
    EXPECT_TRUE(RunProgram("/game/BIN/AUT/tallorn.bat", {" /w", "800", " /h", "600"}));
    // Shell characters, quotes and line breaks are put in on purpose: each text must arrive as one
    // unchanged argument, with no shell to split it.
    MailMessage m{"scores@example.org", "Scores; rm -rf ~", "Line 1\r\n\"quoted\"", {"/g/BAZE/SK1.OBJ", "/g/BAZE/SK2.OBJ"}};
    // From here the hook reports failure, which SendMail must pass on. ShellOpen with an empty
    // path must fail before reaching the hook, hence three recorded calls and not four.
    result = false;
    EXPECT_FALSE(SendMail(m));
    EXPECT_FALSE(ShellOpen(""));
    // Removed before the ASSERT below, which leaves the test at once when it fails and would
    // otherwise leave a hook pointing at dead locals.
    SetSpawnHook(nullptr);
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", "/game dir/help/help.htm"}));
    EXPECT_EQ(spawned[1], (std::vector<std::string>{"/game/BIN/AUT/tallorn.bat", " /w", "800", " /h", "600"}));
    EXPECT_EQ(spawned[2], (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Scores; rm -rf ~", "--body",
                                                    "Line 1\r\n\"quoted\"", "--attach", "/g/BAZE/SK1.OBJ", "--attach",
                                                    "/g/BAZE/SK2.OBJ", "scores@example.org"}));
}

TEST_F(UiTest, SpawningReportsWhetherTheProgramCouldBeStarted) {
    // A bare name without a slash has to be found through the search path.
    EXPECT_TRUE(RunProgram("true", {}));
    EXPECT_FALSE(RunProgram("/nonexistent/tallorn-no-such-program", {"x"}));
}

TEST_F(UiTest, MailTextsAreHandedOnAsUtf8) {
    MailMessage m{"a@b.c", "Sch\xF6n", "", {}};
    const auto argv = MailCommand(m);
    // Index 3 is the subject, after xdg-email, --utf8 and --subject. The single Latin-1 byte F6
    // becomes the two bytes C3 B6.
    EXPECT_EQ(argv[3], "Sch\xC3\xB6n");
    // The euro sign has no Latin-1 code, so its three bytes become one question mark, not three.
    EXPECT_EQ(Utf8ToLatin1("Sch\xC3\xB6n \xE2\x82\xAC"), "Sch\xF6n ?");
}

TEST_F(UiTest, ScreenCapabilitiesDefaultToTheGameScreenAndCanBeSet) {
    EXPECT_EQ(GetScreenCaps().width, 800);
    EXPECT_EQ(GetScreenCaps().height, 600);
    EXPECT_EQ(GetScreenCaps().bitsPerPixel, 32);
    EXPECT_EQ(GetScreenCaps().pixelsPerInch, 96);
    SetScreenCaps({1024, 768, 16, 120});
    EXPECT_EQ(GetScreenCaps().width, 1024);
    EXPECT_EQ(GetScreenCaps().pixelsPerInch, 120);
    // The capabilities are global; without the reset, later tests would see 1024 by 768.
    ResetScreenCaps();
    EXPECT_EQ(GetScreenCaps().width, 800);
}

TEST(ScreenScaling, WholeMultiplesAreCopiedPixelForPixelOthersSmoothed) {
    // The smaller of w/800 and h/600 decides, and must be a whole number of at least 1. 1600x1300
    // gives 2 and 2.17, so 2 is exact; 1600x1199 gives 2 and 1.998, so it is smoothed.
    struct Case {
        int w, h;
        bool exact;
    } cases[] = {
        {800, 600, true},    {1600, 1200, true},  {2400, 1800, true},
        {1600, 1300, true},  // letterboxed above and below: still twice the width
        {1700, 1200, true},  // pillarboxed: twice the height
        {1200, 900, false},  {1024, 768, false},  {799, 600, false},
        {1600, 1199, false}, {640, 480, false},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::ScalesPixelForPixel(c.w, c.h), c.exact) << c.w << "x" << c.h;
}
