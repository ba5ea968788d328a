#include "app/media/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/media/FileTexts.h"

namespace kavren::media {

namespace fs = std::filesystem;

namespace {

// The temporary name is "." + stem + "." + randomDigits hex digits + suffix.
constexpr std::string_view kSuffix = ".partial";
constexpr int kRandomDigits = 8;
constexpr long kNameOverhead = 2 + kRandomDigits + static_cast<long>(kSuffix.size());

DiskCalls diskCalls{&::write, &::fsync};

// Flushes a folder to the disk, so that a rename in it survives a crash.
void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The target's name, cut (between UTF-8 sequences) so that the temporary name fits the folder's
// limit: a target whose own name is near that limit must still be writable.
std::string temporaryStem(const std::string& name, const fs::path& folder) {
    long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (nameMax <= 0) nameMax = 255;
    const auto room = static_cast<std::size_t>(std::max(nameMax - kNameOverhead, 0L));
    if (name.size() <= room) return name;
    std::size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    return name.substr(0, cut);
}

// The target name (as temporaryStem left it) that a temporary name of this naming was made for;
// none for any other name.
std::optional<std::string_view> stemOfTemporary(std::string_view entry) {
    if (entry.size() < static_cast<std::size_t>(kNameOverhead) || entry[0] != '.' || !entry.ends_with(kSuffix))
        return std::nullopt;
    const std::size_t stemSize = entry.size() - static_cast<std::size_t>(kNameOverhead);
    if (entry[stemSize + 1] != '.') return std::nullopt;
    const std::string_view digits = entry.substr(stemSize + 2, kRandomDigits);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    return entry.substr(1, stemSize);
}

bool sameFile(int fd, const fs::path& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Removes temporary files of this naming, made for a target whose stem `ours` accepts, that no
// running writer holds: left by a crash or a kill.
void removeStaleTemporaries(const fs::path& folder, const std::function<bool(std::string_view stem)>& ours) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<std::string_view> stem = stemOfTemporary(name);
        if (!stem || !ours(*stem)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            sameFile(fd, it->path()))
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

void removeStaleTemporaries(const fs::path& folder, const std::string& stem) {
    removeStaleTemporaries(folder, [&stem](std::string_view candidate) { return candidate == stem; });
}

// Renames `from` to `to` unless something is at `to`: 0, EEXIST, or the errno of another failure.
int renameWithoutReplacing(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // File systems without that flag: a hard link refuses an existing name just as well.
    if (::link(from, to) == 0) {
        ::unlink(from);
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // Nor hard links (FAT, some network shares): look, then rename, leaving a narrow race open.
    struct stat there {};
    if (::lstat(to, &there) == 0) return EEXIST;
    return ::rename(from, to) == 0 ? 0 : errno;
}

fs::path absoluteTarget(const std::string& target) {
    std::error_code ec;
    fs::path path = fs::absolute(fs::path(target), ec);
    return ec ? fs::path(target) : path;
}

}  // namespace

AtomicFile::AtomicFile(std::string target, MissingFolder missing) : target_(std::move(target)) {
    using Step = AtomicWriteError::Step;
    std::error_code ec;
    const fs::path path = absoluteTarget(target_);
    // A trailing separator also means a folder, whether or not one exists yet.
    if (isBlank(target_) || !fs::path(target_).has_filename() || fs::is_directory(path, ec))
        throw AtomicWriteError(Step::target, EISDIR, "no file can be written at " + inQuotes(target_));
    const fs::path folder = path.parent_path();
    if (missing == MissingFolder::create) {
        fs::create_directories(folder, ec);
        if (ec)
            throw AtomicWriteError(Step::folder, ec.value(),
                                   "the folder " + inQuotes(folder) + " couldn’t be created: " + ec.message());
    }

    // A hidden name in the same folder, so that the final rename stays on one file system.
    const std::string stem = temporaryStem(path.filename().string(), folder);
    removeStaleTemporaries(folder, stem);
    std::random_device entropy;
    std::mt19937 random(entropy());
    int lastError = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char digits[kRandomDigits + 1];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(random()));
        const fs::path candidate = folder / ("." + stem + "." + digits + std::string(kSuffix));
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            lastError = errno;
            if (lastError != EEXIST) break;
            continue;
        }
        // Another writer's clean-up may have taken the new file between its creation and the lock;
        // then it is gone or going, and another name is tried. Where the file system has no locks,
        // clean-ups cannot lock either and so never remove it.
        const bool lockedOrUnlockable = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (lockedOrUnlockable && sameFile(fd, candidate)) {
            fd_ = fd;
            temporary_ = candidate.string();
            return;
        }
        ::close(fd);
        lastError = EEXIST;
    }
    throw AtomicWriteError(Step::temporary, lastError,
                           "no file could be made in the folder " + inQuotes(folder) + ": " + errnoText(lastError));
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::targetExists() const {
    struct stat there {};
    return ::lstat(target_.c_str(), &there) == 0 || errno != ENOENT;
}

void AtomicFile::release() {
    done_ = true;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void AtomicFile::discard() {
    if (done_) return;
    // Removed while still locked, so no clean-up elsewhere can mistake it for a leftover.
    ::unlink(temporary_.c_str());
    release();
}

void AtomicFile::fail(AtomicWriteError::Step step, int code, const std::string& what) {
    discard();
    throw AtomicWriteError(step, code, what + ": " + errnoText(code));
}

void AtomicFile::write(std::string_view bytes) {
    using Step = AtomicWriteError::Step;
    if (done_) throw AtomicWriteError(Step::write, EBADF, inQuotes(target_) + " is already complete");
    while (!bytes.empty()) {
        const ssize_t n = diskCalls.write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A write that makes no progress without an error is a full disk by another name.
        if (n <= 0) fail(Step::write, n < 0 ? errno : ENOSPC, "writing " + inQuotes(temporary_));
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool AtomicFile::commit(ExistingFile existing) {
    using Step = AtomicWriteError::Step;
    if (done_) throw AtomicWriteError(Step::write, EBADF, inQuotes(target_) + " is already complete");
    // File systems that allocate late (or over the network) report a full disk only here.
    if (diskCalls.fsync(fd_) != 0) fail(Step::write, errno, "flushing " + inQuotes(temporary_));
    // A temporary file taken away (or replaced) meanwhile no longer holds what was written.
    if (!sameFile(fd_, temporary_)) fail(Step::write, ENOENT, "keeping " + inQuotes(temporary_));
    std::error_code ec;
    // The target may have become a folder while the file was written; never replace a folder.
    if (fs::is_directory(target_, ec)) fail(Step::target, EISDIR, "replacing " + inQuotes(target_));
    struct stat earlier {};
    if (::stat(target_.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode)) ::fchmod(fd_, earlier.st_mode & 07777);
    const FileStamp stamp = fileStamp(fd_);
    int error = 0;
    if (existing == ExistingFile::keep) {
        error = renameWithoutReplacing(temporary_.c_str(), target_.c_str());
        if (error == EEXIST) {
            discard();
            return false;
        }
    } else if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = errno;
    }
    if (error) fail(Step::replace, error, "replacing " + inQuotes(target_));
    committed_ = stamp;
    release();
    syncFolder(absoluteTarget(target_).parent_path());
    return true;
}

void removeLeftovers(const std::string& target) {
    if (isBlank(target)) return;
    const fs::path path = absoluteTarget(target);
    if (!path.has_filename()) return;
    removeStaleTemporaries(path.parent_path(), temporaryStem(path.filename().string(), path.parent_path()));
}

void removeLeftoversIn(const std::string& folder, const std::function<bool(std::string_view name)>& isTarget) {
    if (isBlank(folder) || !isTarget) return;
    removeStaleTemporaries(absoluteTarget(folder), isTarget);
}

ScopedDiskCalls::ScopedDiskCalls(DiskCalls calls) : earlier_(diskCalls) { diskCalls = calls; }

ScopedDiskCalls::~ScopedDiskCalls() { diskCalls = earlier_; }

}  // namespace kavren::media
