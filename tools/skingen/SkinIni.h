// A skin description file: sections of keys in the order they were added, written with CRLF.
#pragma once

#include <string>
#include <utility>
#include <vector>

class SkinIni {
public:
    void set(const std::string& section, const std::string& key, const std::string& value);
    std::string text() const;
    bool write(const std::string& path) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<Section> sections_;
};
