#include "skin/MaskRunScanner.h"

namespace {

uint8_t channel(uint32_t colour, int shift) {
    return static_cast<uint8_t>((colour >> shift) & 0xFF);
}

uint8_t cappedSum(uint8_t a, uint8_t b) {
    unsigned sum = unsigned{a} + unsigned{b};
    return static_cast<uint8_t>(sum > 255 ? 255 : sum);
}

}  // namespace

MaskRunScanner::MaskRunScanner(uint32_t keyColour, uint32_t tolerance) {
    for (int i = 0; i < 3; ++i) {
        m_low[i] = channel(keyColour, 8 * i);
        m_high[i] = cappedSum(m_low[i], channel(tolerance, 8 * i));
    }
}
