#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/CowList.h"
#include "model/core/Json.h"
#include "model/core/Uuid.h"
#include "model/project/Composition.h"
#include "model/project/Footage.h"
#include "model/project/ProjectBin.h"
#include "model/project/RenderItem.h"

namespace kavren {

// The whole document, a plain value. Copies share the compositions and layers neither changes
// (see CowList), so the editor's undo snapshots cost what each edit touched. Ids are not checked
// for uniqueness and references are not resolved.
struct Project {
    static constexpr std::string_view formatTag = "kavrenvfx";

    std::string format{formatTag};
    std::int64_t version = 1;  // kept as read and written back unchanged
    std::string name;
    std::vector<FootageItem> footage;
    CowList<Composition> compositions;
    std::vector<RenderItem> renderQueue;  // queue order
    std::vector<ProjectBin> bins;

    Project() = default;
    Project(std::string name, std::vector<FootageItem> footage, std::vector<Composition> compositions,
            std::vector<RenderItem> renderQueue, std::vector<ProjectBin> bins);

    // The demonstration project a new document starts as: fresh ids on every call.
    static Project makeDefault();

    // The first composition from index 0 with this id, or null. The pointer lives until
    // `compositions` changes; the non-const one makes that composition this project's own.
    const Composition* composition(const Uuid& compID) const;
    Composition* composition(const Uuid& compID);

    friend bool operator==(const Project&, const Project&) = default;
    // Only "name" is required; missing or null lists read as empty, a missing "format" as
    // "kavrenvfx" and a missing "version" as 1. The format is not checked here (see ProjectFile).
    static Project fromJson(const Json& j);
    void write(json::Writer& out) const;
    Json toJson() const { return json::tree(*this); }
};

}  // namespace kavren
