// The driving level's classes in the scenario report. After the level scene has closed, the
// copies that the classes' static `instance` kept stand in for them (the result screens read the
// same values).
#include "app/scenario/scenario.h"
#include "game/level/controller/engine_controller.h"
#include "game/level/controller/timer.h"
#include "game/progression/level_complete.h"
#include "game/progression/objective_pop_up.h"

namespace app::scenario {

void RegisterLevelReport();

void RegisterLevelReport() {
    RegisterReportedClass("EngineController", [] { return game::EngineController::instance.get(); });
    RegisterReportedClass("Timer", [] { return game::Timer::instance.get(); });
    RegisterReportedClass("ObjectivePopUp", [] { return game::ObjectivePopUp::instance.get(); });
    RegisterReportedClass("LevelComplete", [] { return game::LevelComplete::Inst.get(); });
    RegisterReportedClass("LevelFail");
    RegisterReportedClass("newTrainSelection");
    RegisterReportedClass("LevelSelection");
    RegisterReportedClass("levelmanager");
}

}  // namespace app::scenario
