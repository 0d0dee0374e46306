// The monitor's command server with the command line's requests: what the command line sends is
// what the monitor does, and a message that is not exactly a command is refused with nothing
// done. The status is one JSON object; the command line turns replies into output and exit codes.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ctl/CommandLine.h"
#include "ctl/ControlRequest.h"
#include "ctl/ReplyOutcome.h"
#include "monitor/CommandServer.h"
#include "settings/Defaults.h"
#include "settings/Utf16Text.h"
#include "tools/Inspector.h"

namespace {

using controllink::Result;
using monitor::CommandServer;

// Zeroes the whole block before filling in the defaults, so bytes that fillDefaults leaves alone
// are 0. The tests memcmp these bytes and send them as a payload. The block is put on the heap: by
// the load cases below it is 83684 bytes.
std::unique_ptr<thrymax::SettingsBlock> defaultBlock() {
    auto block = std::make_unique<thrymax::SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    thrymax::fillDefaults(*block);
    return block;
}

// Notes every call, in words; holds the block and state the status reports.
class RecordingTarget : public CommandServer::Target {
public:
    // Each target owns a fresh default block, which heldBlock returns for the status.
    std::unique_ptr<thrymax::SettingsBlock> block = defaultBlock();
    bool isPaused = false;
    CommandServer::LinkState links;
    // One entry per action call, in order. The query overrides add nothing, so a status request
    // leaves this list empty. Tests compare the whole vector, so an extra or repeated call fails
    // them.
    std::vector<std::string> calls;
    // Returned by both linkProgram and unlinkProgram. It stays empty unless a test sets it, and an
    // empty answer comes back as Done with no text. PassesTheLinksRefusalOn sets a non-empty one,
    // which comes back as Refused with this text.
    std::string linkAnswer;
    std::u16string lastProgram;

    const thrymax::SettingsBlock& heldBlock() const override { return *block; }
    bool inputPaused() const override { return isPaused; }
    CommandServer::LinkState programLinks() const override { return links; }
    // The index arrives counted from 0: "--profile 1" is recorded as "profile 0".
    void chooseProfile(int index) override { calls.push_back("profile " + std::to_string(index)); }
    void chooseDpiStage(int stage) override { calls.push_back("stage " + std::to_string(stage)); }
    void pauseInput(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void endMonitor() override { calls.push_back("end"); }
    // Records currentProfile and the name in profiles[1], the two fields
    // LoadsAWholeBackupAsTheMonitorsBlock changes, so that test can see the loaded block arrived
    // intact. The name is read with the same 250 used when it was written.
    void loadBlock(const thrymax::SettingsBlock& loaded) override {
        calls.push_back("load profile " + std::to_string(loaded.currentProfile) + " name " +
                        thrymax::toUtf8(thrymax::fieldText(loaded.profiles[1].name, 250)));
    }
    std::string linkProgram(const std::u16string& program, int profile) override {
        lastProgram = program;
        calls.push_back("link " + thrymax::toUtf8(program) + " " + std::to_string(profile));
        return linkAnswer;
    }
    std::string unlinkProgram(const std::u16string& program) override {
        lastProgram = program;
        calls.push_back("unlink " + thrymax::toUtf8(program));
        return linkAnswer;
    }
};

// Hands the server the request's code, data pointer and size directly, the three arguments handle
// takes.
CommandServer::Reply send(CommandServer& server, const ctl::ControlRequest& request) {
    return server.handle(request.code(), request.payload.data(), request.payload.size());
}

// Runs the real parser and request builder, so each case covers the whole path from arguments to
// the server. EXPECT_TRUE is used instead of ASSERT_TRUE because gtest's ASSERT macros need a
// function returning void.
ctl::ControlRequest requestFor(std::initializer_list<const char*> arguments) {
    std::vector<std::u16string> list;
    for (const char* a : arguments) list.push_back(thrymax::fromUtf8(a));
    const ctl::CommandLine::Result parsed = ctl::CommandLine::parse(list);
    EXPECT_TRUE(parsed.ok) << parsed.problem;
    return ctl::ControlRequest::forInvocation(parsed.invocation);
}

struct Acted {
    std::initializer_list<const char*> arguments;
    // The one entry the target's calls must hold afterwards.
    const char* call;  // what the monitor was asked to do
};

// Numbers drop by one on the way in: profile 1→0 and 5→4, stage 1→0, and link profile 3→2. The
// link path reaches the target byte for byte, including its non-ASCII characters.
TEST(CommandServer, DoesWhatTheCommandLineAsksCountingFromZero) {
    const Acted cases[] = {
        {{"--profile", "1"}, "profile 0"},
        {{"--profile", "5"}, "profile 4"},
        {{"--dpi-stage", "1"}, "stage 0"},
        {{"--dpi-stage", "5"}, "stage 4"},  // the defaults enable stages 1..5
        {{"--pause"}, "pause"},
        {{"--resume"}, "resume"},
        {{"--exit"}, "end"},
        {{"--link", "C:\\Games\\Spiel \xE2\x82\xAC.exe", "3"},
         "link C:\\Games\\Spiel \xE2\x82\xAC.exe 2"},
        {{"--unlink", "C:\\Games\\game.exe"}, "unlink C:\\Games\\game.exe"},
    };
    for (const Acted& c : cases) {
        SCOPED_TRACE(c.call);
        // A fresh target and server for each case, so calls from one case cannot show up in
        // another.
        RecordingTarget target;
        CommandServer server(target);
        const CommandServer::Reply reply = send(server, requestFor(c.arguments));
        EXPECT_EQ(reply.result, Result::Done) << reply.text;
        EXPECT_EQ(reply.text, "");
        // Comparing the whole vector checks that exactly one call happened.
        EXPECT_EQ(target.calls, std::vector<std::string>{c.call});
    }
}

// A non-empty answer from linkProgram turns the reply into Refused, with the answer passed on
// unchanged as the reply text.
TEST(CommandServer, PassesTheLinksRefusalOn) {
    RecordingTarget target;
    target.linkAnswer = "the configuration tool never gets a link";
    CommandServer server(target);
    const CommandServer::Reply reply =
        send(server, requestFor({"--link", "C:\\Program Files\\Thrymax2\\Thrymax2.exe", "1"}));
    EXPECT_EQ(reply.result, Result::Refused);
    EXPECT_EQ(reply.text, target.linkAnswer);
}

TEST(CommandServer, LoadsAWholeBackupAsTheMonitorsBlock) {
    auto block = defaultBlock();
    // Both changes make the block differ from the defaults, so a load that lost either would show
    // in the recorded "load profile 2 name Shooter".
    block->currentProfile = 2;
    thrymax::copyTerminated(block->profiles[1].name, 250, u"Shooter");
    // The block's raw memory as a string, which is what the inspector reads for a settings block.
    const std::string bytes(reinterpret_cast<const char*>(block.get()), sizeof *block);
    const std::string json =
        thrymax::Inspector::inspect(thrymax::Inspector::FileKind::settingsBlock, bytes).json;

    // As printed, with a byte order mark, and as UTF-16 (Windows PowerShell's ">").
    std::string utf16 = "\xFF\xFE";
    // Writes each UTF-16 unit low byte first, after the FF FE mark, giving little-endian UTF-16.
    for (const char16_t c : thrymax::fromUtf8(json)) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    // The plain UTF-8 text, the text behind the UTF-8 byte order mark EF BB BF, and the
    // little-endian UTF-16 text must all decode to the same bytes.
    for (const std::string& text : {json, "\xEF\xBB\xBF" + json, utf16}) {
        const ctl::ControlRequest::Backup read = ctl::ControlRequest::fromBackup(text);
        ASSERT_TRUE(read.ok) << read.problem;
        // The payload must be exactly one settings block long before its bytes are compared.
        ASSERT_EQ(read.request.payload.size(), thrymax::kSettingsBlockSize);
        EXPECT_EQ(std::memcmp(read.request.payload.data(), block.get(), sizeof *block), 0);
    }
    // One extra byte gives the UTF-16 text an odd length, so its last unit is cut short.
    EXPECT_FALSE(ctl::ControlRequest::fromBackup(utf16 + "x").ok) << "a torn last UTF-16 unit";
    // FE FF announces big-endian UTF-16 while the units that follow are little-endian, and this
    // text must be refused.
    EXPECT_FALSE(ctl::ControlRequest::fromBackup("\xFE\xFF" + utf16.substr(2)).ok);

    const ctl::ControlRequest::Backup backup = ctl::ControlRequest::fromBackup(json);

    RecordingTarget target;
    CommandServer server(target);
    // The payload built from the JSON must pass the server's checks and reach loadBlock.
    EXPECT_EQ(send(server, backup.request).result, Result::Done);
    EXPECT_EQ(target.calls, std::vector<std::string>{"load profile 2 name Shooter"});
}

TEST(CommandServer, TheCommandLineRefusesABackupThatIsNotWhole) {
    // The temporary from defaultBlock() lives until the end of this full expression, so its bytes
    // are copied before the block is freed.
    const std::string bytes(reinterpret_cast<const char*>(defaultBlock().get()),
                            thrymax::kSettingsBlockSize);
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(
        thrymax::Inspector::inspect(thrymax::Inspector::FileKind::settingsBlock, bytes).json);
    // Puts a string where a number belongs in one profile, leaving the rest of the document whole.
    doc["profiles"][3]["wheelLines"] = "three";
    const ctl::ControlRequest::Backup wrongField = ctl::ControlRequest::fromBackup(doc.dump());
    EXPECT_FALSE(wrongField.ok);
    // A refused backup leaves no partial payload behind.
    EXPECT_TRUE(wrongField.request.payload.empty());
    // rfind at position 0 tests that the problem starts with the field's path.
    EXPECT_EQ(wrongField.problem.rfind("profiles[3].wheelLines:", 0), 0u) << wrongField.problem;

    // Inspecting empty macro data gives valid inspector JSON of another kind, so this case
    // exercises the kind check rather than the JSON syntax.
    const std::string macros =
        thrymax::Inspector::inspect(thrymax::Inspector::FileKind::macroData, std::string()).json;
    const ctl::ControlRequest::Backup notABlock = ctl::ControlRequest::fromBackup(macros);
    EXPECT_FALSE(notABlock.ok);
    EXPECT_NE(notABlock.problem.find("not a settings backup"), std::string::npos);

    // Cut-off JSON must be refused as well.
    EXPECT_FALSE(ctl::ControlRequest::fromBackup("{\"kind\": ").ok);
}

struct Malformed {
    const char* what;
    // The whole 64-bit message code as it reaches handle; no tag is added by the test.
    std::uint64_t code;
    std::vector<unsigned char> payload;
    const char* reason;  // a part of the refusal
};

// Four bytes of the two's-complement value, low byte first: number(1) is {1,0,0,0} and
// number(INT32_MIN) is {0,0,0,0x80}.
std::vector<unsigned char> number(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

// Concatenates payload parts. a is taken by value so it can be extended and returned.
std::vector<unsigned char> operator+(std::vector<unsigned char> a,
                                     const std::vector<unsigned char>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Stops at the terminating NUL and leaves it out. A case that needs a NUL inside a path adds
// number(0), which is four zero bytes, two zero units.
std::vector<unsigned char> utf16(const char16_t* text) {
    std::vector<unsigned char> bytes;
    for (; *text != 0; ++text) {
        bytes.push_back(static_cast<unsigned char>(*text & 0xFF));
        bytes.push_back(static_cast<unsigned char>(*text >> 8));
    }
    return bytes;
}

// resize cuts the default block short or pads it with zero bytes, so the size argument produces a
// block of the wrong length; kSettingsBlockSize keeps it whole.
std::vector<unsigned char> blockWithProfile(std::int32_t profile, std::size_t size) {
    auto block = defaultBlock();
    block->currentProfile = profile;
    std::vector<unsigned char> bytes(
        reinterpret_cast<const unsigned char*>(block.get()),
        reinterpret_cast<const unsigned char*>(block.get()) + sizeof *block);
    bytes.resize(size);
    return bytes;
}

// Puts the command's number in the low byte, combined with kCommandTag.
constexpr std::uint64_t command(controllink::Command c) {
    return controllink::kCommandTag | static_cast<std::uint8_t>(c);
}

TEST(CommandServer, RefusesMalformedMessagesAndDoesNothing) {
    using C = controllink::Command;
    const std::size_t whole = thrymax::kSettingsBlockSize;
    // "tag in the high half" sets bit 32 on an otherwise valid profile code, so it is refused only
    // if all 64 bits are compared. "profile with a long number" sends 8 bytes where 4 are
    // expected. "short block" and "long block" report 83683 and 83685, one either side of the
    // 83684-byte block. "stage not enabled" uses stage 6, which is within 1..8 but off in the
    // defaults. "path too long" holds kMaxPathChars + 1 units, each 0x4141.
    const Malformed cases[] = {
        {"another program's message", 0x12345601, number(1), "not a command"},
        {"tag in the high half", (std::uint64_t{1} << 32) | command(C::Profile), number(1),
         "not a command"},
        {"command 0", controllink::kCommandTag, {}, "unknown command 0"},
        {"command 10", controllink::kCommandTag | 10, {}, "unknown command 10"},
        {"profile without its number", command(C::Profile), {}, "malformed"},
        {"profile with a long number", command(C::Profile), number(1) + number(0), "malformed"},
        {"profile 0", command(C::Profile), number(0), "no profile 0"},
        {"profile 6", command(C::Profile), number(6), "no profile 6"},
        {"profile -2147483648", command(C::Profile), number(INT32_MIN), "no profile"},
        {"stage 0", command(C::DpiStage), number(0), "no DPI stage 0"},
        {"stage 9", command(C::DpiStage), number(9), "no DPI stage 9"},
        {"stage not enabled", command(C::DpiStage), number(6), "DPI stage 6 is not enabled"},
        {"pause with data", command(C::Pause), {1}, "malformed"},
        {"status with data", command(C::Status), number(0), "malformed"},
        {"exit with data", command(C::Exit), {0}, "malformed"},
        {"empty load", command(C::Load), {}, "0 bytes long"},
        {"short block", command(C::Load), blockWithProfile(0, whole - 1), "83683 bytes long"},
        {"long block", command(C::Load), blockWithProfile(0, whole + 1), "83685 bytes long"},
        {"block with profile 5", command(C::Load), blockWithProfile(5, whole), "currentProfile 5"},
        {"block with profile -1", command(C::Load), blockWithProfile(-1, whole),
         "currentProfile -1"},
        {"link without a path", command(C::Link), number(1), "path is malformed"},
        {"link to profile 0", command(C::Link), number(0) + utf16(u"C:\\a.exe"), "no profile 0"},
        {"link to profile 6", command(C::Link), number(6) + utf16(u"C:\\a.exe"), "no profile 6"},
        {"link shorter than its number", command(C::Link), {1, 0}, "malformed"},
        {"path of odd length", command(C::Unlink),
         utf16(u"C:\\a.exe") + std::vector<unsigned char>{0x41}, "path is malformed"},
        {"path with a NUL", command(C::Unlink), utf16(u"C:\\a.exe") + number(0) + utf16(u"b"),
         "path is malformed"},
        {"empty path", command(C::Unlink), {}, "path is malformed"},
        {"path too long", command(C::Unlink),
         std::vector<unsigned char>(2 * (controllink::kMaxPathChars + 1), 0x41),
         "path is malformed"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingTarget target;
        CommandServer server(target);
        const CommandServer::Reply reply =
            server.handle(c.code, c.payload.data(), c.payload.size());
        EXPECT_EQ(reply.result, Result::Refused);
        EXPECT_NE(reply.text.find(c.reason), std::string::npos) << reply.text;
        EXPECT_EQ(reply.text.find('\n'), std::string::npos);
        // front() is evaluated only for the failure message, which gtest builds only when calls is
        // non-empty.
        EXPECT_TRUE(target.calls.empty()) << target.calls.front();
    }
    // Data announced but missing.
    RecordingTarget target;
    CommandServer server(target);
    // Announces four bytes behind a null pointer; the reply must be a refusal and nothing may be
    // done.
    EXPECT_EQ(server.handle(command(C::Profile), nullptr, 4).result, Result::Refused);
    EXPECT_TRUE(target.calls.empty());
}

TEST(CommandServer, StatusIsOneJsonObjectOfTheHeldState) {
    RecordingTarget target;
    // The block counts from 0 and the status from 1: profile 2 is reported as 3, stage 1 as 2, and
    // dpiValues[1] = 12 as dpi 1200 (×100). Link profiles 2 and 0 become 3 and 1.
    target.block->currentProfile = 2;
    target.block->profiles[2].currentDpiStage = 1;
    target.block->profiles[2].dpiValues[1] = 12;
    target.isPaused = true;
    // The path holds quotes, backslashes, a real tab and a non-ASCII letter. JSON must escape all
    // of them, and the reply must still fit on one line.
    const std::u16string odd = u"C:\\Games\\\"Quoted\" \u00DCber\\tab\there.exe";
    target.links.enabled = false;
    target.links.foreground = odd;
    target.links.profileFromLink = true;
    target.links.links = {{odd, 2}, {u"D:\\b.exe", 0}};
    CommandServer server(target);
    const CommandServer::Reply reply = send(server, requestFor({"--status"}));
    ASSERT_EQ(reply.result, Result::Done);
    EXPECT_EQ(reply.text.find('\n'), std::string::npos);

    const nlohmann::json status = nlohmann::json::parse(reply.text);
    EXPECT_EQ(status["profile"], 3);
    EXPECT_EQ(status["dpiStage"], 2);
    EXPECT_EQ(status["dpi"], 1200);
    EXPECT_EQ(status["paused"], true);
    EXPECT_EQ(status["linksEnabled"], false);
    EXPECT_EQ(status["foregroundProgram"], thrymax::toUtf8(odd));
    EXPECT_EQ(status["profileFromLink"], true);
    ASSERT_EQ(status["links"].size(), 2u);
    EXPECT_EQ(status["links"][0]["program"], thrymax::toUtf8(odd));
    EXPECT_EQ(status["links"][0]["profile"], 3);
    EXPECT_EQ(status["links"][1]["profile"], 1);
    // A status request only reads the target; no action is called.
    EXPECT_TRUE(target.calls.empty());
}

TEST(CommandServer, StatusSaysNullWhereTheBlockNamesNothing) {
    struct Case {
        const char* what;
        std::int32_t profile;
        std::int32_t stage;
        std::int32_t value;
        bool profileKnown, stageKnown, dpiKnown;
    };
    // A stage value of 0 makes dpi null. INT32_MAX × 100 only fits in 64 bits, so the expected
    // value is computed as int64. Stage 8 or −1 names no stage, so dpiStage and dpi are both null.
    // Profile 5 names no profile, so all three are null.
    const Case cases[] = {
        {"sound", 0, 1, 12, true, true, true},
        {"stage value 0", 0, 1, 0, true, true, false},
        {"huge stage value", 0, 1, INT32_MAX, true, true, true},
        {"stage 8", 0, 8, 12, true, false, false},
        {"stage -1", 0, -1, 12, true, false, false},
        {"profile 5", 5, 1, 12, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto block = defaultBlock();
        block->currentProfile = c.profile;
        // The stage is set in profiles[0], the profile the cases with currentProfile 0 point at.
        block->profiles[0].currentDpiStage = c.stage;
        block->profiles[0].dpiValues[1] = c.value;
        const nlohmann::json status =
            nlohmann::json::parse(CommandServer::statusJson(*block, false, {}));
        EXPECT_EQ(status["profile"].is_null(), !c.profileKnown);
        EXPECT_EQ(status["dpiStage"].is_null(), !c.stageKnown);
        EXPECT_EQ(status["dpi"].is_null(), !c.dpiKnown);
        if (c.dpiKnown) {
            EXPECT_EQ(status["dpi"], static_cast<std::int64_t>(c.value) * 100);
        }
        EXPECT_TRUE(status["foregroundProgram"].is_null());
        EXPECT_TRUE(status["links"].is_array());
    }
}

struct Replied {
    const char* what;
    ctl::Action action;
    std::uint64_t code;
    const char* text;
    int exitCode;
    const char* out;
    const char* err;
};

TEST(ReplyOutcome, TurnsRepliesIntoOutputAndExitCodes) {
    // A reply code is kReplyTag with the result in its low bits: 0 is done and 1 is refused. Other
    // values such as 7, or a code missing the tag, are not understood and give exit code 5.
    const std::uint64_t done = controllink::kReplyTag;
    const std::uint64_t refused = controllink::kReplyTag | 1;
    // Only a status reply is printed, on stdout with a newline added. A refusal goes to stderr
    // with the "Thrymax2Ctl: " prefix and exit code 4. A newline in its reason becomes a space,
    // and an empty reason gets a stock sentence.
    const Replied cases[] = {
        {"done", ctl::Action::Profile, done, "", 0, "", ""},
        {"status", ctl::Action::Status, done, "{\"profile\":1}", 0, "{\"profile\":1}\n", ""},
        {"refused", ctl::Action::DpiStage, refused, "DPI stage 7 is not enabled in profile 1", 4,
         "", "Thrymax2Ctl: DPI stage 7 is not enabled in profile 1\n"},
        {"refused in two lines", ctl::Action::Profile, refused, "a\nb", 4, "",
         "Thrymax2Ctl: a b\n"},
        {"refused without a reason", ctl::Action::Pause, refused, "", 4, "",
         "Thrymax2Ctl: the monitor refused the command\n"},
        {"unknown result", ctl::Action::Pause, controllink::kReplyTag | 7, "", 5, "",
         "Thrymax2Ctl: the monitor's answer was not understood\n"},
        {"another tag", ctl::Action::Pause, 0x99, "", 5, "",
         "Thrymax2Ctl: the monitor's answer was not understood\n"},
        {"status that is no object", ctl::Action::Status, done, "oops", 5, "",
         "Thrymax2Ctl: the monitor's status was not understood\n"},
    };
    for (const Replied& c : cases) {
        SCOPED_TRACE(c.what);
        const ctl::ReplyOutcome outcome = ctl::ReplyOutcome::of(c.action, c.code, c.text);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, c.err);
    }
}

}  // namespace
