/*
 * Takes stat or fstat of a file and copies its device, inode, size, and modification and
 * status-change times into a FileStamp; any failure gives the default stamp of a missing file.
 */
#include "app/media/FileStamp.h"

#include <sys/stat.h>

namespace kavren::media {

namespace {

// Whole seconds scaled to nanoseconds plus the remainder, e.g. 2 s and 5 ns give 2000000005.
std::int64_t nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

FileStamp stampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedNs = nanoseconds(info.st_mtim);
    stamp.changedNs = nanoseconds(info.st_ctim);
    return stamp;
}

}  // namespace

FileStamp fileStamp(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return {};
    return stampOf(info);
}

FileStamp fileStamp(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return {};
    return stampOf(info);
}

}  // namespace kavren::media
