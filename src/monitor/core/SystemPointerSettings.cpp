/*
 * Turns a profile's pointer fields into the system's pointer settings, brings values read back
 * into the system's ranges, and writes and reads a small text backup. The backup is a header line,
 * then one "key=value" line for each of six fields. `kKeys` and `field` list the fields in the
 * same order, which both backup functions need to pair names with members.
 */
#include "monitor/core/SystemPointerSettings.h"

#include <charconv>

namespace monitor {

namespace {

std::int32_t clamp(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value < low ? low : value > high ? high : value;
}

constexpr std::string_view kHeader = "Thrymax2 pointer settings 1";
constexpr std::string_view kKeys[] = {"mouseSpeed", "doubleClickMs", "wheelLines",
                                      "threshold1", "threshold2",    "acceleration"};

// `index` must be below 6, in the order of `kKeys`.
std::int32_t* field(SystemPointerSettings& settings, std::size_t index) {
    std::int32_t* fields[] = {&settings.mouseSpeed, &settings.doubleClickMs,
                              &settings.wheelLines, &settings.threshold1,
                              &settings.threshold2, &settings.acceleration};
    return fields[index];
}

}  // namespace

bool SystemPointerSettings::operator==(const SystemPointerSettings& other) const {
    return mouseSpeed == other.mouseSpeed && doubleClickMs == other.doubleClickMs &&
           wheelLines == other.wheelLines && threshold1 == other.threshold1 &&
           threshold2 == other.threshold2 && acceleration == other.acceleration;
}

SystemPointerSettings systemSettingsFor(const thrymax::ProfileRecord& profile) {
    SystemPointerSettings settings;
    const std::int32_t level = clamp(profile.pointerSpeedLevel, 1, 11);
    // Level 1 gives 1, level 6 gives 10, level 11 gives 20.
    settings.mouseSpeed = level == 1 ? 1 : 2 * (level - 1);
    // Level 0 gives 900 ms, 5 gives 550, 10 gives 200.
    settings.doubleClickMs = 900 - 70 * clamp(profile.doubleClickLevel, 0, 10);
    settings.wheelLines =
        profile.wheelByPage != 0 ? kWheelByScreen : clamp(profile.wheelLines, 1, kWheelLinesMax);
    const bool precise = profile.enhancePrecision != 0;
    settings.threshold1 = precise ? 6 : 0;
    settings.threshold2 = precise ? 10 : 0;
    settings.acceleration = precise ? 1 : 0;
    return settings;
}

SystemPointerSettings clampedSystemSettings(const SystemPointerSettings& settings) {
    SystemPointerSettings result;
    result.mouseSpeed = clamp(settings.mouseSpeed, 1, 20);
    result.doubleClickMs = clamp(settings.doubleClickMs, 1, 5000);
    // The by-screen value is kept before the clamp, which would turn -1 into 0; zero lines is
    // allowed here, unlike for a profile.
    result.wheelLines = settings.wheelLines == kWheelByScreen
                            ? kWheelByScreen
                            : clamp(settings.wheelLines, 0, kWheelLinesMax);
    result.threshold1 = clamp(settings.threshold1, 0, 1000);
    result.threshold2 = clamp(settings.threshold2, 0, 1000);
    result.acceleration = clamp(settings.acceleration, 0, 2);
    return result;
}

std::string formatPointerBackup(const SystemPointerSettings& settings) {
    // `field` takes a non-const record, hence the copy.
    SystemPointerSettings copy = settings;
    std::string text(kHeader);
    text += '\n';
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        text += kKeys[i];
        text += '=';
        text += std::to_string(*field(copy, i));
        text += '\n';
    }
    return text;
}

bool parsePointerBackup(std::string_view text, SystemPointerSettings& settings) {
    SystemPointerSettings read;
    bool seen[std::size(kKeys)] = {};
    bool header = false;
    // Lines end at '\n'; a trailing '\r' is dropped and blank lines are skipped anywhere, so CRLF
    // text reads as well.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (!header) {
            // The first non-blank line must be the header exactly.
            if (line != kHeader) return false;
            header = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return false;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        std::size_t index = 0;
        while (index < std::size(kKeys) && kKeys[index] != key) ++index;
        if (index == std::size(kKeys)) return false;
        std::int32_t number = 0;
        // The whole value must be consumed: "10 " and "+5" fail, "-1" reads as -1, and a number
        // outside int32 fails.
        const auto parsed = std::from_chars(value.data(), value.data() + value.size(), number);
        if (parsed.ec != std::errc() || parsed.ptr != value.data() + value.size()) return false;
        *field(read, index) = number;
        seen[index] = true;
    }
    for (bool present : seen) {
        if (!present) return false;
    }
    // With no header every key is unseen, so the loop above already refuses such text.
    if (!header) return false;
    settings = read;
    return true;
}

}  // namespace monitor
