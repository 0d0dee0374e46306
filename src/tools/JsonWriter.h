#pragma once
// A small writer of indented JSON text. Containers opened "inline" are written on one line,
// which keeps records such as a DPI stage or a macro event on a line of their own for diffs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace thrymax {

class JsonWriter {
public:
    void beginObject(bool inlined = false);
    void endObject();
    void beginArray(bool inlined = false);
    void endArray();

    // The key of the next member of the current object.
    JsonWriter& key(std::string_view name);

    void number(std::int64_t number);
    void boolean(bool flag);
    void string(std::string_view utf8Text);
    // UTF-16 text; lone surrogates are written as \u escapes.
    void string(std::u16string_view text);

    const std::string& text() const { return out_; }

    static std::string quote(std::string_view utf8Text);

private:
    struct Level {
        bool inlined;
        bool empty;
    };
    void beforeValue();
    void newline();

    std::string out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

}  // namespace thrymax
