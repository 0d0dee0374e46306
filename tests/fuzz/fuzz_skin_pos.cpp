// Fuzzes the skin description readers: a BUTTONPOS value (the input as UTF-16) must parse into a
// terminated, bounded placement, and the input as mask pixels must give ordered runs inside the
// image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "skin/MaskRunScanner.h"
#include "skin/SkinPos.h"

namespace {

size_t length(const char16_t* s, size_t room) {
    size_t n = 0;
    while (n < room && s[n]) ++n;
    if (n == room) std::abort();  // not terminated inside its array
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<char16_t> value(size / 2 + 1, u'\0');
    for (size_t i = 0; i + 1 < size; i += 2)
        value[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const SkinPos pos = ParseSkinPos(value.data());
    if (length(pos.label, 40) > 39 || length(pos.text, 100) > 99 || pos.spare != 0) std::abort();

    if (size < 2) return 0;
    const int width = 1 + data[0] % 32;
    const uint32_t tolerance = data[1] % 4 == 0 ? 0 : data[1] * 0x010101u;
    const size_t stride = size_t(width) * 4;
    const int height = static_cast<int>((size - 2) / stride);
    if (height == 0) return 0;
    int lastY = -1, lastEnd = 0;
    MaskRunScanner(0xFFFFFF, tolerance)
        .Scan(data + 2, width, height, stride, (data[0] & 0x80) != 0, [&](int x0, int y, int x1) {
            if (y < 0 || y >= height || x0 < 0 || x1 > width || x0 >= x1) std::abort();
            if (y < lastY || (y == lastY && x0 <= lastEnd)) std::abort();
            lastY = y;
            lastEnd = x1;
        });
    return 0;
}
