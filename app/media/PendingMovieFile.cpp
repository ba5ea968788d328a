#include "app/media/PendingMovieFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/media/ExportMessages.h"

namespace kavren::media {

namespace fs = std::filesystem;

namespace {

// The temporary name is "." + stem + "." + randomDigits hex digits + suffix.
constexpr std::string_view kSuffix = ".partial";
constexpr int kRandomDigits = 8;
constexpr long kNameOverhead = 2 + kRandomDigits + static_cast<long>(kSuffix.size());

bool isBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string inQuotes(const fs::path& p) { return "“" + p.string() + "”"; }

std::string errnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

// Flushes a file or folder to the disk; 0, or the errno of the failure.
int syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return result;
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

bool isTemporaryName(const std::string& entry, const std::string& stem) {
    if (entry.size() != stem.size() + kNameOverhead || entry[0] != '.' || entry.compare(1, stem.size(), stem) != 0 ||
        entry[stem.size() + 1] != '.' || !entry.ends_with(kSuffix))
        return false;
    const std::string_view digits(entry.data() + stem.size() + 2, kRandomDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool sameFile(int fd, const fs::path& path) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Removes temporary files of this naming that no running export holds: left by a crash or a kill.
// Anything that cannot be checked is left alone.
void removeStaleTemporaries(const fs::path& folder, const std::string& stem) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isTemporaryName(it->path().filename().string(), stem)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            sameFile(fd, it->path()))
            ::unlink(it->path().c_str());
        ::close(fd);
    }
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

}  // namespace

void PendingMovieFile::checkTarget(const std::string& target) {
    if (isBlank(target)) throw MovieWriteError(exportMessage::noOutputPath);
    std::error_code ec;
    const fs::path path(target);
    // A trailing separator also means a folder, whether or not one exists yet.
    if (!path.has_filename() || fs::is_directory(path, ec)) throw MovieWriteError(exportMessage::outputIsFolder);
}

PendingMovieFile::PendingMovieFile(std::string target) : target_(std::move(target)) {
    checkTarget(target_);
    const fs::path path = fs::absolute(fs::path(target_));
    const fs::path folder = path.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw MovieWriteError("The folder " + inQuotes(folder) + " couldn’t be created: " + ec.message() + ".");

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
        // Another export's clean-up may have taken the new file between its creation and the lock;
        // then it is gone or going, and another name is tried. Where the file system has no locks,
        // clean-ups cannot lock either and so never remove it.
        const bool lockedOrUnlockable = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (lockedOrUnlockable && sameFile(fd, candidate)) {
            lock_ = fd;
            temporary_ = candidate.string();
            return;
        }
        ::close(fd);
        lastError = EEXIST;
    }
    throw MovieWriteError("The movie couldn’t be written into the folder " + inQuotes(folder) + ": " +
                          errnoText(lastError) + ".");
}

PendingMovieFile::~PendingMovieFile() { discard(); }

bool PendingMovieFile::targetExists() const {
    struct stat there {};
    return ::lstat(target_.c_str(), &there) == 0 || errno != ENOENT;
}

void PendingMovieFile::release() {
    done_ = true;
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

void PendingMovieFile::discard() {
    if (done_) return;
    // Removed while still locked, so no clean-up elsewhere can mistake it for a leftover.
    std::error_code ec;
    fs::remove(temporary_, ec);
    release();
}

bool PendingMovieFile::commit(ExistingFile existing) {
    if (done_) throw MovieWriteError(exportMessage::failed);
    if (const int error = syncPath(temporary_, O_RDONLY)) {
        discard();
        throw MovieWriteError(exportMessage::writeFailure(error, exportMessage::failed));
    }
    std::error_code ec;
    // The target may have become a folder while the movie was written; never replace a folder.
    if (fs::is_directory(target_, ec)) {
        discard();
        throw MovieWriteError(exportMessage::outputIsFolder);
    }
    if (existing == ExistingFile::keep) {
        const int error = renameWithoutReplacing(temporary_.c_str(), target_.c_str());
        if (error == EEXIST) {
            discard();
            return false;
        }
        ec = std::error_code(error, std::generic_category());
    } else {
        fs::rename(temporary_, target_, ec);
    }
    if (ec) {
        discard();
        throw MovieWriteError("The finished movie couldn’t replace " + inQuotes(target_) + ": " + ec.message() + ".");
    }
    release();
    // The rename itself survives a crash only once the folder is on the disk too.
    syncPath(fs::absolute(fs::path(target_)).parent_path().string(), O_RDONLY | O_DIRECTORY);
    return true;
}

}  // namespace kavren::media
