/*
 * Defines the UTF-16 window titles and object names that the tool, the monitor and a second
 * instance use to find each other.
 */
#include "settings/ProductNames.h"

namespace product {
const char16_t kMainWindowTitle[] = u"BRASK GAMING Thrymax 2";
const char16_t kMonitorWindowTitle[] = u"BRASK GAMING Thrymax 2_Monitor";
const char16_t kInstanceMutexName[] = u"Q391B_Gaming_Mouse_configure";
const char16_t kShareMutexName[] = u"Q391B_Gaming_Mouse_Mutex_Object";
const char16_t kShareSectionName[] = u"Q391B_Gaming_Mouse_ShareData";
}  // namespace product
