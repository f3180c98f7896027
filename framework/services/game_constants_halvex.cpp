#include "framework/services/game_constants_halvex.h"

#include "engine/platform/application.h"
#include "framework/services/endpoints.h"

namespace framework {

const std::string& GameConstants_Halvex::LocalGameDataPath() {
    // Read each time: the data folder is fixed for a run, and tests point it at a new folder.
    static thread_local std::string path;
    path = engine::Application::persistentDataPath() + "/GameData.dat";
    return path;
}

std::string GameConstants_Halvex::DATE_TIME_URL() { return Endpoints::Time(); }

}  // namespace framework
