/*
 * Builds JSON text piece by piece: the caller opens containers, names keys and writes values, and
 * every write first goes through beforeValue. beforeValue places the comma and line break as the
 * innermost open Level asks. A Level holds whether its container is inline and whether it has a
 * member yet, and a container nested in an inline one is inline too. key sets afterKey_ so that
 * its value follows ": " directly. Each end call pops the top Level, so opens and ends must pair,
 * and closing the outermost container adds a final newline.
 */
#include "tools/JsonWriter.h"

#include <cstdio>

#include "settings/Utf16Text.h"

namespace thrymax {

namespace {

void appendEscape(std::string& out, unsigned code) {
    char buffer[8];
    // The mask keeps the escape at four digits, so its six characters plus the terminator fit the
    // buffer.
    std::snprintf(buffer, sizeof buffer, "\\u%04X", code & 0xFFFFu);
    out += buffer;
}

}  // namespace

std::string JsonWriter::quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    appendEscape(out, u);
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::newline() {
    out_ += '\n';
    out_.append(levels_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    if (!level.empty) out_ += level.inlined ? ", " : ",";
    if (!level.inlined) newline();
    level.empty = false;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    beforeValue();
    out_ += quote(name);
    out_ += ": ";
    afterKey_ = true;
    return *this;
}

void JsonWriter::beginObject(bool inlined) {
    beforeValue();
    out_ += '{';
    const bool parentInlined = !levels_.empty() && levels_.back().inlined;
    levels_.push_back({inlined || parentInlined, true});
}

void JsonWriter::endObject() {
    const Level level = levels_.back();
    levels_.pop_back();
    // An empty container closes right after it opened, giving {} rather than a line break inside.
    if (!level.inlined && !level.empty) newline();
    out_ += '}';
    if (levels_.empty()) out_ += '\n';
}

void JsonWriter::beginArray(bool inlined) {
    beforeValue();
    out_ += '[';
    const bool parentInlined = !levels_.empty() && levels_.back().inlined;
    levels_.push_back({inlined || parentInlined, true});
}

void JsonWriter::endArray() {
    const Level level = levels_.back();
    levels_.pop_back();
    if (!level.inlined && !level.empty) newline();
    out_ += ']';
    if (levels_.empty()) out_ += '\n';
}

void JsonWriter::number(std::int64_t number) {
    beforeValue();
    out_ += std::to_string(number);
}

void JsonWriter::boolean(bool flag) {
    beforeValue();
    out_ += flag ? "true" : "false";
}

void JsonWriter::string(std::string_view utf8Text) {
    beforeValue();
    out_ += quote(utf8Text);
}

void JsonWriter::string(std::u16string_view text) {
    beforeValue();
    // Valid text goes out as UTF-8; a lone surrogate is kept visible as an escape.
    std::string out = "\"";
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        bool lone = false;
        if (i < text.size()) {
            const char16_t c = text[i];
            if (c >= 0xD800 && c <= 0xDBFF) {
                if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                    ++i;
                    continue;
                }
                lone = true;
            } else if (c >= 0xDC00 && c <= 0xDFFF) {
                lone = true;
            }
            if (!lone) continue;
        }
        const std::string piece = quote(toUtf8(text.substr(start, i - start)));
        // quote adds surrounding quotes, which are cut off here because all the pieces share one
        // pair.
        out += piece.substr(1, piece.size() - 2);
        if (lone) appendEscape(out, text[i]);
        start = i + 1;
    }
    out += '"';
    out_ += out;
}

}  // namespace thrymax
