#pragma once

// Small projects for the project panel's tests, built in code.

#include <string>
#include <utility>
#include <vector>

#include "app/project/ProjectEntries.h"
#include "model/project/Project.h"

namespace kavren::testing {

inline FootageItem footage(const std::string& name, const std::string& path, std::int64_t width, std::int64_t height,
                           double fps, double duration) {
    FootageItem item;
    item.id = Uuid::random();
    item.name = name;
    item.path = path;
    item.width = width;
    item.height = height;
    item.fps = fps;
    item.duration = duration;
    return item;
}

// A row as name and depth, for comparing whole lists.
using Row = std::pair<std::string, int>;

inline std::vector<Row> namesAndDepths(const std::vector<ProjectEntry>& entries) {
    std::vector<Row> rows;
    for (const ProjectEntry& e : entries) rows.emplace_back(e.name.toStdString(), e.depth);
    return rows;
}

// Folders Shots (top) > Plates, and Archive (top); compositions Comp 1 (top) and Shot A (in
// Shots); footage plate.png (in Plates) and logo.png (top). Stored in that order.
struct PanelProject {
    PanelProject()
        : shots{Uuid::random(), "Shots", std::nullopt, 1},
          plates{Uuid::random(), "Plates", shots.id, 2},
          archive{Uuid::random(), "Archive", std::nullopt, 0},
          comp1(Composition::make("Comp 1", 1920, 1080, 30, 8)),
          shotA(Composition::make("Shot A", 1280, 720, 24, 5)),
          plate(footage("plate.png", "/footage/plate.png", 6, 4, 0, 0)),
          logo(footage("logo.png", "/footage/logo.png", 6, 4, 0, 0)) {
        shotA.folderID = shots.id;
        plate.folderID = plates.id;
        project = Project("Panel", {plate, logo}, {comp1, shotA}, {}, {shots, plates, archive});
    }
    ProjectBin shots;
    ProjectBin plates;
    ProjectBin archive;
    Composition comp1;
    Composition shotA;
    FootageItem plate;
    FootageItem logo;
    Project project;
};

}  // namespace kavren::testing
