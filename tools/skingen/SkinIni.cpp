/*
 * Keeps ordered sections of key-value pairs and renders them as INI text with CRLF line ends and a
 * blank line between sections.
 */
#include "SkinIni.h"

#include <fstream>

void SkinIni::set(const std::string& section, const std::string& key, const std::string& value) {
    for (Section& s : sections_) {
        if (s.name != section) continue;
        // An existing key keeps its place and only changes value; a new key goes to the section's
        // end.
        for (auto& kv : s.values) {
            if (kv.first == key) {
                kv.second = value;
                return;
            }
        }
        s.values.emplace_back(key, value);
        return;
    }
    // A section not seen yet is appended after all others.
    sections_.push_back(Section{section, {{key, value}}});
}

std::string SkinIni::text() const {
    std::string out;
    for (size_t i = 0; i < sections_.size(); ++i) {
        if (i) out += "\r\n";
        out += "[" + sections_[i].name + "]\r\n";
        for (const auto& kv : sections_[i].values) out += kv.first + "=" + kv.second + "\r\n";
    }
    return out;
}

bool SkinIni::write(const std::string& path) const {
    // Binary mode keeps the CRLF line ends exactly as built.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    const std::string content = text();
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Success also requires the flush to succeed.
    return static_cast<bool>(file.flush());
}
