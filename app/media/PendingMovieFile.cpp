#include "app/media/PendingMovieFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "app/media/ExportMessages.h"

namespace kavren::media {

namespace fs = std::filesystem;

namespace {

bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string inQuotes(const fs::path& p) { return "“" + p.string() + "”"; }

std::string errnoText(int code) { return std::error_code(code, std::generic_category()).message(); }

// Flushes a file or folder to the disk; false when that fails.
bool syncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

void PendingMovieFile::checkTarget(const std::string& target) {
    if (isBlank(target)) throw MovieWriteError(exportMessage::noOutputPath);
    std::error_code ec;
    const fs::path path(target);
    // A trailing separator also means a folder, whether or not one exists yet.
    if (!path.has_filename() || fs::is_directory(path, ec))
        throw MovieWriteError(exportMessage::outputIsFolder);
}

PendingMovieFile::PendingMovieFile(std::string target) : target_(std::move(target)) {
    checkTarget(target_);
    const fs::path path = fs::absolute(fs::path(target_));
    const fs::path folder = path.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw MovieWriteError("The folder " + inQuotes(folder) +
                              " couldn’t be created: " + ec.message() + ".");

    // A hidden name in the same folder, so that the final rename stays on one file system.
    std::random_device entropy;
    std::mt19937_64 random((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    int lastError = 0;
    for (int attempt = 0; attempt < 64; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        const fs::path candidate =
            folder / ("." + path.filename().string() + "." + suffix + ".partial");
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary_ = candidate.string();
            return;
        }
        lastError = errno;
        if (lastError != EEXIST) break;
    }
    throw MovieWriteError("The movie couldn’t be written into the folder " + inQuotes(folder) +
                          ": " + errnoText(lastError) + ".");
}

PendingMovieFile::~PendingMovieFile() { discard(); }

void PendingMovieFile::discard() {
    if (done_) return;
    done_ = true;
    std::error_code ec;
    fs::remove(temporary_, ec);
}

void PendingMovieFile::commit() {
    if (done_) throw MovieWriteError(exportMessage::failed);
    if (!syncPath(temporary_, O_RDONLY)) {
        discard();
        throw MovieWriteError(exportMessage::failed);
    }
    std::error_code ec;
    // The target may have become a folder while the movie was written; never replace a folder.
    if (fs::is_directory(target_, ec)) {
        discard();
        throw MovieWriteError(exportMessage::outputIsFolder);
    }
    fs::rename(temporary_, target_, ec);
    if (ec) {
        discard();
        throw MovieWriteError("The finished movie couldn’t replace " + inQuotes(target_) + ": " +
                              ec.message() + ".");
    }
    done_ = true;
    // The rename itself survives a crash only once the folder is on the disk too.
    syncPath(fs::absolute(fs::path(target_)).parent_path().string(), O_RDONLY | O_DIRECTORY);
}

}  // namespace kavren::media
