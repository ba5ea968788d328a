/*
 * Keeps extractors in a map keyed by path, each tagged with a use counter and the round it was
 * last asked for; the open limit and endRound evict by those tags through dropLeastRecent.
 * Unreadable entries store a file stamp, so a changed file is retried, and their number is bounded
 * separately by failureLimit.
 */
#include "app/media/MovieExtractorCache.h"

#include <algorithm>

namespace kavren::media {

MovieExtractorCache::MovieExtractorCache(Limits limits) : limits_(limits) {
    // Zero limits are raised to one: an open limit of zero would evict every other readable
    // extractor on each opening, and an idle limit of zero would close everything each round.
    limits_.openLimit = std::max<std::size_t>(limits_.openLimit, 1);
    limits_.idleRounds = std::max<std::size_t>(limits_.idleRounds, 1);
}

MovieExtractorCache::~MovieExtractorCache() = default;

std::size_t MovieExtractorCache::openCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const auto& e) { return e.second.extractor->isReadable(); }));
}

template <class Predicate>
bool MovieExtractorCache::dropLeastRecent(Predicate evictable) {
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (evictable(it->second) && (oldest == entries_.end() || it->second.lastUse < oldest->second.lastUse))
            oldest = it;
    if (oldest == entries_.end()) return false;
    entries_.erase(oldest);
    return true;
}

MovieFrameExtractor& MovieExtractorCache::extractor(const std::string& path) {
    auto it = entries_.find(path);
    // A failed entry is reopened only when its file's stamp has changed; a readable one is kept
    // regardless.
    if (it != entries_.end() && !it->second.extractor->isReadable() && fileStamp(path) != it->second.stamp) {
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        // Taken before opening, so that a change while the file is being read is seen next time.
        const FileStamp stamp = fileStamp(path);
        auto opened = std::make_unique<MovieFrameExtractor>(path);
        ++openings_;
        const bool readable = opened->isReadable();
        if (readable) {
            // Eviction runs only after the new file has proved readable, so a failing open never
            // closes a working one; entries asked for this round are spared, so the count may stay
            // over the limit.
            while (openCount() >= limits_.openLimit && dropLeastRecent([&](const Entry& e) {
                       return e.extractor->isReadable() && e.lastRound != round_;
                   })) {
            }
        } else {
            const std::size_t failures = entries_.size() - openCount();
            if (failures >= limits_.failureLimit)
                dropLeastRecent([](const Entry& e) { return !e.extractor->isReadable(); });
        }
        // Readable entries get an empty stamp, since only unreadable ones are compared.
        it = entries_.emplace(path, Entry{std::move(opened), readable ? FileStamp{} : stamp, 0, 0}).first;
    }
    it->second.lastUse = ++uses_;
    it->second.lastRound = round_;
    return *it->second.extractor;
}

void MovieExtractorCache::forget(const std::string& path) { entries_.erase(path); }

void MovieExtractorCache::clear() { entries_.clear(); }

void MovieExtractorCache::endRound() {
    std::erase_if(entries_, [&](const auto& e) {
        return e.second.extractor->isReadable() && round_ - e.second.lastRound >= limits_.idleRounds;
    });
    while (openCount() > limits_.openLimit &&
           dropLeastRecent([&](const Entry& e) { return e.extractor->isReadable() && e.lastRound != round_; })) {
    }
    ++round_;
}

}  // namespace kavren::media
