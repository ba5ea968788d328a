/*
 * Probes a footage file before import. A movie is opened with the frame extractor for its size,
 * duration and rate, while a still has only its displayed size read. Each probe starts as
 * unreadable and becomes readable only once the reads succeed.
 */
#include "app/state/FootageProbe.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <QFile>
#include <QFileInfo>

#include "app/media/MovieDataEnd.h"
#include "app/media/MovieFrameExtractor.h"
#include "app/render/footage/StillLoader.h"

namespace kavren {

namespace {

// The extractor's reason for a file that opened but has no video stream. Its public interface tells
// that case apart only by this sentence, so it is compared here and nowhere else.
constexpr std::string_view noVideoTrackReason = "The movie has no video track.";

// QFile::encodeName gives the path in the local file system's 8-bit encoding, which the media
// readers take.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

bool isMovieFile(const QUrl& url) {
    const QString extension = QFileInfo(url.path()).suffix().toLower();
    return extension == QStringLiteral("mov") || extension == QStringLiteral("mp4") ||
           extension == QStringLiteral("m4v") || extension == QStringLiteral("qt");
}

FootageProbe probeMovie(const QString& path) {
    FootageProbe probe;
    media::MovieFrameExtractor movie(localPath(path));
    if (!movie.isReadable()) {
        // Only that exact sentence means no video stream; any other error text, empty included,
        // counts as unreadable.
        probe.outcome = movie.error() == noVideoTrackReason ? FootageProbe::Outcome::noVideoTrack
                                                            : FootageProbe::Outcome::unreadable;
        return probe;
    }
    const media::MovieInfo& info = movie.info();
    probe.outcome = FootageProbe::Outcome::readable;
    probe.size = QSize(std::max(info.size.width(), 1), std::max(info.size.height(), 1));
    // A NaN, infinite, zero or negative duration becomes 0.
    probe.duration = std::isfinite(info.duration) && info.duration > 0 ? info.duration : 0;
    // The file is read again by path for where its data ends. Only an earlier end shortens it:
    // stated 10 s with data to 6.5 s gives duration 6.5 and statedDuration 10.
    if (const std::optional<double> end = media::movieDataEnd(localPath(path)); end && *end < probe.duration) {
        probe.statedDuration = probe.duration;
        probe.duration = *end;
    }
    // A non-finite rate becomes 0; a finite one is kept as stated.
    probe.frameRate = std::isfinite(info.frameRate) ? info.frameRate : 0;
    return probe;
}

FootageProbe probeStill(const QString& path) {
    FootageProbe probe;
    const std::optional<QSize> size = footage::stillDisplaySize(localPath(path));
    // No size leaves the default outcome, unreadable.
    if (!size) return probe;
    probe.outcome = FootageProbe::Outcome::readable;
    probe.size = *size;
    return probe;
}

}  // namespace kavren
