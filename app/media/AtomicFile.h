#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "app/media/FileStamp.h"

namespace kavren::media {

// What completing a file does with a file already at its target.
enum class ExistingFile {
    replace,  // the new file takes its place
    keep,     // the earlier file stays and the new one is discarded
};

// Whether the target's folder is made when it is missing.
enum class MissingFolder { fail, create };

// A failure of the atomic writer: the step that failed and the system's error (an errno value, 0
// where there is none). `what()` names the path and the reason, for logs; callers show sentences of
// their own.
class AtomicWriteError : public std::runtime_error {
public:
    enum class Step {
        target,     // blank, or names a folder
        folder,     // the folder could not be made
        temporary,  // no temporary file could be made in the folder
        write,      // writing or flushing the temporary file
        replace,    // the rename over the target
    };
    AtomicWriteError(Step step, int code, const std::string& what) : std::runtime_error(what), step(step), code(code) {}
    Step step;
    int code;
};

// The one way user data reaches the disk: projects and movies are written into a temporary file
// beside the target, flushed (fsync) and renamed over it only when everything reached the disk, so
// a failed, abandoned or killed write leaves an earlier file at the target as it was.
//
// The temporary file is hidden, "." + the target's name (shortened where the whole would pass the
// folder's name limit) + "." + 8 hex digits + ".partial", and locked (flock) while this object
// holds it. A process that dies while writing leaves it behind unlocked; the next AtomicFile for
// the same target, and `removeLeftovers`, remove such leftovers of its naming, never one that a
// running writer still holds.
class AtomicFile {
public:
    // Checks the target (not blank, not a folder), makes its folder when asked, removes stale
    // temporary files of this target and creates a new, empty, locked temporary file. Throws
    // AtomicWriteError; nothing is left on disk then.
    explicit AtomicFile(std::string target, MissingFolder folder = MissingFolder::fail);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return target_; }
    const std::string& temporaryPath() const { return temporary_; }
    // Whether anything (a file, a folder, a dangling link) is at the target, or it cannot be told.
    bool targetExists() const;

    // Appends the bytes to the temporary file, every one of them or a throw (AtomicWriteError,
    // step `write`, "disk full" as ENOSPC); the file is discarded then. For writers that write the
    // temporary path themselves (the movie muxer) this is not needed.
    void write(std::string_view bytes);

    // Flushes the temporary file to the disk and renames it to the target. A file already at the
    // target lends its permissions. With `keep`, a file already at the target (checked by the
    // rename itself where the file system allows) wins: the temporary file is removed and the
    // result is false. On failure the temporary file is removed, the target is left as it was, and
    // AtomicWriteError is thrown. Returns whether the new file is now at the target.
    bool commit(ExistingFile existing = ExistingFile::replace);
    // After a commit that placed the file: its stamp as it took the target's place, taken before
    // the rename (which keeps file, size and modification time), so a change by anyone else
    // after it shows. That of a missing file before.
    const FileStamp& committedStamp() const { return committed_; }
    // Removes the temporary file now. Safe to call more than once.
    void discard();

private:
    [[noreturn]] void fail(AtomicWriteError::Step step, int code, const std::string& what);
    void release();

    std::string target_;
    std::string temporary_;
    FileStamp committed_;
    int fd_ = -1;  // the temporary file, open for writing and flock-ed while held
    bool done_ = false;
};

// Removes the unlocked leftovers of AtomicFile's naming beside `target` (left by a killed or crashed
// writer), never the temporary file of a running writer. Anything that cannot be checked stays.
void removeLeftovers(const std::string& target);
// The same for every target in `folder` whose name `isTarget` accepts: for a folder of files
// named by a rule (the autosave copies), where the target a leftover was meant for may never have
// been placed. A target name near the folder's name limit reaches `isTarget` shortened, as the
// temporary name holds it.
void removeLeftoversIn(const std::string& folder, const std::function<bool(std::string_view name)>& isTarget);

// The system calls the writer makes to put bytes on the disk, replaceable by tests to play a disk
// that fills or a flush that fails. `write` and `fsync` behave as the system's do (-1 and errno on
// failure).
struct DiskCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
};
// While one lives, every AtomicFile makes its calls through `calls`; the earlier calls return after.
// For tests only: not thread safe against writers running at the same time.
class ScopedDiskCalls {
public:
    explicit ScopedDiskCalls(DiskCalls calls);
    ~ScopedDiskCalls();
    ScopedDiskCalls(const ScopedDiskCalls&) = delete;
    ScopedDiskCalls& operator=(const ScopedDiskCalls&) = delete;

private:
    DiskCalls earlier_;
};

}  // namespace kavren::media
