// The command line of Thrymax2Ctl: one command with exactly its operands, numbers counted from 1
// and checked against their range; anything else is a usage problem (exit code 2).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctl/CommandLine.h"
#include "settings/Utf16Text.h"

namespace ctl {
namespace {

// Converts each narrow literal with fromUtf8, because parse takes std::u16string arguments; this
// lets the cases below write non-ASCII paths such as the "Über" one as plain string literals.
std::vector<std::u16string> args(std::initializer_list<const char*> list) {
    std::vector<std::u16string> out;
    for (const char* a : list) out.push_back(thrymax::fromUtf8(a));
    return out;
}

// One argument list that parse must accept, with the invocation it should produce. Commands
// without a number or a target expect 0 and "", so those fields are checked for every command, not
// only for the commands that use them.
struct Good {
    std::vector<std::u16string> arguments;
    Action action;
    int number;
    const char* target;
};

// The numbers stay as typed, counted from 1: "--profile 5" yields 5, not 4. Both ends of the
// profile range (1 and 5) and the top DPI stage (8) are accepted. The "--link" case takes PROGRAM
// before N, and its path may hold a space and a non-ASCII letter.
TEST(CommandLine, TakesEachCommandWithItsOperands) {
    const Good cases[] = {
        {args({"--help"}), Action::Help, 0, ""},
        {args({"--profile", "1"}), Action::Profile, 1, ""},
        {args({"--profile", "5"}), Action::Profile, 5, ""},
        {args({"--dpi-stage", "8"}), Action::DpiStage, 8, ""},
        {args({"--pause"}), Action::Pause, 0, ""},
        {args({"--resume"}), Action::Resume, 0, ""},
        {args({"--exit"}), Action::Exit, 0, ""},
        {args({"--status"}), Action::Status, 0, ""},
        {args({"--load", "C:\\backups\\mine.json"}), Action::Load, 0, "C:\\backups\\mine.json"},
        {args({"--link", "C:\\Games\\Über Spiel.exe", "3"}), Action::Link, 3,
         "C:\\Games\\Über Spiel.exe"},
        {args({"--unlink", "game.exe"}), Action::Unlink, 0, "game.exe"},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(thrymax::toUtf8(c.arguments[0]));
        const CommandLine::Result result = CommandLine::parse(c.arguments);
        // ASSERT_TRUE returns from the whole test on failure, so a rejected case hides the cases
        // after it. The streamed problem shows why parse refused it.
        ASSERT_TRUE(result.ok) << result.problem;
        EXPECT_EQ(result.invocation.action, c.action);
        EXPECT_EQ(result.invocation.number, c.number);
        // The target goes back through toUtf8, so the "Über" path must survive the fromUtf8/toUtf8
        // round trip unchanged.
        EXPECT_EQ(thrymax::toUtf8(result.invocation.target), c.target);
    }
}

struct Bad {
    std::vector<std::u16string> arguments;
    // Matched as a substring, so the expected text can be just the part that carries the offending
    // value.
    const char* problem;  // a part of the one-line problem
};

// Refused number spellings include a sign, a leading space, a trailing letter and leading zeros.
// 4294967299 is 2^32 + 3: a parser that wrapped it to 32 bits would get 3, which is a valid
// profile, so this case catches truncation. "--exit --status" shows that only one command is taken
// per call.
TEST(CommandLine, RefusesEverythingElseNamingTheProblem) {
    const Bad cases[] = {
        {{}, "no command given"},
        {args({"--profiles", "1"}), "unknown command --profiles"},
        {args({"profile", "1"}), "unknown command profile"},
        {args({"--profile"}), "usage: --profile N"},
        {args({"--profile", "1", "2"}), "usage: --profile N"},
        {args({"--profile", "0"}), "0 is not a profile (1..5)"},
        {args({"--profile", "6"}), "6 is not a profile (1..5)"},
        {args({"--profile", "-1"}), "is not a profile"},
        {args({"--profile", "+2"}), "is not a profile"},
        {args({"--profile", " 2"}), "is not a profile"},
        {args({"--profile", "2x"}), "is not a profile"},
        {args({"--profile", "0002"}), "is not a profile"},
        {args({"--profile", "4294967299"}), "is not a profile"},
        {args({"--dpi-stage", "9"}), "9 is not a DPI stage (1..8)"},
        {args({"--dpi-stage", ""}), "is not a DPI stage"},
        {args({"--status", "now"}), "usage: --status"},
        {args({"--exit", "--status"}), "usage: --exit"},
        {args({"--load"}), "usage: --load FILE.json"},
        {args({"--load", ""}), "usage: --load FILE.json"},
        {args({"--link", "game.exe"}), "usage: --link PROGRAM N"},
        {args({"--link", "game.exe", "6"}), "6 is not a profile (1..5)"},
        {args({"--link", "", "2"}), "usage: --link PROGRAM N"},
        {args({"--unlink"}), "usage: --unlink PROGRAM"},
    };
    for (const Bad& c : cases) {
        // The trace uses the expected problem rather than arguments[0], because the first case has
        // an empty argument list.
        SCOPED_TRACE(c.problem);
        const CommandLine::Result result = CommandLine::parse(c.arguments);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
        // The problem must stay on one line.
        EXPECT_EQ(result.problem.find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace ctl
