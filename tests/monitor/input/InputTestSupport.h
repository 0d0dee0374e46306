#pragma once
// Profiles and step spelling shared by the input engine's tests.

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "monitor/input/InputStep.h"
#include "settings/Defaults.h"
#include "settings/MacroEvent.h"
#include "settings/SettingsBlock.h"

namespace monitor::test {

// The factory profile 0.
inline thrymax::ProfileRecord factoryProfile() {
    auto block = std::make_unique<thrymax::SettingsBlock>();
    thrymax::fillDefaults(*block);
    return block->profiles[0];
}

// Steps as short text: "kd:11 ku:11 bd:0 bu:0 w:1 hw:-1 d:50 lock".
inline std::string spell(const std::vector<InputStep>& steps) {
    std::ostringstream out;
    for (const InputStep& s : steps) {
        if (out.tellp() > 0) out << ' ';
        switch (s.kind) {
            case InputStep::Kind::KeyDown:
                out << "kd:" << std::hex << s.value << std::dec;
                break;
            case InputStep::Kind::KeyUp:
                out << "ku:" << std::hex << s.value << std::dec;
                break;
            case InputStep::Kind::ButtonDown:
                out << "bd:" << s.value;
                break;
            case InputStep::Kind::ButtonUp:
                out << "bu:" << s.value;
                break;
            case InputStep::Kind::Wheel:
                out << "w:" << s.value;
                break;
            case InputStep::Kind::HorizontalWheel:
                out << "hw:" << s.value;
                break;
            case InputStep::Kind::Delay:
                out << "d:" << s.value;
                break;
            case InputStep::Kind::Lock:
                out << "lock";
                break;
        }
    }
    return out.str();
}

// Writes macro event `i` of a button record.
inline void setMacroEvent(thrymax::ButtonRecord& button, int i, std::uint8_t usage,
                          std::uint8_t action, std::uint16_t delayMs) {
    thrymax::MacroEvent event{usage, action, delayMs};
    std::memcpy(button.macroEvents + i * sizeof(event), &event, sizeof(event));
}

// A macro on `button`: press and release of `usage` with the given pauses.
inline void setMacro(thrymax::ButtonRecord& button, std::int32_t playMode, std::int32_t passes,
                     std::uint8_t usage, std::uint16_t heldMs, std::uint16_t afterMs) {
    button.functionCode = 16;
    button.macroPlayMode = playMode;
    button.macroParam = passes;
    button.macroEventCount = 2;
    setMacroEvent(button, 0, usage, thrymax::kMacroActionPress, heldMs);
    setMacroEvent(button, 1, usage, thrymax::kMacroActionRelease, afterMs);
}

}  // namespace monitor::test
