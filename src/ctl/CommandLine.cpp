/*
 * Turns the tool's arguments, without its own name, into one Invocation. The first argument is
 * looked up in the form table, whose entry fixes how many arguments must follow, whether a file or
 * program comes first and the range of a closing number. Every mismatch returns a Result with ok
 * false and a one-line problem, built by failure. kUsage is the text printed for --help, and its
 * ranges agree with the table's highest values.
 */
#include "ctl/CommandLine.h"

#include "settings/Utf16Text.h"

namespace ctl {

const char CommandLine::kUsage[] =
    "usage: Thrymax2Ctl COMMAND\n"
    "Acts on the running Thrymax 2 Monitor and ends. Profiles and DPI stages count from 1.\n"
    "  --profile N          make profile N (1..5) active, as a profile button does\n"
    "  --dpi-stage N        make DPI stage N (1..8, an enabled stage of the active profile) "
    "active\n"
    "  --pause              let every button act as the system makes it\n"
    "  --resume             end the pause\n"
    "  --exit               end the monitor (it releases everything first)\n"
    "  --status             print the monitor's state as one JSON object\n"
    "  --load FILE.json     make a settings backup written by thrymax-inspect the settings\n"
    "  --link PROGRAM N     switch to profile N (1..5) while PROGRAM is in front\n"
    "  --unlink PROGRAM     forget the link of PROGRAM\n"
    "  --help               print this text\n"
    "Exit codes: 0 done, 2 bad arguments, 3 no monitor running, 4 refused (the reason on\n"
    "standard error), 5 the monitor did not answer in time.\n";

namespace {

// One command's shape. takesTarget and highest together fix the argument count: --link has both,
// so it needs three arguments, for example --link app.exe 2.
struct CommandForm {
    const char16_t* name;
    Action action;
    bool takesTarget;  // a file or program first
    int highest;       // a number 1..highest last; 0: none
};

// parse scans the whole table and keeps the last entry whose name matches, so each name must
// appear only once. Names are compared exactly, so case matters.
const CommandForm kForms[] = {
    {u"--help", Action::Help, false, 0},          {u"--profile", Action::Profile, false, 5},
    {u"--dpi-stage", Action::DpiStage, false, 8}, {u"--pause", Action::Pause, false, 0},
    {u"--resume", Action::Resume, false, 0},      {u"--exit", Action::Exit, false, 0},
    {u"--status", Action::Status, false, 0},      {u"--load", Action::Load, true, 0},
    {u"--link", Action::Link, true, 5},           {u"--unlink", Action::Unlink, true, 0},
};

// Decimal digits only (no sign, no spaces), within 1..highest.
bool parseNumber(const std::u16string& text, int highest, int& number) {
    // At most three characters are accepted before any arithmetic, so value stays at or below 999
    // and cannot overflow. Leading zeros pass: "07" reads as 7, and with highest 5 it is then
    // refused.
    if (text.empty() || text.size() > 3) return false;
    int value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c - u'0');
    }
    // On refusal `number` is left as it was.
    if (value < 1 || value > highest) return false;
    number = value;
    return true;
}

// ok stays false and the invocation keeps its defaults; only the problem line is set.
CommandLine::Result failure(std::string problem) {
    CommandLine::Result result;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::u16string>& arguments) {
    if (arguments.empty()) return failure("no command given");
    const std::u16string& first = arguments[0];
    const CommandForm* known = nullptr;
    for (const CommandForm& candidate : kForms) {
        if (first == candidate.name) known = &candidate;
    }
    const std::string name = thrymax::toUtf8(first);
    if (known == nullptr) return failure("unknown command " + name);

    // The command itself plus one per operand: --link is 1+1+1 = 3, --profile is 2 and --pause is
    // 1.
    const std::size_t wanted = 1 + (known->takesTarget ? 1 : 0) + (known->highest > 0 ? 1 : 0);
    // The usage line shown on a wrong count, for example "--link PROGRAM N".
    std::string form = name;
    if (known->action == Action::Load) form += " FILE.json";
    if (known->action == Action::Link || known->action == Action::Unlink) form += " PROGRAM";
    if (known->highest > 0) form += " N";
    // Too many arguments are refused just like too few.
    if (arguments.size() != wanted) return failure("usage: " + form);

    Result result;
    result.invocation.action = known->action;
    std::size_t next = 1;
    if (known->takesTarget) {
        result.invocation.target = arguments[next++];
        // An empty file or program name counts as a usage error, not as a target.
        if (result.invocation.target.empty()) return failure("usage: " + form);
    }
    if (known->highest > 0 &&
        !parseNumber(arguments[next], known->highest, result.invocation.number)) {
        // --link also reports "profile", because its number is a profile. For example: "--profile:
        // 6 is not a profile (1..5)".
        const char* what = known->action == Action::DpiStage ? "DPI stage" : "profile";
        return failure(name + ": " + thrymax::toUtf8(arguments[next]) + " is not a " + what +
                       " (1.." + std::to_string(known->highest) + ")");
    }
    result.ok = true;
    return result;
}

}  // namespace ctl
