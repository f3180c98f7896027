#pragma once
// A fixture for scenarios run in-process through the real runner: each test has a folder of its
// own, writes its scenario file there and reads the runner's report back.
//
// The fixture names what differs:
//   static constexpr const char* kFolder;  // the folder's name, before a unique suffix
//   static constexpr const char* kHead;    // the scenario file up to its "steps" value
//   static void RegisterSteps();           // the runner's steps and preparers, once per executable
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/scenario/scenario.h"

namespace app::scenario::test {

template <class Fixture>
class ScenarioFixture : public ::testing::Test {
protected:
    std::filesystem::path dir;

    static void SetUpTestSuite() {
        static bool once = false;
        if (once) return;
        once = true;
        Fixture::RegisterSteps();
    }

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(Fixture::kFolder) + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs the steps; returns the exit status and fills the report.
    int run(const std::string& steps, nlohmann::json& report) {
        std::filesystem::path file = dir / "scenario.json";
        std::ofstream(file) << Fixture::kHead << steps << "}";
        app::scenario::Options o;
        o.outFile = (dir / "report.json").string();
        int status = app::scenario::RunFile(file.string(), o);
        std::ifstream in(o.outFile);
        report = nlohmann::json::parse(in, nullptr, false);
        return status;
    }
};

}  // namespace app::scenario::test
