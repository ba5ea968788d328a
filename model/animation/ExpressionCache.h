#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/animation/ExpressionTree.h"

namespace kavren {

// The outcome of reading one expression text: the tree, or the ExprError message that refused it.
struct ParsedExpression {
    ExprPtr tree;  // null when the text does not read
    std::string error;
};

// Tokenizes and parses `text` (already trimmed) without any cache. An ExprError becomes `error`;
// any other failure (ICU unavailable, out of memory) propagates.
ParsedExpression readExpression(std::string_view text);

// Parsed expressions keyed by their text, so that a property evaluated on every frame is read once.
// Safe to use from any number of threads. Bounded: it holds at most `maxEntries` readings and about
// `maxTextBytes` of text, in two generations; when the newer one fills up, the older one is dropped
// and a reading still in use moves forward on its next lookup. Texts longer than kMaxCachedText
// are read afresh every time. A reading depends only on its text, so results never depend on
// what the cache holds.
class ExpressionCache {
public:
    static constexpr std::size_t kMaxCachedText = 64 * 1024;

    explicit ExpressionCache(std::size_t maxEntries = 4096, std::size_t maxTextBytes = 8u << 20);

    // The reading of `text` (already trimmed). Never null. Failures other than ExprError propagate
    // and are not remembered.
    std::shared_ptr<const ParsedExpression> get(std::string_view text);

    std::size_t size() const;
    void clear();

    // The cache that evaluation and validation use.
    static ExpressionCache& shared();

    // The reading of `text` (already trimmed) from the shared cache, through a small table private
    // to the calling thread so that threads evaluating at once do not contend for the shared
    // cache's lock and counts (64 readings of texts up to 1 KiB per thread). The reference stays
    // valid until the same thread calls this again.
    // Failures other than ExprError propagate, as from get().
    static const ParsedExpression& sharedReading(std::string_view text);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, std::shared_ptr<const ParsedExpression>, Hash, std::equal_to<>>;

    struct Generation {
        Map entries;
        std::size_t textBytes = 0;
    };

    // Caller holds the exclusive lock.
    void insertLocked(std::string_view text, std::shared_ptr<const ParsedExpression> reading);

    const std::size_t generationEntries_;
    const std::size_t generationBytes_;
    mutable std::shared_mutex mutex_;
    Generation current_;
    Generation previous_;
};

}  // namespace kavren
