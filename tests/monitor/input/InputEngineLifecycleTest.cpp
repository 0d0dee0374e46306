// The engine's threads, hook and events come and go with Start and Stop, whatever is called in
// whichever order, and nothing is left behind.
#include "monitor/input/InputEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "InputTestSupport.h"

namespace monitor {
namespace {

// The process's handle count; where the system does not tell it (Wine answers 0), the highest
// of 64 fresh handles, which grows with every handle left open below it (handles are given out
// lowest free slot first there).
std::uintptr_t handleCount() {
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;
    HANDLE probes[64];
    std::uintptr_t highest = 0;
    for (HANDLE& probe : probes) {
        probe = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        highest = std::max(highest, reinterpret_cast<std::uintptr_t>(probe));
    }
    for (HANDLE probe : probes) CloseHandle(probe);
    return highest;
}

// One handle more in handleCount()'s unit: 1 for a count, the slot width for the probe's value.
std::uintptr_t handleStep() {
    DWORD count = 0;
    return GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0 ? 1 : 4;
}

TEST(InputEngineLifecycle, CallsBeforeStartAndAfterStopAreHarmless) {
    const auto profile = test::factoryProfile();
    InputEngine engine;
    engine.SetProfile(profile);
    engine.SetPaused(true);
    engine.ReleaseAll();
    engine.Stop();
    ASSERT_TRUE(engine.Start(nullptr));
    EXPECT_TRUE(engine.Start(nullptr)) << "a second start keeps the running engine";
    engine.Stop();
    engine.Stop();
    engine.SetProfile(profile);
    engine.ReleaseAll();
}

TEST(InputEngineLifecycle, OnlyOneEngineHooksAProcess) {
    InputEngine first, second;
    ASSERT_TRUE(first.Start(nullptr));
    EXPECT_FALSE(second.Start(nullptr));
    first.Stop();
    EXPECT_TRUE(second.Start(nullptr));
    second.Stop();
}

TEST(InputEngineLifecycle, RepeatedStartsLeaveNoHandleBehind) {
    auto profile = test::factoryProfile();
    test::setMacro(profile.buttons[4], 2, 1, 0x04, 20, 20);
    {
        InputEngine warmUp;  // the first start loads what the process keeps afterwards
        ASSERT_TRUE(warmUp.Start(nullptr));
        warmUp.SetProfile(profile);
    }
    const std::uintptr_t before = handleCount();
    ASSERT_GT(before, 0u) << "the handle count is readable";
    for (int i = 0; i < 20; ++i) {
        auto engine = std::make_unique<InputEngine>();
        engine->SetProfile(profile);
        ASSERT_TRUE(engine->Start(nullptr));
        engine->SetPaused(i % 2 == 0);
        engine->SetProfile(test::factoryProfile());
    }
    // A handle left behind by every start would add 20; the platform may open one or two of its
    // own on the way (Wine does, now and then), which is no leak of ours.
    const std::uintptr_t grown = (handleCount() - before) / handleStep();
    EXPECT_LT(grown, 5u) << "handles grew by " << grown << " over 20 starts";
}

}  // namespace
}  // namespace monitor
