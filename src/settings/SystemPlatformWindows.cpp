// The platform services of Windows.

#include "settings/WindowsKeyboardLayout.h"
#include "settings/SystemPlatform.h"
#include "settings/WindowsFileSystemAccess.h"
#include "settings/WindowsPointerRegistry.h"

namespace thrymax {

// Each accessor returns a function-local static, constructed on its first call, and hands the same
// object to every later caller.
FileSystemAccess& systemFileSystem() {
    static WindowsFileSystemAccess files;
    return files;
}

PointerRegistry& systemPointerRegistry() {
    static WindowsPointerRegistry registry;
    return registry;
}

KeyboardLayout& systemKeyboardLayout() {
    static WindowsKeyboardLayout layout;
    return layout;
}

}  // namespace thrymax
