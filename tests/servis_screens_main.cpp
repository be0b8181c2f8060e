// The score submission and the diagnostics window in a real SDL window under
// Xvfb: the form with typed fields, then the diagnostics lists of a battle set
// up from the shipped data. Saves one screenshot of each.
#include <cstdio>
#include <string>

#include "data/game_state.h"
#include "data/scenario.h"
#include "data/sprites.h"
#include "data/unit_types.h"
#include "platform/app.h"
#include "platform/shell.h"
#include "rules/battle_start.h"
#include "screens/diagnostics.h"
#include "screens/submission.h"

using namespace plat;

int main(int argc, char** argv) {
    const std::string submissionPng = argc > 1 ? argv[1] : "submission.png";
    const std::string diagnosticsPng = argc > 2 ? argv[2] : "diagnostics.png";
    Application& app = App();
    app.title = "Tallorn";
    if (!app.StartSdl("Tallorn")) {
        std::fprintf(stderr, "no SDL display\n");
        return 1;
    }
    // Nothing is really mailed from here.
    int mails = 0;
    SetSpawnHook([&](const std::vector<std::string>&) {
        ++mails;
        return true;
    });
    GGameDir = TALLORN_GAME_DIR;
    InitUnitTypes();
    ResetBattleState();

    TFSUBMIT submit;
    app.PostText("Nemo");
    const Point mail = submit.edMAIL.ScreenOrigin();
    app.PostClick(mail.x + 20, mail.y + 10);
    app.PostText("nemo@sea.example");
    const Point c1 = submit.ED1.ScreenOrigin();
    app.PostClick(c1.x + 20, c1.y + 10);
    app.PostText("A fine mission, the convoy got through.");
    const Point cb = submit.CB2.ScreenOrigin();
    app.PostClick(cb.x + 6, cb.y + submit.CB2.Height() / 2);
    const Point send = submit.btSEND.ScreenOrigin();
    app.PostClick(send.x + 20, send.y + 20);
    app.PostCall([&] {
        app.ProcessMessages();
        app.SaveScreenshot(submissionPng);
        submit.btBACK.Click();
    });
    submit.ShowModal();

    // A mission set up from the data folder, as the battle window's INFO would see it.
    LoadGameBitmaps();
    if (!StartChosenBattle(1, gmMission)) {
        std::fprintf(stderr, "the first mission could not be set up\n");
        return 1;
    }
    TFservis servis;
    ShowDiagnosticsWindow();
    app.PostCall([&] {
        app.ProcessMessages();
        app.SaveScreenshot(diagnosticsPng);
        app.Terminate();
    });
    app.Run();
    servis.Hide();
    app.StopSdl();
    std::printf("diagnostics: %d, %d, %d and %d lines; %d mail started\n", servis.LB.Count(), servis.LB2.Count(),
                servis.LB3.Count(), servis.LB4.Count(), mails);
    return mails == 1 && servis.LB3.Count() > 81 ? 0 : 2;
}
