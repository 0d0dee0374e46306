#include "skin/NumericFilter.h"

namespace {

bool isDecimalOrSeparator(char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u','; }

// The leading-part test also accepts the upper-case hexadecimal letters, so "12A" is left alone
// while "12a" loses its letter.
bool isLeadingCharacter(char16_t c) { return isDecimalOrSeparator(c) || (c >= u'A' && c <= u'F'); }

}  // namespace

bool FilterNumericText(const std::u16string& text, std::u16string& filtered) {
    size_t leading = 0;
    while (leading < text.size() && isLeadingCharacter(text[leading])) ++leading;
    if (leading == text.size()) return false;
    filtered.clear();
    for (char16_t c : text) {
        if (isDecimalOrSeparator(c)) filtered.push_back(c);
    }
    return true;
}
