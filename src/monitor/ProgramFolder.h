#pragma once
// The folder of the running executable, ending in a backslash; the monitor's files sit there.
#include <string>

namespace monitor {
std::wstring programFolder();
}  // namespace monitor
