#include "monitor/input/ActionPlayer.h"

#include <gtest/gtest.h>

#include <memory>

#include "InputTestSupport.h"
#include "settings/UsKeyboardLayout.h"

namespace monitor {
namespace {

using test::factoryProfile;
using test::spell;

// Records what the player sends, each batch stamped with the time it was sent.
class RecordingOutput : public InputOutput {
public:
    void send(const std::vector<InputStep>& steps) override {
        for (const InputStep& s : steps) {
            sent.push_back(s);
            times.push_back(now);
        }
    }
    void request(EngineRequest what) override { requests.push_back(what); }
    std::string take() {
        const std::string text = spell(sent);
        sent.clear();
        times.clear();
        return text;
    }
    std::vector<InputStep> sent;
    std::vector<std::uint64_t> times;
    std::vector<EngineRequest> requests;
    std::uint64_t now = 0;
};

class ActionPlayerTest : public ::testing::Test {
protected:
    void use(const thrymax::ProfileRecord& p) { player.setProfile(p, layout); }
    // Runs the player's clock to `until`, waking exactly when a step is due.
    void runUntil(std::uint64_t until) {
        std::uint64_t due = 0;
        while (player.nextDue(due) && due <= until) {
            output.now = due;
            player.advance(due);
        }
        output.now = until;
        player.advance(until);
    }
    void press(int record, std::uint64_t at) {
        runUntil(at);
        player.press(record, at);
    }
    void release(int record, std::uint64_t at) {
        runUntil(at);
        player.release(record, at);
    }

    thrymax::UsKeyboardLayout layout;
    RecordingOutput output;
    ActionPlayer player{output};
    thrymax::ProfileRecord profile = factoryProfile();
};

TEST_F(ActionPlayerTest, KeyCombinationPlaysOnPressAndLeavesNothingDown) {
    profile.buttons[kRecordForward].functionCode = 5;
    profile.buttons[kRecordForward].modifiers = 0x03;
    profile.buttons[kRecordForward].keyCode = 0x0E;
    use(profile);
    press(kRecordForward, 5);
    EXPECT_EQ(output.take(), "kd:11 kd:10 kd:4b ku:4b ku:10 ku:11");
    release(kRecordForward, 9);
    EXPECT_EQ(output.take(), "");
    EXPECT_TRUE(player.idle());
}

TEST_F(ActionPlayerTest, HeldClickFollowsTheButton) {
    profile.buttons[kRecordBack].functionCode = 1;
    use(profile);
    press(kRecordBack, 0);
    EXPECT_EQ(output.take(), "bd:0");
    EXPECT_FALSE(player.idle());
    release(kRecordBack, 300);
    EXPECT_EQ(output.take(), "bu:0");
    EXPECT_TRUE(player.idle());
}

// Play modes: what is sent, and when, for a macro "A down, 20 ms, A up, 30 ms".
TEST_F(ActionPlayerTest, MacroPlayModes) {
    struct Case {
        const char* name;
        std::int32_t mode, passes;
        std::vector<std::pair<bool, std::uint64_t>> presses;  // (down?, time)
        std::uint64_t end;
        std::vector<std::uint64_t> expectedTimes;  // of every step sent
    };
    const Case cases[] = {
        // Count: twice, whatever the button does meanwhile; a new press while it plays is ignored.
        {"count", 0, 2, {{true, 0}, {false, 5}, {true, 60}, {false, 61}}, 500, {0, 20, 50, 70}},
        // Count 0 plays once.
        {"count0", 0, 0, {{true, 0}, {false, 1}}, 500, {0, 20}},
        // While held: released at 60, the pass that started at 50 ends, no other begins.
        {"held", 1, 9, {{true, 0}, {false, 60}}, 500, {0, 20, 50, 70}},
        // A quick click still plays one whole pass.
        {"held-click", 1, 9, {{true, 0}, {false, 1}}, 500, {0, 20}},
        // Toggle: runs until the next press, which releases what it holds (A at 110).
        {"toggle",
         2,
         9,
         {{true, 0}, {false, 1}, {true, 110}, {false, 111}},
         500,
         {0, 20, 50, 70, 100, 110}},
    };
    for (const Case& c : cases) {
        RecordingOutput out;
        ActionPlayer p(out);
        auto prof = factoryProfile();
        test::setMacro(prof.buttons[kRecordBack], c.mode, c.passes, 0x04, 20, 30);
        p.setProfile(prof, layout);
        auto runTo = [&](std::uint64_t until) {
            std::uint64_t due = 0;
            while (p.nextDue(due) && due <= until) {
                out.now = due;
                p.advance(due);
            }
            out.now = until;
        };
        for (const auto& [down, at] : c.presses) {
            runTo(at);
            if (down) {
                p.press(kRecordBack, at);
            } else {
                p.release(kRecordBack, at);
            }
        }
        runTo(c.end);
        EXPECT_EQ(out.times, c.expectedTimes) << c.name << ": " << spell(out.sent);
        EXPECT_TRUE(p.idle()) << c.name;
        // Every key that went down came up.
        int down = 0;
        for (const InputStep& s : out.sent) {
            down += s.kind == InputStep::Kind::KeyDown ? 1
                    : s.kind == InputStep::Kind::KeyUp ? -1
                                                       : 0;
        }
        EXPECT_EQ(down, 0) << c.name;
    }
}

TEST_F(ActionPlayerTest, StopMacroStopsEveryMacroAndReleasesItsKeys) {
    test::setMacro(profile.buttons[kRecordBack], 2, 1, 0x04, 20, 30);
    test::setMacro(profile.buttons[kRecordMiddle], 2, 1, 0x05, 40, 40);
    profile.buttons[kRecordForward].functionCode = 17;
    use(profile);
    press(kRecordBack, 0);
    release(kRecordBack, 1);
    press(kRecordMiddle, 2);
    release(kRecordMiddle, 3);
    EXPECT_EQ(output.take(), "kd:41 kd:42");
    press(kRecordForward, 10);
    EXPECT_EQ(output.take(), "ku:41 ku:42");
    runUntil(1000);
    EXPECT_EQ(output.take(), "");
    EXPECT_TRUE(player.idle());
}

TEST_F(ActionPlayerTest, FireKeyClicksWhileHeldAndEndsUp) {
    profile.buttons[kRecordForward].functionCode = 21;
    use(profile);
    press(kRecordForward, 0);
    release(kRecordForward, 120);  // clicks at 0, 50 and 100
    EXPECT_EQ(output.take(), "bd:0 bu:0 bd:0 bu:0 bd:0 bu:0");
    runUntil(1000);
    EXPECT_EQ(output.take(), "");
    EXPECT_TRUE(player.idle());
}

// A repeating macro without any pause waits between passes instead of flooding.
TEST_F(ActionPlayerTest, RepeatingMacroWithoutPausesIsPaced) {
    test::setMacro(profile.buttons[kRecordBack], 1, 1, 0x04, 0, 0);
    use(profile);
    press(kRecordBack, 0);
    runUntil(100);
    release(kRecordBack, 100);
    runUntil(200);
    const std::size_t steps = output.sent.size();
    EXPECT_GE(steps, 2u * (100 / kMinimumPassMs));
    EXPECT_LE(steps, 2u * (100 / kMinimumPassMs + 2));
    EXPECT_TRUE(player.idle());
}

// Everything the player pressed comes up when the records change, on releaseAll, and a macro
// never plays on after its button's record changed. A new profile with the same records keeps
// the macro playing.
TEST_F(ActionPlayerTest, ChangedRecordsReleaseEverythingAndStopMacros) {
    test::setMacro(profile.buttons[kRecordBack], 2, 1, 0x04, 20, 30);
    profile.buttons[kRecordForward].functionCode = 2;
    use(profile);
    press(kRecordBack, 0);
    press(kRecordForward, 1);
    EXPECT_EQ(output.take(), "kd:41 bd:1");
    auto sameButtons = profile;
    sameButtons.currentDpiStage = 3;
    use(sameButtons);
    EXPECT_EQ(output.take(), "");
    runUntil(21);
    EXPECT_EQ(output.take(), "ku:41");
    press(kRecordForward, 60);  // held already: nothing new
    auto changed = profile;
    changed.buttons[kRecordBack].macroParam = 2;
    use(changed);
    EXPECT_EQ(output.take(), "kd:41 ku:41 bu:1");  // the pass begun at 50, then the release
    runUntil(2000);
    release(kRecordForward, 2001);  // its press belonged to the old records
    release(kRecordBack, 2002);
    EXPECT_EQ(output.take(), "");
    EXPECT_TRUE(player.idle());
}

TEST_F(ActionPlayerTest, ReleaseAllLiftsEveryKeyAndButton) {
    test::setMacro(profile.buttons[kRecordBack], 2, 1, 0x04, 20, 30);
    profile.buttons[kRecordForward].functionCode = 3;
    use(profile);
    press(kRecordBack, 0);
    press(kRecordForward, 0);
    output.take();
    player.releaseAll();
    EXPECT_EQ(output.take(), "ku:41 bu:2");
    EXPECT_TRUE(player.idle());
    release(kRecordForward, 5);
    runUntil(1000);
    EXPECT_EQ(output.take(), "");
}

TEST_F(ActionPlayerTest, RequestsAndSniper) {
    profile.buttons[kRecordWheelUp].functionCode = 13;
    profile.buttons[kRecordWheelDown].functionCode = 20;
    profile.buttons[kRecordForward].functionCode = 24;
    use(profile);
    press(kRecordWheelUp, 0);
    release(kRecordWheelUp, 0);
    press(kRecordWheelDown, 1);
    release(kRecordWheelDown, 1);
    EXPECT_EQ(output.requests, (std::vector<EngineRequest>{EngineRequest::DpiCycle,
                                                           EngineRequest::ProfilePrevious}));
    EXPECT_FALSE(player.sniperHeld());
    press(kRecordForward, 2);
    EXPECT_TRUE(player.sniperHeld());
    release(kRecordForward, 3);
    EXPECT_FALSE(player.sniperHeld());
}

TEST_F(ActionPlayerTest, RecordsOutsideTheProfileAreIgnored) {
    use(profile);
    for (int record : {-1, 20, 1000}) {
        player.press(record, 0);
        player.release(record, 0);
    }
    EXPECT_TRUE(output.sent.empty());
    EXPECT_TRUE(player.idle());
}

}  // namespace
}  // namespace monitor

namespace monitor {
namespace {

// Profiles of random bytes: every reported button pressed, held, released and played out never
// crashes the player, never sends a pause or an out-of-range key or button, and leaves nothing
// down once everything is released.
TEST(ActionPlayerHostile, RandomProfilesAreSafe) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    thrymax::UsKeyboardLayout layout;
    auto profile = std::make_unique<thrymax::ProfileRecord>();
    for (int round = 0; round < 300; ++round) {
        auto* bytes = reinterpret_cast<unsigned char*>(profile.get());
        for (std::size_t i = 0; i < sizeof(thrymax::ProfileRecord); ++i) bytes[i] = next() & 0xFF;
        // Half the rounds keep the counts and pauses small enough to play through.
        if (round % 2 == 0) {
            for (auto& button : profile->buttons) {
                button.functionCode = static_cast<std::uint8_t>(next() % 80);
                button.macroEventCount = static_cast<std::int16_t>(next() % 42);
                for (int e = 0; e < 40; ++e) button.macroEvents[e * 4 + 3] = 0;
            }
        }
        class CheckingOutput : public InputOutput {
        public:
            void send(const std::vector<InputStep>& steps) override {
                for (const InputStep& s : steps) {
                    EXPECT_NE(s.kind, InputStep::Kind::Delay);
                    if (s.kind == InputStep::Kind::KeyDown || s.kind == InputStep::Kind::KeyUp) {
                        EXPECT_GT(s.value, 0);
                        EXPECT_LT(s.value, 256);
                    }
                    if (s.kind == InputStep::Kind::ButtonDown ||
                        s.kind == InputStep::Kind::ButtonUp) {
                        EXPECT_GE(s.value, 0);
                        EXPECT_LT(s.value, 5);
                    }
                }
                sent += steps.size();
            }
            void request(EngineRequest) override {}
            std::size_t sent = 0;
        } output;
        ActionPlayer player(output);
        player.setProfile(*profile, layout);
        std::uint64_t now = 0;
        for (int record : kReportedButtonRecords) {
            player.press(record, now);
            now += 300;
            player.advance(now);
            player.release(record, now);
        }
        for (int step = 0; step < 200; ++step) {
            std::uint64_t due = 0;
            if (!player.nextDue(due)) break;
            now = due > now ? due : now;
            player.advance(now);
        }
        EXPECT_LT(output.sent, 200000u);
        player.releaseAll();
        EXPECT_TRUE(player.idle()) << "round " << round;
    }
}

}  // namespace
}  // namespace monitor
