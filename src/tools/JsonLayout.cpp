/*
 * Writes an ordered_json document as indented text by walking it recursively into one string. A
 * container whose members are all plain values goes on one line with ", " between them, unless the
 * key it sits under is in the one-per-line list. Any other container puts each member on its own
 * line, indented two spaces per depth. layOutJson runs one Layout from depth 0 with no key, takes
 * its text and adds a final newline.
 */
#include "tools/JsonLayout.h"

#include <algorithm>
#include <cstring>

namespace thrymax {

namespace {

using Json = nlohmann::ordered_json;

class Layout {
public:
    explicit Layout(std::initializer_list<const char*> oneItemPerLine)
        : oneItemPerLine_(oneItemPerLine) {}

    void write(const Json& value, int depth, const char* key) {
        if (!value.is_structured()) {
            // Strict handling makes a string holding invalid UTF-8 throw instead of being
            // replaced, and with ensure_ascii off other text stays as UTF-8.
            out_ += value.dump(-1, ' ', false, Json::error_handler_t::strict);
            return;
        }
        const bool object = value.is_object();
        out_ += object ? '{' : '[';
        if (value.empty()) {
            out_ += object ? '}' : ']';
            return;
        }
        // Example: an array of objects is not flat, so each object starts a line, while each
        // object holding only numbers stays inline as {"a": 1, "b": 2}. Array elements pass a null
        // key, so only a container directly under a listed member name is forced apart.
        const bool inlined = isFlat(value) && !listedOnePerLine(key);
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!first) out_ += inlined ? ", " : ",";
            first = false;
            if (!inlined) newline(depth + 1);
            const char* memberKey = nullptr;
            if (object) {
                out_ += Json(it.key()).dump();
                out_ += ": ";
                memberKey = it.key().c_str();
            }
            write(*it, depth + 1, memberKey);
        }
        if (!inlined) newline(depth);
        out_ += object ? '}' : ']';
    }

    std::string take() { return std::move(out_); }

private:
    static bool isFlat(const Json& value) {
        return std::none_of(value.begin(), value.end(),
                            [](const Json& member) { return member.is_structured(); });
    }

    bool listedOnePerLine(const char* key) const {
        if (key == nullptr) return false;
        return std::any_of(oneItemPerLine_.begin(), oneItemPerLine_.end(),
                           [key](const char* name) { return std::strcmp(name, key) == 0; });
    }

    void newline(int depth) {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth) * 2, ' ');
    }

    std::initializer_list<const char*> oneItemPerLine_;
    std::string out_;
};

}  // namespace

std::string layOutJson(const nlohmann::ordered_json& document,
                       std::initializer_list<const char*> oneItemPerLine) {
    Layout layout(oneItemPerLine);
    layout.write(document, 0, nullptr);
    std::string text = layout.take();
    text += '\n';
    return text;
}

}  // namespace thrymax
