/*
 * Helpers shared by the state tests. smallProject builds a cheap one-composition project, and show
 * hands it to a state. ProjectFolder writes raw bytes or a serialised project into a temporary
 * folder and reads a project back, turning read errors into an empty result.
 */
#include "tests/app/state/StateTestSupport.h"

#include <exception>

#include <QFile>

#include <gtest/gtest.h>

#include "model/project/LayerFactories.h"
#include "model/project/ProjectFile.h"

namespace kavren::testing {

Project smallProject(const std::string& compName, std::int64_t width, std::int64_t height) {
    Composition comp = Composition::make(compName, width, height, 25, 4);
    comp.layers.push_back(LayerFactory::solid("Red", comp, RGBA{1, 0, 0, 1}, double(width) / 2, double(height) / 2));
    return Project("Small Project", {}, {std::move(comp)}, {}, {});
}

void show(AppState& state, const Project& project) {
    // The project is set first, so the composition id that follows names one of its compositions;
    // the project must have at least one.
    state.setProject(project);
    state.setActiveCompID(project.compositions.front().id);
}

QUrl ProjectFolder::put(const QString& name, const QByteArray& bytes) const {
    QFile f(dir.filePath(name));
    // A failed open or a short write records a non-fatal test failure but still returns the URL,
    // so the test goes on and fails on what it reads.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
    return file(name);
}

QUrl ProjectFolder::putProject(const QString& name, const Project& project) const {
    return put(name, QByteArray::fromStdString(ProjectFile::data(project)));
}

std::optional<Project> ProjectFolder::readBack(const QUrl& url) {
    try {
        // Any standard exception from reading, such as a missing or malformed file, becomes
        // nullopt for the caller to assert on.
        return ProjectFile::read(url.toLocalFile().toStdString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace kavren::testing
