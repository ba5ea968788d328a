#include "model/project/ProjectFile.h"

namespace kavren {

ProjectReadError::ProjectReadError(const std::string& message) : json::ReadError({}, message) {}

ProjectReadError::ProjectReadError(const json::ReadError& cause) : json::ReadError(cause) {}

namespace ProjectFile {

std::string data(const Project& project) {
    try {
        return json::serialize(project.toJson());
    } catch (const Json::exception& e) {
        // The writer refuses text that is not UTF-8; nothing could read such a file back.
        throw json::WriteError(std::string("The project holds text that cannot be saved (") + e.what() + ").");
    }
}

Project project(std::string_view bytes) {
    Project p;
    try {
        p = Project::fromJson(json::parse(bytes));
    } catch (const json::ReadError& e) {
        throw ProjectReadError(e);
    }
    // Checked only after a successful read, so another kind of JSON file usually fails above.
    if (p.format != Project::formatTag) throw ProjectReadError(std::string(notAProjectMessage));
    return p;
}

}  // namespace ProjectFile

}  // namespace kavren
