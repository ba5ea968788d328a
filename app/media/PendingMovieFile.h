#pragma once

#include <optional>
#include <string>

#include "app/media/AtomicFile.h"

namespace kavren::media {

// The temporary file beside a movie's target that the movie is written into: the atomic writer
// (AtomicFile) with the export's sentences for its failures. It replaces the target only when
// `commit` succeeds, so a failed or abandoned export leaves any earlier file at the target as it
// was, and its leftovers are removed as AtomicFile describes.
class PendingMovieFile {
public:
    // Throws MovieWriteError when the target cannot take a movie at all: an empty or blank path,
    // or one that names a folder. Touches nothing on disk.
    static void checkTarget(const std::string& target);

    // Checks the target, creates its folder (with any missing parents), removes stale temporary
    // files of this target and creates a new, empty temporary file in that folder. Throws
    // MovieWriteError with the reason on failure.
    explicit PendingMovieFile(std::string target);
    PendingMovieFile(const PendingMovieFile&) = delete;
    PendingMovieFile& operator=(const PendingMovieFile&) = delete;

    const std::string& target() const { return file_->target(); }
    const std::string& temporaryPath() const { return file_->temporaryPath(); }
    // Whether anything (a file, a folder, a dangling link) is at the target, or it cannot be told.
    bool targetExists() const { return file_->targetExists(); }

    // Flushes the temporary file to the disk and renames it to the target. With `keep`, a file
    // already at the target (checked by the rename itself where the file system allows) wins: the
    // temporary file is removed and the result is false. On failure the temporary file is removed,
    // the target is left as it was, and MovieWriteError is thrown. Returns whether the movie is now
    // at the target.
    bool commit(ExistingFile existing = ExistingFile::replace);
    // Removes the temporary file now. Safe to call more than once.
    void discard() { file_->discard(); }

private:
    std::optional<AtomicFile> file_;
};

}  // namespace kavren::media
