// Fuzzes the monitor's command server with whatever another process could send as a WM_COPYDATA:
// the first byte picks a command of the command line (or, above 15, the next eight bytes are the
// message's dwData as they come), the rest is the payload. A refusal does nothing and says why on
// one line; what is done was checked first (profiles 0..4, enabled stages, whole blocks with a
// profile 0..4, program paths without NUL); a status is one line of one object.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "monitor/CommandServer.h"
#include "settings/Defaults.h"

namespace {

class CheckingTarget : public monitor::CommandServer::Target {
public:
    CheckingTarget() {
        std::memset(block.get(), 0, sizeof *block);
        thrymax::fillDefaults(*block);
        block->currentProfile = 1;
        block->profiles[1].dpiEnabled[6] = 1;
        links.foreground = u"C:\\Games\\\"odd\"\\\x01\xD800.exe";
        links.links.push_back({links.foreground, 4});
    }
    std::unique_ptr<thrymax::SettingsBlock> block = std::make_unique<thrymax::SettingsBlock>();
    monitor::CommandServer::LinkState links;
    int calls = 0;

    const thrymax::SettingsBlock& heldBlock() const override { return *block; }
    bool inputPaused() const override { return false; }
    monitor::CommandServer::LinkState programLinks() const override { return links; }
    void chooseProfile(int index) override {
        if (index < 0 || index > 4) std::abort();
        ++calls;
    }
    void chooseDpiStage(int stage) override {
        if (stage < 0 || stage > 7 || block->profiles[1].dpiEnabled[stage] == 0) std::abort();
        ++calls;
    }
    void pauseInput(bool) override { ++calls; }
    void endMonitor() override { ++calls; }
    void loadBlock(const thrymax::SettingsBlock& loaded) override {
        if (loaded.currentProfile < 0 || loaded.currentProfile > 4) std::abort();
        ++calls;
    }
    std::string linkProgram(const std::u16string& program, int profile) override {
        checkProgram(program);
        if (profile < 0 || profile > 4) std::abort();
        ++calls;
        return {};
    }
    std::string unlinkProgram(const std::u16string& program) override {
        checkProgram(program);
        ++calls;
        return {};
    }

private:
    static void checkProgram(const std::u16string& program) {
        if (program.empty() || program.size() > 32767 ||
            program.find(u'\0') != std::u16string::npos) {
            std::abort();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::uint64_t code = controllink::kCommandTag | data[0];
    std::size_t skip = 1;
    if (data[0] > 15) {
        if (size < 9) return 0;
        std::memcpy(&code, data + 1, 8);
        skip = 9;
    }
    CheckingTarget target;
    monitor::CommandServer server(target);
    const monitor::CommandServer::Reply reply =
        server.handle(code, size > skip ? data + skip : nullptr, size - skip);
    const bool status = code == (controllink::kCommandTag | 6u);
    for (const char c : reply.text) {
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
    }
    if (reply.result == controllink::Result::Refused) {
        if (target.calls != 0 || reply.text.empty()) std::abort();
    } else if (reply.result == controllink::Result::Done) {
        if (status ? target.calls != 0 || reply.text.front() != '{' || reply.text.back() != '}'
                   : target.calls != 1 || !reply.text.empty()) {
            std::abort();
        }
    } else {
        std::abort();
    }
    return 0;
}
