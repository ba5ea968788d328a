#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/core/Json.h"
#include "model/core/Uuid.h"

namespace kavren {

// A folder of the project panel. Compositions and footage name theirs by `folderID`.
struct ProjectBin {
    Uuid id;
    std::string name;
    std::optional<Uuid> parentID;  // the enclosing bin; absent at top level
    std::int64_t label = 0;

    friend bool operator==(const ProjectBin&, const ProjectBin&) = default;
    // "id", "name" and "label" are required (a bin without "label" does not read); "parentID"
    // may be missing.
    static ProjectBin fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
