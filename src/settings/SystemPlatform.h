#pragma once
// The platform services of the running system: on Windows the Win32 implementations, elsewhere
// the standard-library file system, no registry and a US keyboard layout.

#include "settings/KeyboardLayout.h"
#include "settings/FileSystemAccess.h"
#include "settings/PointerRegistry.h"

namespace thrymax {

FileSystemAccess& systemFileSystem();
PointerRegistry& systemPointerRegistry();
KeyboardLayout& systemKeyboardLayout();

}  // namespace thrymax
