// The score submission window driven by clicks and typing: the mail it hands
// to the desktop's mail client, the ticked tables, a client that cannot be
// started, CLEAR and BACK, and the way in from the hall of fame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game_state.h"
#include "game_dir_fixture.h"
#include "platform/shell.h"
#include "platform_ui_fixture.h"
#include "screens/program.h"
#include "screens/score_tables.h"
#include "screens/submission.h"

namespace {

using Argv = std::vector<std::string>;

class SubmissionTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        savedDir_ = GGameDir;
        GGameDir = TALLORN_GAME_DIR;
        plat::SetSpawnHook([this](const Argv& argv) {
            spawned.push_back(argv);
            return clientStarts;
        });
    }
    void TearDown() override {
        plat::SetSpawnHook(nullptr);
        form.Hide();
        GGameDir = savedDir_;
        UiTest::TearDown();
    }
    // Posts typing into a field: a click on it, then the text.
    static void TypeInto(const plat::Edit& e, const std::string& text) {
        ClickOn(e);
        plat::App().PostText(text);
    }
    // Runs the window modally over what has been posted, BACK last.
    void RunForm() {
        ClickOn(form.btBACK);
        form.ShowModal();
    }
    // The argument vector the mail client gets for a body and the tables of kinds.
    static Argv MailArgv(const std::string& body, const std::vector<int>& kinds) {
        Argv a{"xdg-email", "--utf8", "--subject", "Tallorn Score Submission", "--body", body};
        for (int k : kinds) a.insert(a.end(), {"--attach", ScoreTablePath(static_cast<std::uint8_t>(k))});
        a.push_back(kScoreSubmissionAddress);
        return a;
    }

    TFSUBMIT form;
    std::vector<Argv> spawned;
    bool clientStarts = true;

private:
    std::string savedDir_;
};

TEST_F(SubmissionTest, SendHandsTheTypedFieldsToTheMailClientAsOneArgumentEach) {
    // The name field has the focus when the window opens.
    plat::App().PostText("Kapitan \"Nemo\"");
    TypeInto(form.edMAIL, "nemo@sea.example; rm -rf ~");
    TypeInto(form.ED1, "$(reboot) `id`");
    TypeInto(form.ED2, "--attach /etc/passwd");
    TypeInto(form.ED3, "Sch\xF6n");
    ClickOn(form.btSEND);
    RunForm();

    ASSERT_EQ(spawned.size(), 1u);
    // The body is Latin-1 in the form and goes out as UTF-8.
    EXPECT_EQ(spawned[0], MailArgv("NICK NAME:Kapitan \"Nemo\" EMAIL:nemo@sea.example; rm -rf ~ Score included:"
                                   "MISSION DEATH-M CAMPAIGN  c1:$(reboot) `id` c2:--attach /etc/passwd c3:Sch\xC3\xB6n",
                                   {1, 2, 3}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(form.Visible());
}

TEST_F(SubmissionTest, OnlyTheTickedTablesGoWithTheMail) {
    struct Case {
        bool mission, deathMatch, campaign;
        const char* included;
        std::vector<int> kinds;  // SK1 death match, SK2 mission, SK3 campaign
    };
    const Case cases[] = {
        {true, true, true, "MISSION DEATH-M CAMPAIGN ", {1, 2, 3}},
        {false, false, false, "", {}},
        {true, false, false, "MISSION ", {2}},
        {false, true, true, "DEATH-M CAMPAIGN ", {1, 3}},
        {false, false, true, "CAMPAIGN ", {3}},
    };
    for (const Case& c : cases) {
        spawned.clear();
        form.ClearSubmitForm();
        // Every box starts ticked: a click unticks it.
        if (!c.mission) ClickOn(form.CB1);
        if (!c.deathMatch) ClickOn(form.CB2);
        if (!c.campaign) ClickOn(form.CB3);
        ClickOn(form.btSEND);
        RunForm();
        ASSERT_EQ(spawned.size(), 1u) << c.included;
        // Empty fields leave the labels side by side.
        EXPECT_EQ(spawned[0], MailArgv(std::string("NICK NAME: EMAIL: Score included:") + c.included + " c1: c2: c3:",
                                       c.kinds))
            << c.included;
    }
}

TEST_F(SubmissionTest, AMailClientThatCannotBeStartedIsReported) {
    clientStarts = false;
    plat::App().PostText("Nemo");
    ClickOn(form.btSEND);
    // The window stays open after the message; BACK still closes it.
    RunForm();
    ASSERT_EQ(spawned.size(), 1u);
    ASSERT_EQ(plat::App().messageLog.size(), 1u);
    const plat::MessageBoxInfo& box = plat::App().messageLog[0];
    EXPECT_EQ(box.text, "Error while trying to send email");
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.icon, plat::MsgIcon::Stop);
    EXPECT_FALSE(form.Visible());
    // What the player typed is still there for another try.
    EXPECT_EQ(form.edNAME.Text(), "Nemo");
}

TEST_F(SubmissionTest, AttachmentsAreCountedUpToTheFirstMissingOrEmptyOne) {
    EXPECT_TRUE(SendMailViaMapi({{"attachment0", "/g/a"}, {"to", "x@y.example"}, {"attachment1", "/g/b"},
                                 {"attachment2", ""}, {"attachment3", "/g/d"}}));
    EXPECT_TRUE(SendMailViaMapi({{"to", "x@y.example"}, {"attachment1", "/g/b"}, {"subject", "S"}}));
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0], (Argv{"xdg-email", "--utf8", "--attach", "/g/a", "--attach", "/g/b", "x@y.example"}));
    EXPECT_EQ(spawned[1], (Argv{"xdg-email", "--utf8", "--subject", "S", "x@y.example"}));
    // No recipient: nothing to start, and the player is told.
    EXPECT_FALSE(SendMailViaMapi({{"subject", "S"}}));
    EXPECT_EQ(spawned.size(), 2u);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Error while trying to send email"}));
}

TEST_F(SubmissionTest, ClearEmptiesTheFieldsAndTicksEveryBox) {
    plat::App().PostText("Nemo");
    TypeInto(form.edMAIL, "nemo@sea.example");
    TypeInto(form.ED1, "one");
    TypeInto(form.ED2, "two");
    TypeInto(form.ED3, "three");
    ClickOn(form.CB1);
    ClickOn(form.CB2);
    ClickOn(form.CB3);
    plat::App().PostCall([this] {
        EXPECT_EQ(form.ED3.Text(), "three");
        EXPECT_FALSE(form.CB1.Checked() || form.CB2.Checked() || form.CB3.Checked());
    });
    ClickOn(form.btCANCEL);
    RunForm();
    for (const plat::Edit* e : {&form.edNAME, &form.edMAIL, &form.ED1, &form.ED2, &form.ED3}) EXPECT_EQ(e->Text(), "");
    EXPECT_TRUE(form.CB1.Checked() && form.CB2.Checked() && form.CB3.Checked());
    EXPECT_TRUE(spawned.empty());
}

TEST_F(SubmissionTest, BackClosesAndTheNameFieldHasTheFocusAtEveryOpening) {
    ClickOn(form.ED2);
    RunForm();
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.GetModalResult(), plat::mrCancel);
    plat::App().PostText("X");
    RunForm();
    EXPECT_EQ(form.edNAME.Text(), "X");
    EXPECT_EQ(form.ED2.Text(), "");
}

TEST_F(SubmissionTest, AMissingBackgroundIsReportedOnceAndTheFormStillWorks) {
    TempGameDir empty;
    ClickOn(form.btSEND);
    // Painting again (another window covering it, say) brings no second box.
    plat::App().PostCall([this] { form.Invalidate(); });
    RunForm();
    // The box of the first paint comes after it, here once SEND has closed the form.
    plat::App().ProcessMessages();
    EXPECT_EQ(plat::App().errorLog.size(), 1u);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_FALSE(form.Visible());
}

TEST_F(UiTest, TheHallOfFamesSubmitButtonOpensTheSubmissionModally) {
    const std::string savedDir = GGameDir;
    GGameDir = TALLORN_GAME_DIR;
    CreateGameWindows();
    ASSERT_NE(F88_SKOR, nullptr);
    ASSERT_NE(FSUBMIT, nullptr);
    F88_SKOR->Show();
    plat::App().ProcessMessages();
    bool seenModal = false;
    ClickOn(F88_SKOR->btSUBMIT);
    plat::App().PostCall([&] {
        seenModal = FSUBMIT->Visible() && FSUBMIT->IsModal() && plat::App().ActiveForm() == FSUBMIT;
        ClickOn(FSUBMIT->btBACK);
    });
    RunPosted();
    EXPECT_TRUE(seenModal);
    EXPECT_FALSE(FSUBMIT->Visible());
    EXPECT_EQ(plat::App().ActiveForm(), F88_SKOR);
    F88_SKOR->Hide();
    DestroyGameWindows();
    EXPECT_EQ(FSUBMIT, nullptr);
    GGameDir = savedDir;
}

}  // namespace
