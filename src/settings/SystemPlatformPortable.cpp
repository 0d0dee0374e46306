// The platform services of a system without Win32 (the native build).

#include "settings/UsKeyboardLayout.h"
#include "settings/StdFileSystemAccess.h"
#include "settings/SystemPlatform.h"
#include "settings/UnavailablePointerRegistry.h"

namespace thrymax {

FileSystemAccess& systemFileSystem() {
    static StdFileSystemAccess files;
    return files;
}

PointerRegistry& systemPointerRegistry() {
    static UnavailablePointerRegistry registry;
    return registry;
}

KeyboardLayout& systemKeyboardLayout() {
    static UsKeyboardLayout layout;
    return layout;
}

}  // namespace thrymax
