/*
 * Collects rectangles in a word vector laid out as region data. The constructor fills the fixed
 * header words, Add stores each rectangle and widens the bounding box, and Reset starts the next
 * chunk while keeping the room already grown.
 */
#include "skin/RegionRectBuffer.h"

#include <limits>

namespace {
// Left and top start at the largest int32, so the first rectangle always replaces them. After
// Add(10, 20, 30, 40) on a reset buffer the box is 10, 20, 30, 40.
const uint32_t kUnsetLow = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
}

RegionRectBuffer::RegionRectBuffer() : m_words(8 + 4 * kGrowth, 0u), m_room(kGrowth) {
    m_words[0] = kHeaderBytes;
    m_words[1] = 1;  // rectangles
    Reset();
}

void RegionRectBuffer::Reset() {
    m_words[2] = 0;
    m_words[4] = kUnsetLow;
    m_words[5] = kUnsetLow;
    m_words[6] = 0;
    m_words[7] = 0;
}

bool RegionRectBuffer::Add(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    uint32_t count = m_words[2];
    // At count 100 and room 100, room becomes 200 and the vector 8 + 4 * 200 words, keeping the
    // stored rectangles.
    if (count >= m_room) {
        m_room += kGrowth;
        m_words.resize(8 + size_t{4} * m_room, 0u);
    }
    uint32_t* rect = &m_words[8 + size_t{4} * count];
    rect[0] = static_cast<uint32_t>(left);
    rect[1] = static_cast<uint32_t>(top);
    rect[2] = static_cast<uint32_t>(right);
    rect[3] = static_cast<uint32_t>(bottom);
    if (left < Bound(0)) m_words[4] = static_cast<uint32_t>(left);
    if (top < Bound(1)) m_words[5] = static_cast<uint32_t>(top);
    if (right > Bound(2)) m_words[6] = static_cast<uint32_t>(right);
    if (bottom > Bound(3)) m_words[7] = static_cast<uint32_t>(bottom);
    m_words[2] = count + 1;
    return m_words[2] >= kChunk;
}
