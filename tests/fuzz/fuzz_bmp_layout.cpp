// Fuzzes the BMP layout reader: the first bytes of the input are the headers, the rest stands for
// the pixels (the file's size is the input's). Whatever it accepts must name a picture of a
// depth it reads whose pixels, rows of whole words, all lie inside the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "skin/BmpLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BmpLayout layout;
    if (ReadBmpLayout(data, size, size, layout) != BmpKind::Plain) return 0;
    if (layout.width <= 0 || layout.height == 0) std::abort();
    if (layout.bitCount != 24 && layout.bitCount != 32) std::abort();
    const unsigned __int128 rows =
        layout.height < 0 ? -static_cast<__int128>(layout.height) : layout.height;
    const unsigned __int128 stride =
        (static_cast<unsigned __int128>(layout.width) * layout.bitCount + 31) / 32 * 4;
    if (stride * rows != layout.pixelBytes) std::abort();
    if (static_cast<unsigned __int128>(layout.pixelOffset) + layout.pixelBytes > size) std::abort();
    // The pixels are where the reader says: touching them reads nothing outside the input.
    volatile std::uint8_t sum = 0;
    if (layout.pixelBytes > 0) {
        sum = sum + data[layout.pixelOffset];
        sum = sum + data[layout.pixelOffset + layout.pixelBytes - 1];
    }
    return 0;
}
