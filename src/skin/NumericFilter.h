#pragma once
// The digits-only filter of the bitmap edit.
#include <string>

// When the text's longest leading part made of "0123456789,.ABCDEF"
// is not the whole text, returns true and sets `filtered` to the text's decimal digits, "." and
// "," in their order. Otherwise returns false: the text stays as it is.
bool FilterNumericText(const std::u16string& text, std::u16string& filtered);
