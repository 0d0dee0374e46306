#pragma once
// One control placement of a skin description file: "label, x, y, width, height, text".
#include <cstddef>
#include <cstdint>

struct SkinPos {
    char16_t label[40];  // text before the first comma, at most 39 characters
    int32_t left;
    int32_t top;
    int32_t right;       // left + width
    int32_t bottom;      // top + height
    char16_t text[100];  // text after the last comma, trimmed, at most 99 characters
    int32_t spare;       // always 0
};

static_assert(sizeof(SkinPos) == 300, "SkinPos layout");
static_assert(offsetof(SkinPos, label) == 0, "SkinPos layout");
static_assert(offsetof(SkinPos, left) == 80, "SkinPos layout");
static_assert(offsetof(SkinPos, top) == 84, "SkinPos layout");
static_assert(offsetof(SkinPos, right) == 88, "SkinPos layout");
static_assert(offsetof(SkinPos, bottom) == 92, "SkinPos layout");
static_assert(offsetof(SkinPos, text) == 96, "SkinPos layout");
static_assert(offsetof(SkinPos, spare) == 296, "SkinPos layout");

// Parses one BUTTONPOS value (NUL-terminated UTF-16; nullptr reads as the empty value).
// Numbers that cannot be read stay 0; right and bottom saturate at the int32 range.
SkinPos ParseSkinPos(const char16_t* value);
