#include "app/state/DocumentJobs.h"

#include <charconv>
#include <exception>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/media/AtomicFile.h"
#include "app/state/ProjectWriter.h"
#include "model/project/DuplicateIDs.h"
#include "model/project/ProjectFile.h"

namespace kavren {

namespace {

QString copyName(int n) {
    return n == 1 ? QStringLiteral("Autosave.kavrenvfx") : QStringLiteral("Autosave %1.kavrenvfx").arg(n);
}

// Whether `name` is one copyName gives: the plain name, or a number from 2 in its plain decimal form.
bool isCopyName(std::string_view name) {
    constexpr std::string_view plain = "Autosave.kavrenvfx";
    constexpr std::string_view head = "Autosave ";
    constexpr std::string_view tail = ".kavrenvfx";
    if (name == plain) return true;
    if (!name.starts_with(head) || !name.ends_with(tail)) return false;
    const std::string_view digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() && n >= 2 && digits.front() != '0';
}

ReadProject refused(QString reason) { return {std::nullopt, 0, std::move(reason), {}}; }

// AtomicFile's unlocked temporary files beside the project's file and its render-queue outputs.
void removeLeftoversOfKilledWrites(const QUrl& url, const Project& project) {
    media::removeLeftovers(QFile::encodeName(url.toLocalFile()).toStdString());
    for (const RenderItem& item : project.renderQueue) media::removeLeftovers(item.outputPath);
}

}  // namespace

SavedFile saveProjectFile(const Project& project, const QUrl& url) {
    SavedFile saved;
    const auto bytes = encodeProject(project);
    saved.written =
        bytes && writeProjectFile(url, *bytes, media::ExistingFile::replace, saved.stamp) == ProjectWrite::written;
    return saved;
}

void removeLeftoversOfKilledAutoSaves(const QString& folder) {
    media::removeLeftoversIn(QFile::encodeName(folder).toStdString(), isCopyName);
}

SavedCopy saveAutoSaveCopy(const Project& project, const QString& folder) {
    const QDir dir(folder);
    removeLeftoversOfKilledAutoSaves(folder);
    const auto bytes = encodeProject(project);
    // The plain name first, then the first numbered one free. Looking first skips the names taken
    // long ago cheaply; the rename that refuses an existing name settles a race with another
    // editor choosing at the same moment, which then moves on to the next number.
    for (int n = 1; bytes && n < std::numeric_limits<int>::max(); ++n) {
        const QString path = dir.filePath(copyName(n));
        if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) continue;
        const QUrl url = QUrl::fromLocalFile(path);
        SavedCopy copy;
        const ProjectWrite result = writeProjectFile(url, *bytes, media::ExistingFile::keep, copy.stamp);
        if (result == ProjectWrite::taken) continue;
        if (result == ProjectWrite::failed) break;
        copy.url = url;
        return copy;
    }
    return {};
}

ReadProject readProjectFile(const QUrl& url) {
    if (!url.isLocalFile()) return refused(QStringLiteral("Only files on this computer can be opened."));
    const QString path = url.toLocalFile();
    // The reader cannot tell a missing file from one it may not read; the person can act on each.
    if (!QFileInfo::exists(path)) return refused(QStringLiteral("The file doesn\u2019t exist."));
    const media::FileStamp stamp = projectFileStamp(url);
    try {
        Project project = ProjectFile::read(std::filesystem::path(QFile::encodeName(path).toStdString()));
        const std::size_t renewed = renewDuplicateIDs(project);
        removeLeftoversOfKilledWrites(url, project);
        return {std::move(project), renewed, {}, stamp};
    } catch (const json::ReadError& e) {
        return refused(QString::fromStdString(ProjectFile::readableReason(e)));
    } catch (const std::exception&) {
        return refused(QString::fromUtf8(ProjectFile::outOfMemoryMessage.data(),
                                         qsizetype(ProjectFile::outOfMemoryMessage.size())));
    }
}

}  // namespace kavren
