// The driving level's classes in the scenario report: the controller, its clock, the running
// train and its throttle controls. After the level scene has closed, the copies that the
// classes' static `instance` kept stand in for them (the result screens read the same values).
#include "app/scenario/registry.h"
#include "app/scenario/scenario.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controller/timer.h"
#include "game/level/train/train_self_controll.h"
#include "game/localization/language_handler.h"
#include "game/progression/free_gift_count_down.h"
#include "game/progression/level_complete.h"
#include "game/progression/objective_pop_up.h"

namespace app::scenario {

void RegisterLevelReport();

void RegisterLevelReport() {
    RegisterReportedClass("EngineController", [] { return game::EngineController::instance.get(); });
    RegisterReportedClass("Timer", [] { return game::Timer::instance.get(); });
    RegisterReportedClass("TrainSelfControll", [] { return game::TrainSelfControll::instance.get(); });
    // The throttle's on-screen slider and the running cab's lever, which show the one throttle.
    RegisterReportedClass("AccelSlider");
    RegisterReportedClass("AccelLiver");
    RegisterReportedClass("TurnSlider");  // its thumb shows where the points are set
    RegisterReportedClass("ObjectivePopUp", [] { return game::ObjectivePopUp::instance.get(); });
    RegisterReportedClass("FreeGiftCountDown", [] { return game::FreeGiftCountDown::instance.get(); });
    RegisterReportedClass("LanguageHandler");
    RegisterReportedClass("LevelComplete", [] { return game::LevelComplete::Inst.get(); });
    RegisterReportedClass("LevelFail");
    RegisterReportedClass("newTrainSelection");
    RegisterReportedClass("LevelSelection");
    RegisterReportedClass("levelmanager");
    RegisterReportedClass("RunRecorder");
    RegisterReportedClass("RunReview");
    RegisterReviewReport();
}

}  // namespace app::scenario
