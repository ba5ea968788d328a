#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "app/media/FileStamp.h"
#include "app/media/MovieFrameExtractor.h"

namespace kavren::media {

// The frame extractors of one renderer, one per movie path, with a bound on what stays open. An
// open extractor holds the file, a decoder and its threads, so:
//
// * At most `openLimit` readable extractors stay open between rounds (a round is one rendered
//   frame, ended by `endRound`). Opening one more closes the one asked for least recently, but
//   never one asked for in the current round: a frame that shows more movies than the limit keeps
//   them all open rather than reopening them in turn, and the excess is closed at the end of a
//   later round that does not ask for them.
// * An extractor not asked for during `idleRounds` rounds is closed at the end of a round.
// * An unreadable file is remembered only while it stays as it was (its FileStamp): a movie that
//   appears, is rewritten or becomes readable is opened again on the next request. At most
//   `failureLimit` such records are kept.
//
// A readable file replaced on disk under the same path is not noticed until its extractor is
// closed or forgotten. Not thread-safe, like the extractors it holds.
class MovieExtractorCache {
public:
    struct Limits {
        std::size_t openLimit = 8;
        std::size_t idleRounds = 150;  // five seconds of playback at 30 frames a second
        std::size_t failureLimit = 256;
    };

    MovieExtractorCache() : MovieExtractorCache(Limits{}) {}
    explicit MovieExtractorCache(Limits limits);
    ~MovieExtractorCache();
    MovieExtractorCache(const MovieExtractorCache&) = delete;
    MovieExtractorCache& operator=(const MovieExtractorCache&) = delete;

    // The extractor for a path, opened when it is not open. The reference stays valid until the
    // next call of a non-const member.
    MovieFrameExtractor& extractor(const std::string& path);

    // Closes and drops the extractor of one path; the next request opens the file again.
    void forget(const std::string& path);
    // Closes and drops every extractor.
    void clear();
    // Ends the current round: closes what has been idle too long, then the least recently used
    // extractors beyond the open limit that this round did not ask for.
    void endRound();

    // Paths held, readable or not.
    std::size_t size() const { return entries_.size(); }
    // Readable extractors, each holding a file and a decoder.
    std::size_t openCount() const;
    const Limits& limits() const { return limits_; }
    // Extractors made so far (each opened its file once), for tests and benchmarks.
    std::uint64_t openings() const { return openings_; }

private:
    struct Entry {
        std::unique_ptr<MovieFrameExtractor> extractor;
        FileStamp stamp;  // of an unreadable file, when it was tried
        std::uint64_t lastUse = 0;
        std::uint64_t lastRound = 0;
    };

    // Drops the least recently used entry that `evictable` accepts; false when there is none.
    template <class Predicate>
    bool dropLeastRecent(Predicate evictable);

    Limits limits_;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t uses_ = 0;
    std::uint64_t round_ = 0;
    std::uint64_t openings_ = 0;
};

}  // namespace kavren::media
