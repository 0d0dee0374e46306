// The apply rule without windows: what reaches the monitor's section and when it is told, the
// order of the settings-applied message and the save, the change flags, the busy state and its
// bound, and what the tool takes in at start-up, on a reload and on a device-state message.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/ApplyController.h"
#include "settings/Defaults.h"

namespace thrymax {
namespace {

using Open = MonitorPort::OpenResult;
using Copy = MonitorPort::CopyResult;

// Everything the ports are asked, in order, and what they answer.
struct World {
    // Each port call appends one word, so a test can compare the exact order of calls, including
    // whether the save came after the monitor was told.
    std::vector<std::string> log;
    // The defaults describe a linked monitor whose every step succeeds, and each case changes only
    // what it tests.
    Open openResult = Open::Mapped;
    Copy readResult = Copy::Copied;
    Copy writeResult = Copy::Copied;
    bool monitorWindow = true;
    bool saveWorks = true;
    // These stand for the monitor's shared section and the saved file, and the fakes copy whole
    // blocks in and out of them with memcpy.
    std::unique_ptr<SettingsBlock> section = std::make_unique<SettingsBlock>();
    std::unique_ptr<SettingsBlock> file = std::make_unique<SettingsBlock>();
    // These record the last bound the controller started and whether it has been stopped since; no
    // timer runs.
    std::uint32_t boundMs = 0;
    bool boundRunning = false;
};

class FakeMonitor : public MonitorPort {
public:
    explicit FakeMonitor(World& w) : w_(w) {}
    OpenResult open() override {
        w_.log.push_back("open");
        return w_.openResult;
    }
    // A failed read leaves the target untouched, which is how the fallback and reload cases see
    // that nothing came from the section.
    CopyResult readBlock(SettingsBlock& target) override {
        w_.log.push_back("read");
        if (w_.readResult == Copy::Copied) std::memcpy(&target, w_.section.get(), sizeof target);
        return w_.readResult;
    }
    CopyResult writeBlock(const SettingsBlock& source) override {
        w_.log.push_back("write");
        if (w_.writeResult == Copy::Copied) std::memcpy(w_.section.get(), &source, sizeof source);
        return w_.writeResult;
    }
    bool tellSettingsApplied() override {
        // Returns whether a window was there, and logs the message only when it is.
        w_.log.push_back(w_.monitorWindow ? "1224" : "no window");
        return w_.monitorWindow;
    }
    void close() override { w_.log.push_back("close"); }

private:
    World& w_;
};

class FakeFile : public SettingsFilePort {
public:
    explicit FakeFile(World& w) : w_(w) {}
    void load(SettingsBlock& target) override {
        w_.log.push_back("load");
        std::memcpy(&target, w_.file.get(), sizeof target);
    }
    // The save is logged even when it fails, and only a working save changes the file's block.
    bool save(const SettingsBlock& block) override {
        w_.log.push_back("save");
        if (w_.saveWorks) std::memcpy(w_.file.get(), &block, sizeof block);
        return w_.saveWorks;
    }

private:
    World& w_;
};

class FakeClock : public ApplyClockPort {
public:
    explicit FakeClock(World& w) : w_(w) {}
    void startAnswerBound(std::uint32_t ms) override {
        w_.boundMs = ms;
        w_.boundRunning = true;
    }
    void stopAnswerBound() override { w_.boundRunning = false; }

private:
    World& w_;
};

// Members are built in declaration order, so world exists before the fakes that hold a reference
// to it, and the controller is built last from the session and the three fakes.
struct Rig {
    World world;
    FakeMonitor monitor{world};
    FakeFile file{world};
    FakeClock clock{world};
    Session session;
    ApplyController applier{session, monitor, file, clock};

    // Started with the factory defaults in the section and profile 1 in the file.
    Rig() {
        fillDefaults(*world.section);
        fillDefaults(*world.file);
        world.file->currentProfile = 1;
    }
    void start() {
        applier.connect();
        session.reload();
        // Clearing the log leaves only the calls that the test itself causes.
        world.log.clear();
    }
    // Compares the whole blocks byte by byte, so any field that differs makes it fail.
    bool same(const SettingsBlock& a, const SettingsBlock& b) const {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
};

TEST(ApplyController, StartUpTakesTheMonitorsBlockOrElseTheFile) {
    struct Case {
        const char* name;
        Open open;
        Copy read;
        std::vector<std::string> log;
        bool fromMonitor;
    };
    // Anything short of a mapped view plus a copied read ends in a load from the file, and a
    // failed read is still tried once before that load.
    const Case cases[] = {
        {"linked", Open::Mapped, Copy::Copied, {"open", "read"}, true},
        {"no monitor", Open::NoMonitor, Copy::NoView, {"open", "load"}, false},
        {"no view", Open::ViewFailed, Copy::NoView, {"open", "load"}, false},
        // A monitor holding its mutex never leaves the tool with an empty snapshot.
        {"mutex held", Open::Mapped, Copy::TimedOut, {"open", "read", "load"}, false},
        {"mutex missing", Open::Mapped, Copy::NotLocked, {"open", "read", "load"}, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.world.openResult = c.open;
        rig.world.readResult = c.read;
        // connect returns the monitor's open result unchanged.
        EXPECT_EQ(rig.applier.connect(), c.open) << c.name;
        EXPECT_EQ(rig.world.log, c.log) << c.name;
        const SettingsBlock& expected = c.fromMonitor ? *rig.world.section : *rig.world.file;
        EXPECT_TRUE(rig.same(rig.session.snapshot(), expected)) << c.name;
    }
}

TEST(ApplyController, EachLinkStateSendsSavesAndWaitsAsItShould) {
    struct Case {
        const char* name;
        Copy write;
        bool window;
        std::vector<std::string> log;
        ApplyController::Result result;
        bool busy;
        bool snapshotTaken;
    };
    using R = ApplyController::Result;
    const Case cases[] = {
        // The monitor hears 1224 before the tool writes its file, and the tool waits for it.
        {"linked", Copy::Copied, true, {"write", "1224", "save"}, R::AwaitingAnswer, true, true},
        {"no monitor", Copy::NoView, false, {"write", "no window", "save"}, R::Done, false, true},
        // A monitor window without a section is still told.
        {"window only",
         Copy::NoView,
         true,
         {"write", "1224", "save"},
         R::AwaitingAnswer,
         true,
         true},
        {"mutex missing",
         Copy::NotLocked,
         true,
         {"write", "1224", "save"},
         R::AwaitingAnswer,
         true,
         true},
        // The mouse got nothing: saved only, the monitor not told, the snapshot kept.
        {"mutex held", Copy::TimedOut, true, {"write", "save"}, R::NotLetThrough, false, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.start();
        rig.world.writeResult = c.write;
        rig.world.monitorWindow = c.window;
        // This makes one edit, on button 3 of profile 0, so the apply has something to send.
        // Without Assigned the rest of the case would show nothing.
        ASSERT_EQ(rig.session.chooseFunction(3, 1004), FunctionChoice::Assigned);
        EXPECT_EQ(rig.applier.apply(false), c.result) << c.name;
        EXPECT_EQ(rig.world.log, c.log) << c.name;
        EXPECT_EQ(rig.applier.isBusy(), c.busy) << c.name;
        EXPECT_EQ(rig.world.boundRunning, c.busy) << c.name;
        if (c.busy) {
            EXPECT_EQ(rig.world.boundMs, ApplyController::kApplyAnswerTimeoutMs) << c.name;
        }
        // Whatever the link state, the file ends up holding the working block.
        EXPECT_TRUE(rig.same(*rig.world.file, rig.session.working())) << c.name;
        // The snapshot matches the working block after every apply except the timed-out write.
        EXPECT_EQ(rig.same(rig.session.snapshot(), rig.session.working()), c.snapshotTaken)
            << c.name;
    }
}

TEST(ApplyController, TheBlockSentCarriesTheFlagsOfExactlyTheEdits) {
    Rig rig;
    rig.start();
    rig.session.chooseFunction(3, 1004);
    rig.applier.apply(false);
    const SettingsBlock& sent = *rig.world.section;
    EXPECT_EQ(sent.buttonChanged[0][3], 1);
    // Summing every change flag in the block shows that the one edit set exactly one flag and no
    // other.
    int flags = sent.allChanged;
    for (int p = 0; p < kProfileCount; ++p) {
        flags += sent.perfChanged[p] + sent.selectorChanged[p] + sent.lightChanged[p];
        for (int b = 0; b < kButtonsPerProfile; ++b) flags += sent.buttonChanged[p][b];
    }
    EXPECT_EQ(flags, 1);
    // The chosen function is stored in the block as function code 2.
    EXPECT_EQ(sent.profiles[0].buttons[3].functionCode, 2);

    // The next apply without edits sends no flag.
    rig.applier.endBusy();
    // endBusy clears the wait left by the first apply, as the monitor's answer would, before the
    // second apply runs with no new edit.
    rig.applier.apply(false);
    EXPECT_EQ(rig.world.section->buttonChanged[0][3], 0);
}

TEST(ApplyController, RestoredDefaultsGoOutWithEveryFlag) {
    Rig rig;
    rig.start();
    rig.session.restoreDefaults();
    // Passing true with restored defaults sets the whole-block flag and the per-profile flags.
    // Profile 4's light flag and button 7 of profile 2 are sampled.
    rig.applier.apply(true);
    EXPECT_EQ(rig.world.section->allChanged, 1);
    EXPECT_EQ(rig.world.section->lightChanged[4], 1);
    EXPECT_EQ(rig.world.section->buttonChanged[2][7], 1);
}

TEST(ApplyController, AHeldApplyIsSentAgainWithItsFlags) {
    Rig rig;
    rig.start();
    rig.session.setLightColour(0x00ABCDEF);
    rig.world.writeResult = Copy::TimedOut;
    // A timed-out write keeps the colour edit's flag, so the next apply that gets through still
    // carries it.
    EXPECT_EQ(rig.applier.apply(false), ApplyController::Result::NotLetThrough);
    rig.world.writeResult = Copy::Copied;
    EXPECT_EQ(rig.applier.apply(false), ApplyController::Result::AwaitingAnswer);
    EXPECT_EQ(rig.world.section->lightChanged[0], 1);
    EXPECT_EQ(rig.world.section->profiles[0].lightColor, 0x00ABCDEFu);
}

TEST(ApplyController, TheBusyStateEndsWithTheAnswerOrTheBound) {
    Rig rig;
    rig.start();
    rig.applier.apply(false);
    ASSERT_TRUE(rig.applier.isBusy());
    rig.applier.endBusy();  // apply-done, or the bound passed
    EXPECT_FALSE(rig.applier.isBusy());
    EXPECT_FALSE(rig.world.boundRunning);
    // Ending it again is harmless.
    rig.applier.endBusy();
    EXPECT_FALSE(rig.applier.isBusy());
}

TEST(ApplyController, AFailedSaveIsReportedAndTheApplyStillCounts) {
    Rig rig;
    rig.start();
    rig.world.saveWorks = false;
    rig.session.selectSelector(2);
    rig.applier.apply(false);
    // A failed save is reported, but the snapshot is still taken, so the edit counts as applied.
    EXPECT_FALSE(rig.applier.lastSaveSucceeded());
    EXPECT_TRUE(rig.same(rig.session.snapshot(), rig.session.working()));
    rig.world.saveWorks = true;
    rig.applier.apply(false);
    EXPECT_TRUE(rig.applier.lastSaveSucceeded());
}

TEST(ApplyController, AReloadDropsTheEditsAndTakesTheMonitorsBlock) {
    Rig rig;
    rig.start();
    rig.session.setLightColour(0x00ABCDEF);
    // The section is changed directly while the tool holds an unapplied colour edit. Reload must
    // take the section's block and drop the edit.
    rig.world.section->profiles[0].selectorIndex = 3;
    rig.applier.reload();
    EXPECT_TRUE(rig.same(rig.session.working(), *rig.world.section));
    EXPECT_TRUE(rig.same(rig.session.snapshot(), *rig.world.section));

    // A section that cannot be read: the edits still go, back to the last snapshot.
    const auto kept = std::make_unique<SettingsBlock>(rig.session.snapshot());
    rig.session.setLightColour(0x00FF00);
    // With the read timing out, the working block returns to the kept snapshot and the section's
    // new selector index is not taken.
    rig.world.readResult = Copy::TimedOut;
    rig.world.section->profiles[0].selectorIndex = 1;
    rig.applier.reload();
    EXPECT_TRUE(rig.same(rig.session.working(), *kept));
}

TEST(ApplyController, TheDeviceStateComesFromTheSection) {
    Rig rig;
    rig.start();
    rig.session.setLightColour(0x00ABCDEF);
    rig.world.section->profiles[0].currentDpiStage = 2;
    // Only the device state is taken: the stage comes from the section, while the unapplied colour
    // edit stays in the working block.
    EXPECT_EQ(rig.applier.takeDeviceState(), SessionEdit::Done);
    EXPECT_EQ(rig.session.working().profiles[0].currentDpiStage, 2);
    EXPECT_EQ(rig.session.working().profiles[0].lightColor, 0x00ABCDEFu);
}

TEST(ApplyController, DisconnectEndsTheWaitAndClosesTheLink) {
    Rig rig;
    rig.start();
    rig.applier.apply(false);
    // Disconnecting while an apply still waits for its answer stops the bound and ends with the
    // link closed.
    rig.applier.disconnect();
    EXPECT_FALSE(rig.world.boundRunning);
    EXPECT_EQ(rig.world.log.back(), "close");
}

}  // namespace
}  // namespace thrymax
