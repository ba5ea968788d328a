#pragma once

// What the import learns of a footage file before anything enters the project: its displayed size
// and, for a movie, its duration and rate. Apart from the editor state so that it can be tested
// alone.

#include <optional>

#include <QSize>
#include <QString>
#include <QUrl>

namespace kavren {

struct FootageProbe {
    enum class Outcome { readable, unreadable, noVideoTrack };

    Outcome outcome = Outcome::unreadable;
    QSize size;            // displayed pixels, each side at least 1
    double duration = 0;   // seconds, finite and not negative; movies only
    double frameRate = 0;  // nominal, as the file says; movies only
    // A movie whose data ends early: the length its header states, while `duration` is where its
    // data ends.
    std::optional<double> statedDuration;

    bool readable() const { return outcome == Outcome::readable; }
};

// A file whose extension, lowercased, is mov, mp4, m4v or qt is imported as a movie, every other as
// a still; the contents are not looked at.
bool isMovieFile(const QUrl& url);

// Opens the movie and reads its first video stream's displayed size, duration and rate. A file that
// opens but holds no video stream is `noVideoTrack`; every other failure `unreadable`. A movie cut
// short (see media::movieDataEnd) has the length of its data as its duration.
FootageProbe probeMovie(const QString& path);

// Reads the still's header only, never its pixels: the size it is shown at (its orientation
// applied as the footage loader applies it). `unreadable` when no image reader takes the file.
FootageProbe probeStill(const QString& path);

}  // namespace kavren
