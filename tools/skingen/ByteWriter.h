// Little-endian byte buffer for the picture file writers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ByteWriter {
public:
    void u8(std::uint8_t v) { bytes_.push_back(v); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void append(const std::vector<std::uint8_t>& more);
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    size_t size() const { return bytes_.size(); }
    // Writes the buffer to a file; false when the file cannot be written completely.
    bool save(const std::string& path) const;

private:
    std::vector<std::uint8_t> bytes_;
};
