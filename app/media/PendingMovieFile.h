#pragma once

#include <string>

namespace kavren::media {

// What completing a movie does with a file already at its target.
enum class ExistingFile {
    replace,  // the movie takes its place
    keep,     // the earlier file stays and the movie is discarded
};

// The temporary file beside a movie's target that the movie is written into. It replaces the
// target only when `commit` succeeds, so a failed or abandoned export leaves any earlier file at
// the target as it was.
//
// The temporary file is hidden, named after the target (shortened where the name would pass the
// folder's name limit) and locked (flock) while this object holds it. A process that dies while
// writing leaves it behind unlocked; the next PendingMovieFile for the same target removes such
// leftovers of its naming, never one that a running export still holds.
class PendingMovieFile {
public:
    // Throws MovieWriteError when the target cannot take a movie at all: an empty or blank path,
    // or one that names a folder. Touches nothing on disk.
    static void checkTarget(const std::string& target);

    // Checks the target, creates its folder (with any missing parents), removes stale temporary
    // files of this target and creates a new, empty temporary file in that folder. Throws
    // MovieWriteError with the reason on failure.
    explicit PendingMovieFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~PendingMovieFile();
    PendingMovieFile(const PendingMovieFile&) = delete;
    PendingMovieFile& operator=(const PendingMovieFile&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }
    // Whether anything (a file, a folder, a dangling link) is at the target, or it cannot be told.
    bool targetExists() const;

    // Flushes the temporary file to the disk and renames it to the target. With `keep`, a file
    // already at the target (checked by the rename itself where the file system allows) wins: the
    // temporary file is removed and the result is false. On failure the temporary file is removed,
    // the target is left as it was, and MovieWriteError is thrown. Returns whether the movie is now
    // at the target.
    bool commit(ExistingFile existing = ExistingFile::replace);
    // Removes the temporary file now. Safe to call more than once.
    void discard();

private:
    void release();

    std::string target_;
    std::string temporary_;
    int lock_ = -1;  // the temporary file, open and flock-ed while held
    bool done_ = false;
};

}  // namespace kavren::media
