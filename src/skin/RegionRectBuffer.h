#pragma once
// The rectangle list of a region under construction, laid out as the platform's region data:
// a 32-byte header (size 32, type 1 = rectangles, count, size 0, bounding box) followed by
// room for rectangles of 16 bytes each. Room starts at 100 and grows by 100 when full; the
// owner hands the buffer to the platform whenever it holds a full chunk of 2000 rectangles.
#include <cstddef>
#include <cstdint>
#include <vector>

class RegionRectBuffer {
public:
    static constexpr uint32_t kChunk = 2000;
    static constexpr uint32_t kGrowth = 100;
    static constexpr uint32_t kHeaderBytes = 32;
    static constexpr uint32_t kRectBytes = 16;

    RegionRectBuffer();

    // Stores one rectangle and widens the bounding box. Returns true when the buffer now holds
    // a full chunk: the owner creates a region from Data()/ByteSize() and calls Reset().
    bool Add(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Count 0, bounding box back to its initial values; the room is kept.
    void Reset();

    const void* Data() const { return m_words.data(); }
    // Byte size handed to the platform: header plus the whole room.
    size_t ByteSize() const { return kHeaderBytes + size_t{kRectBytes} * m_room; }
    uint32_t Count() const { return m_words[2]; }
    uint32_t Room() const { return m_room; }
    // Bounding box: left, top, right, bottom.
    int32_t Bound(int index) const { return static_cast<int32_t>(m_words[4 + index]); }
    // Rectangle i: left, top, right, bottom.
    int32_t RectValue(uint32_t i, int index) const {
        return static_cast<int32_t>(m_words[8 + 4 * i + index]);
    }

private:
    std::vector<uint32_t> m_words;  // 8 header words, then 4 words per rectangle
    uint32_t m_room = 0;
};
