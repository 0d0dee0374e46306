#pragma once
// Names by which the tool, the monitor and other copies of the tool find each other.
namespace product {
// Title of the main window; the monitor finds the tool by it.
extern const char16_t kMainWindowTitle[];
// Exact title of the monitor's window.
extern const char16_t kMonitorWindowTitle[];
// Single-instance marker of the configuration tool.
extern const char16_t kInstanceMutexName[];
// Named objects the monitor creates for the shared settings block.
extern const char16_t kShareMutexName[];
extern const char16_t kShareSectionName[];
}  // namespace product
