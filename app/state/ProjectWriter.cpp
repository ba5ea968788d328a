#include "app/state/ProjectWriter.h"

#include <exception>

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include "app/state/AppState.h"
#include "model/project/ProjectFile.h"

namespace kavren {

std::optional<std::string> encodeProject(const Project& project) {
    try {
        return ProjectFile::data(project);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

ProjectWrite writeProjectFile(const QUrl& url, const std::string& bytes, media::ExistingFile existing,
                              media::FileStamp& written) {
    if (!url.isLocalFile()) return ProjectWrite::failed;
    const QFileInfo info(url.toLocalFile());
    const QString path = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.filePath();
    const QByteArray encoded = QFile::encodeName(path);
    if (existing == media::ExistingFile::replace && info.exists() && ::access(encoded.constData(), W_OK) != 0)
        return ProjectWrite::failed;
    try {
        media::AtomicFile file(encoded.toStdString());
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
