#include "screens/program.h"

#include <memory>
#include <vector>

#include "platform/form.h"
#include "rules/modal_windows.h"
#include "screens/briefing.h"
#include "screens/diagnostics.h"
#include "screens/end_of_mission.h"
#include "screens/mission_links.h"
#include "screens/mission_picture.h"
#include "screens/score_tables.h"
#include "screens/submission.h"

namespace {
std::vector<std::unique_ptr<plat::Form>>& GameWindows() {
    static std::vector<std::unique_ptr<plat::Form>> windows;
    return windows;
}
}  // namespace

void CreateGameWindows() {
    auto& w = GameWindows();
    w.push_back(std::make_unique<TFservis>());
    w.push_back(std::make_unique<TF08_UVOD>());
    w.push_back(std::make_unique<TF85_KRAJ>());
    w.push_back(std::make_unique<TF88_SKOR>());
    w.push_back(std::make_unique<TFSUBMIT>());
    w.push_back(std::make_unique<TF_JPG>());
    MissionLinks().showScoreSubmissionModal = [] {
        if (FSUBMIT) FSUBMIT->ShowModal();
    };
    SetModalWindows(&ScreenModalWindows());
}

void DestroyGameWindows() {
    auto& w = GameWindows();
    SetModalWindows(nullptr);
    while (!w.empty()) w.pop_back();
}
