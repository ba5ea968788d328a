#include "app/state/ProjectWriter.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include <QFile>

#include <unistd.h>

#include "app/state/AppState.h"
#include "model/project/ProjectFile.h"

namespace kavren {

namespace fs = std::filesystem;

std::optional<std::string> encodeProject(const Project& project) {
    try {
        return ProjectFile::data(project);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// As many links in a row as the system itself follows before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;

// The file a save of `path` replaces: the end of the chain of links it starts, each followed as the
// system would, so that a link to a file that is missing (yet) is written through as well as one
// to a file that exists. None for a chain that loops or runs too long.
std::optional<fs::path> fileBehindLinks(fs::path path) {
    for (int followed = 0; followed <= kMostLinksFollowed; ++followed) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

}  // namespace

ProjectWrite writeProjectFile(const QUrl& url, const std::string& bytes, media::ExistingFile existing,
                              media::FileStamp& written) {
    if (!url.isLocalFile()) return ProjectWrite::failed;
    fs::path path(QFile::encodeName(url.toLocalFile()).toStdString());
    // With `keep` a link, dangling or not, is something at the target and stays.
    if (existing == media::ExistingFile::replace) {
        const std::optional<fs::path> behind = fileBehindLinks(path);
        if (!behind) return ProjectWrite::failed;
        path = *behind;
    }
    std::error_code ec;
    if (existing == media::ExistingFile::replace && fs::exists(path, ec) && ::access(path.c_str(), W_OK) != 0)
        return ProjectWrite::failed;
    try {
        media::AtomicFile file(path.string());
        file.write(bytes);
        if (!file.commit(existing)) return ProjectWrite::taken;
        written = file.committedStamp();
        return ProjectWrite::written;
    } catch (const media::AtomicWriteError&) {
        return ProjectWrite::failed;
    }
}

media::FileStamp projectFileStamp(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    return media::fileStamp(QFile::encodeName(url.toLocalFile()).toStdString());
}

bool sameContents(const media::FileStamp& a, const media::FileStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modifiedNs == b.modifiedNs;
}

void AppState::stampFile(const QUrl& url, const media::FileStamp& stamp) {
    stampedPath_ = url.toLocalFile();
    stamp_ = stamp;
}

bool AppState::changedOnDisk(const QUrl& url) const {
    if (!url.isLocalFile()) return false;
    const media::FileStamp expected = url.toLocalFile() == stampedPath_ ? stamp_ : media::FileStamp{};
    return !sameContents(projectFileStamp(url), expected);
}

}  // namespace kavren
