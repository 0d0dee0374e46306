#pragma once
// Lays out a JSON document for reading and diffing: two spaces of indent per level, and a
// container whose members are all plain values (a DPI stage, a macro event, a row of flags) on
// one line of its own. Members named in `oneItemPerLine` (lists of sentences) always get a line
// per item. The values themselves are written by the JSON library.

#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace thrymax {

std::string layOutJson(const nlohmann::ordered_json& document,
                       std::initializer_list<const char*> oneItemPerLine = {});

}  // namespace thrymax
