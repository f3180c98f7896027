#include "engine/anim/animator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "anim_test_support.h"
#include "engine/core/class_info.h"

namespace {
using namespace engine;

class AnimatorTest : public anim_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        animator = GameObject::Create("Gate")->AddComponent<Animator>();
    }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersHoldWhatWasWrittenAndReadAsZeroWhenNeverWritten) {
    EXPECT_EQ(animator->GetInteger("state"), 0);
    EXPECT_FALSE(animator->GetBool("open"));
    EXPECT_FALSE(animator->IsTriggerSet("close"));
    animator->SetInteger("state", 3);
    animator->SetBool("open", true);
    EXPECT_EQ(animator->GetInteger("state"), 3);
    EXPECT_TRUE(animator->GetBool("open"));
    animator->SetBool("open", false);
    EXPECT_FALSE(animator->GetBool("open"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilConsumedOrReset) {
    animator->SetTrigger("close");
    Run(1);
    EXPECT_TRUE(animator->IsTriggerSet("close"));
    EXPECT_TRUE(animator->ConsumeTrigger("close"));
    EXPECT_FALSE(animator->IsTriggerSet("close"));
    EXPECT_FALSE(animator->ConsumeTrigger("close"));

    animator->SetTrigger("close");
    animator->ResetTrigger("close");
    EXPECT_FALSE(animator->IsTriggerSet("close"));
}

TEST_F(AnimatorTest, HandlersRunOnEveryWriteOfTheirParameter) {
    std::vector<int> states;
    int closes = 0;
    animator->OnParameter("state", [&](Animator& a) { states.push_back(a.GetInteger("state")); });
    animator->OnParameter("close", [&](Animator& a) {
        if (a.ConsumeTrigger("close")) ++closes;
    });
    animator->SetInteger("state", 1);
    animator->SetInteger("state", 1);
    animator->SetInteger("state", 2);
    animator->SetBool("open", true);  // another parameter: no call
    animator->SetTrigger("close");
    animator->ResetTrigger("close");  // resetting does not run the handler
    EXPECT_EQ(states, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(animator->IsTriggerSet("close"));
}

TEST_F(AnimatorTest, UsingANameAsAnotherTypeIsLoggedAndIgnored) {
    int calls = 0;
    animator->OnParameter("speed", [&](Animator&) { ++calls; });
    animator->SetInteger("speed", 4);
    animator->SetBool("speed", true);
    animator->SetTrigger("speed");
    EXPECT_FALSE(animator->GetBool("speed"));
    EXPECT_EQ(animator->GetInteger("speed"), 4);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(AnimatorTest, ContentSeesParametersAndSetsTriggersByName) {
    const ClassInfo& cls = Animator::StaticClass();
    ASSERT_NE(cls.FindOp("SetTrigger"), nullptr);
    EXPECT_TRUE(cls.FindOp("SetTrigger")->call(*animator, Arg{std::string("open")}));
    EXPECT_TRUE(animator->IsTriggerSet("open"));
    animator->SetInteger("state", 2);
    animator->SetBool("lit", true);
    EXPECT_EQ(cls.FindField("parameters")->get(*animator),
              nlohmann::json::parse(R"({"state": 2, "lit": true, "open": {"trigger": true}})"));
    EXPECT_TRUE(cls.FindOp("ResetTrigger")->call(*animator, Arg{std::string("open")}));
    EXPECT_FALSE(animator->IsTriggerSet("open"));
}

}  // namespace
