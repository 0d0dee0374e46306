#pragma once
// A registry in which no key can be opened: the pointer settings of a platform without one.

#include "settings/PointerRegistry.h"

namespace thrymax {

class UnavailablePointerRegistry : public PointerRegistry {
public:
    bool openKey(Key) override { return false; }
    std::u16string queryText(const char16_t*) override { return {}; }
    void closeKey() override {}
};

}  // namespace thrymax
