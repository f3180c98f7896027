// A seventh train is one more entry in the train catalogue (its price, name and look; the model
// is built from the entry): the showroom steps to it, prices and sells it, and a level drives it
// with the power its entry gives, with nothing else changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/scenario/scenario.h"
#include "content/trains/train_catalog.h"
#include "game/level/train/move_train.h"
#include "game/level/train/train_self_controll.h"
#include "tests/app/scenario_fixture.h"

namespace {

using nlohmann::json;

class SeventhTrain : public app::scenario::test::ScenarioFixture<SeventhTrain> {
public:
    static constexpr const char* kFolder = "railrun-seventh-train";
    static constexpr const char* kHead = "";
    // The pulling power of the driven train's wheels (the train whose controls woke).
    static void RegisterSteps() {
        app::scenario::RegisterSection("wheelPower", [] {
            json powers = json::array();
            if (game::TrainSelfControll* t = game::TrainSelfControll::instance.get())
                for (game::MoveTrain* w : t->gameObject()->GetComponentsInChildren<game::MoveTrain>(true))
                    powers.push_back(w->power);
            return powers;
        });
    }

protected:
    void SetUp() override {
        ScenarioFixture::SetUp();
        AddSeventh(true);
    }
    // The catalogue's six and a seventh made from train 2 (light) or train 3 (heavy), in gold.
    static void AddSeventh(bool light) {
        content::UseBuiltInTrains();
        std::vector<content::TrainSpec> trains = content::Trains();
        content::TrainSpec seventh = trains[light ? 1 : 2];
        seventh.name = "Train7";
        seventh.paint = {0.85f, 0.68f, 0.10f, 1};
        seventh.price = 30000;
        seventh.titleKey = "";
        seventh.title = "GOLDEN EAGLE";
        trains.push_back(seventh);
        content::UseTrainCatalog(trains);  // the start of the run publishes it to the game
    }
    void TearDown() override {
        content::UseBuiltInTrains();
        content::PublishTrainTable();
        ScenarioFixture::TearDown();
    }
    // The whole scenario file: run() adds only the closing brace.
    int runFile(const std::string& head, const std::string& steps, json& report) {
        return run(head + R"(, "steps": )" + steps, report);
    }
};

bool Logged(const json& report, const std::string& text) {
    if (!report.contains("log")) return false;
    return std::any_of(report["log"].begin(), report["log"].end(), [&](const json& line) {
        return line.dump().find(text) != std::string::npos;
    });
}

TEST_F(SeventhTrain, TheShowroomStepsToItAndSellsIt) {
    json r;
    const std::string next = R"({"tap": "Next"}, {"frames": 2})";
    std::string steps = R"([{"frames": 5})";
    for (int i = 0; i < 6; ++i) steps += ", " + next;
    steps += R"(, {"snapshot": "seventh"}, {"tap": "BuyTrain"}, {"frames": 2}, {"tap": "Continue"},
                 {"until": {"scene": "LevelSelection"}, "timeout": 3}])";
    ASSERT_EQ(runFile(R"({"start": "TrainSelection", "store": {"TotalMoney": 40000})", steps, r), 0) << r.dump(2);
    const json& shown = r["snapshots"][0];
    EXPECT_EQ(shown["fields"]["newTrainSelection"]["index"], 7);
    EXPECT_EQ(shown["texts"]["PriceText"], "30000");
    EXPECT_EQ(shown["texts"]["TitleName7"], "GOLDEN EAGLE");
    EXPECT_EQ(r["store"]["TotalMoney"], 10000);
    EXPECT_EQ(r["store"]["TrainStatus7"], 1);
    EXPECT_EQ(r["store"]["SelTrain"], 7);
    EXPECT_EQ(r["scene"], "LevelSelection");
}

TEST_F(SeventhTrain, ALevelDrivesItWithThePowerItsEntrySays) {
    for (const bool light : {true, false}) {
        SCOPED_TRACE(light ? "light" : "heavy");
        AddSeventh(light);
        json r;
        ASSERT_EQ(runFile(R"({"start": "Level1", "store": {"SelTrain": 7, "TrainStatus7": 1})", R"([{"frames": 10}])", r),
                  0)
            << r.dump(2);
        EXPECT_EQ(r["fields"]["EngineController"]["SelTrain"], 7);
        EXPECT_FALSE(Logged(r, "no train 7")) << "the shed holds the seventh train";
        ASSERT_FALSE(r["wheelPower"].empty()) << r.dump(2);
        for (const json& p : r["wheelPower"])
            EXPECT_EQ(p, light ? 40 : 80) << "a light train pulls with half the power, a heavy one with all of it";
    }
}

}  // namespace
