/*
 * Drives ProgramLinksFollower through scripted sequences of foreground changes, button and tool
 * choices, and link switching. Each scenario checks which profile ends up active, whether a link
 * chose it, and what the user's own profile is. A small Monitor plays the caller's part: after
 * each event that may matter it calls choose, applies any choice whose profile is zero or more,
 * and reports it back through chosen. Buttons go straight to chosen and tool applies go to
 * applied. Links are set with numbers 1..5 and come out as profiles 0..4.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/core/ProgramLinksFollower.h"

namespace {

using monitor::Foreground;
using monitor::ProfileSource;
using monitor::ProgramLinks;
using monitor::ProgramLinksFollower;

// Links are set with numbers 1..5 in the test body, so profile 3 here makes profile 2 active and
// the editor's 5 makes profile 4 active.
const char16_t kGame[] = u"C:\\Games\\Game.exe";      // linked to profile 3
const char16_t kEditor[] = u"C:\\Tools\\Editor.exe";  // linked to profile 5
const char16_t kBrowser[] = u"C:\\Web\\Browser.exe";  // no link

// What happens, one step at a time, to a monitor that follows the program in front as the
// resident one does: every change of the window in front, of the tool's running state or of the
// links asks the follower, and a choice is a switch.
struct Step {
    enum Kind {
        Front,       // `program` comes to the front (nullptr: a window that never switches)
        Unreadable,  // a window whose program could not be read comes to the front
        Button,      // the user picks `profile` with a mouse button, the tray or the command line
        Apply,       // the tool applies a block with `profile` active
        ToolOpens,
        ToolCloses,
        LinksOff,
        LinksOn,
    };
    Kind kind;
    const char16_t* program = nullptr;
    int profile = -1;  // 0..4
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    int active;  // the profile in effect at the end (0..4)
    // True when the follower reports that a link, not the user, chose the active profile.
    bool byLink;
    // The profile the follower keeps as the user's own choice, the one it goes back to when no
    // link applies.
    int own;
};

Step front(const char16_t* program) { return {Step::Front, program}; }
Step button(int profile) { return {Step::Button, nullptr, profile}; }
Step apply(int profile) { return {Step::Apply, nullptr, profile}; }

struct Monitor {
    ProgramLinks links;
    // The follower starts with profile 1 as the user's own, matching active, so the scenario with
    // no steps ends at 1 with no link.
    ProgramLinksFollower follower{1};
    int active = 1;
    bool toolRuns = false;
    Foreground current;

    // A negative profile in the choice means there is nothing to switch; otherwise the switch is
    // made and reported back with its source, so the follower knows whether a link or the user is
    // in effect.
    void follow() {
        const ProgramLinksFollower::Choice choice = follower.choose(current, links, toolRuns);
        if (choice.profile < 0) return;
        active = choice.profile;
        follower.chosen(choice.profile, choice.source);
    }

    void run(const Step& step) {
        switch (step.kind) {
            case Step::Front:
                current.kind = step.program != nullptr ? Foreground::Kind::Program
                                                       : Foreground::Kind::NeverSwitches;
                // A window that never switches carries an empty program, so only its kind tells it
                // apart from a named program.
                current.program = step.program != nullptr ? step.program : u"";
                follow();
                break;
            case Step::Unreadable:
                // A default Foreground is used for a program that could not be read.
                current = Foreground{};
                follow();
                break;
            // A button sets the active profile without asking choose, and the follower takes it as
            // the user's own even when it equals the link's profile.
            case Step::Button:
                active = step.profile;
                follower.chosen(step.profile, ProfileSource::Button);
                break;
            // An apply becomes the user's own only when it differs from what a link chose:
            // apply(2) under the game's link leaves own at 1, apply(0) makes it 0, and an
            // out-of-range apply(7) changes active but not own.
            case Step::Apply:
                active = step.profile;
                follower.applied(step.profile);
                break;
            // Opening the tool does not ask the follower, and while toolRuns is true no link
            // switches anything; closing the tool asks again, so a link reached in the meantime
            // takes effect then.
            case Step::ToolOpens:
                toolRuns = true;
                break;
            case Step::ToolCloses:
                toolRuns = false;
                follow();
                break;
            case Step::LinksOff:
                links.setEnabled(false);
                follow();
                break;
            case Step::LinksOn:
                links.setEnabled(true);
                follow();
                break;
        }
    }
};

TEST(ProgramLinksFollower, TheProfileFollowsTheProgramInFront) {
    const Step toolOpens{Step::ToolOpens};
    const Step toolCloses{Step::ToolCloses};
    const Step never = front(nullptr);
    // Each scenario ends with active, byLink and own. For example, Game then Editor gives active 4
    // by link with own still 1, and a button of 3 under the game's link makes 3 the user's own, so
    // moving to the browser stays at 3.
    const Scenario scenarios[] = {
        {"nothing in front yet", {}, 1, false, 1},
        {"a linked program switches", {front(kGame)}, 2, true, 1},
        {"a program without a link keeps the user's own", {front(kBrowser)}, 1, false, 1},
        {"leaving a linked program goes back", {front(kGame), front(kBrowser)}, 1, false, 1},
        {"from one link to another", {front(kGame), front(kEditor)}, 4, true, 1},
        {"the same path in other letters", {front(u"c:\\games\\GAME.EXE")}, 2, true, 1},
        {"the tool, the monitor, the desktop keep the link's profile",
         {front(kGame), never},
         2,
         true,
         1},
        {"a window that never switches keeps the user's own",
         {front(kBrowser), never},
         1,
         false,
         1},
        {"an unreadable program keeps what is active",
         {front(kGame), {Step::Unreadable}},
         2,
         true,
         1},
        {"a button while a link chose makes that the user's own",
         {front(kGame), button(3), front(kBrowser)},
         3,
         false,
         3},
        {"a button choosing the link's profile is the user's choice too",
         {front(kGame), button(2), front(kBrowser)},
         2,
         false,
         2},
        {"the linked program in front again after a button switches again",
         {front(kGame), button(3), front(kBrowser), front(kGame)},
         2,
         true,
         3},
        {"a button then a program without link keeps the button's",
         {button(4), front(kBrowser)},
         4,
         false,
         4},
        {"while the tool runs links switch nothing",
         {toolOpens, front(kGame), front(kEditor)},
         1,
         false,
         1},
        {"the link takes effect when the tool closes",
         {toolOpens, front(kGame), toolCloses},
         2,
         true,
         1},
        {"nor does leaving a link switch back while the tool runs",
         {front(kGame), toolOpens, front(kBrowser)},
         2,
         true,
         1},
        {"an apply of the link's profile is not the user's choice",
         {front(kGame), toolOpens, apply(2), toolCloses, front(kBrowser)},
         1,
         false,
         1},
        {"an apply of another profile becomes the user's own",
         {front(kGame), toolOpens, apply(0), toolCloses, front(kBrowser)},
         0,
         false,
         0},
        {"an apply while no link chose becomes the user's own",
         {toolOpens, apply(3), toolCloses, front(kBrowser)},
         3,
         false,
         3},
        {"an apply of a profile out of range changes nothing",
         {toolOpens, apply(7), toolCloses},
         7,
         false,
         1},
        {"links off go back to the user's own", {front(kGame), {Step::LinksOff}}, 1, false, 1},
        {"links off switch nothing", {{Step::LinksOff}, front(kGame)}, 1, false, 1},
        {"links on again follow the program in front",
         {{Step::LinksOff}, front(kGame), {Step::LinksOn}},
         2,
         true,
         1},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Monitor monitor;
        // Both links are set afresh on a new Monitor for each scenario, so no state carries from
        // one scenario to the next.
        ASSERT_TRUE(monitor.links.set(kGame, 3));
        ASSERT_TRUE(monitor.links.set(kEditor, 5));
        for (const Step& step : s.steps) monitor.run(step);
        EXPECT_EQ(monitor.active, s.active);
        EXPECT_EQ(monitor.follower.chosenByLink(), s.byLink);
        EXPECT_EQ(monitor.follower.ownProfile(), s.own);
    }
}

// Link number 2 is profile 1, the follower's own, yet choose still returns it with a Link source
// rather than a negative profile, so the caller records that a link is in effect.
TEST(ProgramLinksFollower, ALinkToTheActiveProfileStillCountsAsChosenByTheLink) {
    ProgramLinks links;
    ASSERT_TRUE(links.set(kGame, 2));
    ProgramLinksFollower follower(1);
    const ProgramLinksFollower::Choice choice =
        follower.choose({Foreground::Kind::Program, kGame}, links, false);
    EXPECT_EQ(choice.profile, 1);
    EXPECT_EQ(choice.source, ProfileSource::Link);
}

// An own profile outside 0..4, here 9 or -1, is replaced by 0 when the follower is made.
TEST(ProgramLinksFollower, AnOwnProfileOutOfRangeStartsAtTheFirst) {
    EXPECT_EQ(ProgramLinksFollower(9).ownProfile(), 0);
    EXPECT_EQ(ProgramLinksFollower(-1).ownProfile(), 0);
}

}  // namespace
