/*
 * Builds a binary file in memory in little-endian order. u32 splits into two u16 halves and each
 * u16 into two bytes, low part first. save writes the whole buffer in one pass, replacing any
 * existing file.
 */
#include "ByteWriter.h"

#include <fstream>

void ByteWriter::u16(std::uint16_t v) {
    u8(static_cast<std::uint8_t>(v & 0xFF));
    u8(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
    u16(static_cast<std::uint16_t>(v >> 16));
}

void ByteWriter::append(const std::vector<std::uint8_t>& more) {
    bytes_.insert(bytes_.end(), more.begin(), more.end());
}

bool ByteWriter::save(const std::string& path) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes_.data()),
               static_cast<std::streamsize>(bytes_.size()));
    // The stream's state after flush reports whether both the write and the flush succeeded,
    // because a failed write leaves the stream in a failed state.
    return static_cast<bool>(file.flush());
}
