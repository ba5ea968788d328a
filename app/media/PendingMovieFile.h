#pragma once

#include <string>

namespace kavren::media {

// The temporary file beside a movie's target that the movie is written into. It replaces the
// target only when `commit` succeeds, so a failed or abandoned export leaves any earlier file at
// the target as it was.
class PendingMovieFile {
public:
    // Throws MovieWriteError when the target cannot take a movie at all: an empty or blank path,
    // or one that names a folder. Touches nothing on disk.
    static void checkTarget(const std::string& target);

    // Checks the target, creates its folder (with any missing parents) and creates a new, empty
    // temporary file in that folder. Throws MovieWriteError with the reason on failure.
    explicit PendingMovieFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~PendingMovieFile();
    PendingMovieFile(const PendingMovieFile&) = delete;
    PendingMovieFile& operator=(const PendingMovieFile&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }

    // Flushes the temporary file to the disk and renames it over the target. On failure the
    // temporary file is removed, the target is left as it was, and MovieWriteError is thrown.
    void commit();
    // Removes the temporary file now. Safe to call more than once.
    void discard();

private:
    std::string target_;
    std::string temporary_;
    bool done_ = false;
};

}  // namespace kavren::media
