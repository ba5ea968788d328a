#pragma once

// Reading a document whose bulk is a few large records (a project's compositions) one record at a
// time: their texts are found first, then each is parsed, decoded and its tree freed before the
// next, so that the next tree is built in the memory the last one left rather than in fresh pages
// (faulting in the whole tree of a large file took half of reading it).

#include <string_view>
#include <vector>

#include "model/core/Json.h"

namespace kavren::json {

// Parses a document as parse() does, except that the items of the root object's array under `key`
// are not read: that array is left empty and the texts of its items, all objects, are given in
// `items` in order, to be read with parseItem(). False, with `root` holding what was built, for any
// text this reader does not take (a fault, a byte-order mark, the key twice, an item that is not an
// object): parse() then reads it, the slow way, and names the fault. Throws std::bad_alloc.
bool parseSettingAside(std::string_view text, std::string_view key, Json& root, std::vector<std::string_view>& items);

// One item's text, nested `depth` containers deep in its document (2 for an item of an array in
// the root object), as parse() reads it in place. False as parseSettingAside() is false.
bool parseItem(std::string_view text, int depth, Json& out);

}  // namespace kavren::json
