#pragma once

#include <cstdint>
#include <string>

namespace kavren::media {

// What a file looked like at one moment, cheap to take (one stat call). Two stamps differ when the
// file was made, removed, replaced, written or had its permissions changed in between, which is
// what decides whether a file that could not be read is worth trying again.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;  // status change: permissions, links, renames

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at `path` (following links); a path that cannot be looked at gives the
// stamp of a missing file.
FileStamp fileStamp(const std::string& path);
// The stamp of an open file; that of a missing file when it cannot be looked at.
FileStamp fileStamp(int fd);

}  // namespace kavren::media
