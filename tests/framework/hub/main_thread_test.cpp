// The dispatcher: calls queued from any thread run on the main thread, in queueing order,
// parameter calls first, and a failing call does not stop the queue.
#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/world.h"
#include "framework/hub/main_thread.h"
#include "tests/framework/hub/hub_test_support.h"

namespace hubtest {
namespace {

using framework::MainThread;

class MainThreadTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        engine::GameObject::Create("Dispatcher")->AddComponent<MainThread>();
        Frames(1);  // the dispatcher starts (its start empties both queues)
    }
};

TEST_F(MainThreadTest, ThreeProducersRunInQueueOrderOnTheMainThread) {
    const std::thread::id mainId = std::this_thread::get_id();
    std::mutex orderLock;
    std::vector<std::string> queued;  // the order in which calls entered the queue
    std::vector<std::string> ran;     // main thread only
    std::atomic<bool> offMain{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < 3; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < 50; ++i) {
                std::string tag = std::to_string(p) + ":" + std::to_string(i);
                // Holding orderLock across Call makes `queued` the true queue order.
                std::lock_guard<std::mutex> lock(orderLock);
                queued.push_back(tag);
                MainThread::Call(framework::Func([&, tag] {
                    if (std::this_thread::get_id() != mainId) offMain = true;
                    ran.push_back(tag);
                }));
            }
        });
    }
    for (auto& t : producers) t.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs inside Call";
    ASSERT_TRUE(PumpUntil([&] { return ran.size() == queued.size(); }, 120));
    EXPECT_FALSE(offMain);
    EXPECT_EQ(ran, queued);
}

TEST_F(MainThreadTest, OrderWithinAPass) {
    std::vector<std::string> ran;
    MainThread::Call(framework::Func([&] {
        ran.push_back("first");
        // Queued while its own queue drains: runs in the same pass, after the first.
        MainThread::Call(framework::Func([&] { ran.push_back("queued by first"); }));
    }));
    MainThread::Call(framework::Function([&](std::any p) { ran.push_back(std::any_cast<std::string>(p)); }),
                     std::string("parameter call"));
    ASSERT_TRUE(PumpUntil([&] { return !ran.empty(); }, 120));
    EXPECT_EQ(ran, (std::vector<std::string>{"parameter call", "first", "queued by first"}));
    EXPECT_EQ(MainThread::Pending(), 0u);
}

TEST_F(MainThreadTest, AFailingCallIsLoggedAndRemoved) {
    std::vector<std::string> ran;
    MainThread::Call(framework::Func([] { throw std::runtime_error("boom"); }));
    MainThread::Call(framework::Func([&] { ran.push_back("after"); }));
    MainThread::Call(framework::Function([](std::any) { throw std::runtime_error("bad parameter"); }), {});
    ASSERT_TRUE(PumpUntil([&] { return !ran.empty(); }, 120));
    Frames(3);
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
    EXPECT_EQ(MainThread::Pending(), 0u);
    EXPECT_TRUE(Logged("boom", true));
    EXPECT_TRUE(Logged("bad parameter", true));
}

TEST_F(MainThreadTest, RunsWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    bool ran = false;
    MainThread::Call(framework::Func([&] { ran = true; }));
    EXPECT_TRUE(PumpUntil([&] { return ran; }, 120));
}

}  // namespace
}  // namespace hubtest
