/*
 * Parses expression text into a tree once and shares that reading between callers and threads.
 * get() first looks in the newer generation under a shared lock, then under an exclusive lock
 * looks in both generations, moving a hit in the older one forward; on a miss it parses with no
 * lock held and inserts the reading unless another thread has inserted one meanwhile. insertLocked
 * rolls the generations once the newer one is full, dropping the older. sharedReading puts a small
 * per-thread table in front of the shared cache.
 */
#include "model/animation/ExpressionCache.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "model/animation/ExpressionParser.h"

namespace kavren {

ParsedExpression readExpression(std::string_view text) {
    ParsedExpression out;
    try {
        // Tokenizing errors that are ExprErrors are caught here too, since tokenize runs inside
        // the try.
        Parser parser(tokenize(text));
        out.tree = parser.parseExpression();
    } catch (const ExprError& e) {
        out.error = e.message;
    }
    return out;
}

ExpressionCache::ExpressionCache(std::size_t maxEntries, std::size_t maxTextBytes)
    : generationEntries_(std::max<std::size_t>(1, maxEntries / 2)),
      generationBytes_(std::max<std::size_t>(1, maxTextBytes / 2)) {}

std::shared_ptr<const ParsedExpression> ExpressionCache::get(std::string_view text) {
    if (text.size() > kMaxCachedText) return std::make_shared<const ParsedExpression>(readExpression(text));
    {
        std::shared_lock lock(mutex_);
        if (const auto it = current_.entries.find(text); it != current_.entries.end()) return it->second;
    }
    std::shared_ptr<const ParsedExpression> reading;
    {
        std::unique_lock lock(mutex_);
        // Another thread may have inserted the text between releasing the shared lock and taking
        // the exclusive one.
        if (const auto it = current_.entries.find(text); it != current_.entries.end()) return it->second;
        if (const auto it = previous_.entries.find(text); it != previous_.entries.end()) {
            reading = it->second;
            insertLocked(text, reading);
            return reading;
        }
    }
    // Read outside the lock: other threads go on meanwhile, and a second reader of the same text
    // produces the same tree.
    reading = std::make_shared<const ParsedExpression>(readExpression(text));
    std::unique_lock lock(mutex_);
    // If another thread inserted the same text while this one was parsing, its reading is returned
    // and this one is discarded, so all callers share one object.
    if (const auto it = current_.entries.find(text); it != current_.entries.end()) return it->second;
    insertLocked(text, reading);
    return reading;
}

void ExpressionCache::insertLocked(std::string_view text, std::shared_ptr<const ParsedExpression> reading) {
    if (current_.entries.size() >= generationEntries_ || current_.textBytes + text.size() > generationBytes_) {
        // Readings dropped with the older generation stay alive for as long as any caller still
        // holds their shared pointer.
        previous_ = std::move(current_);
        current_ = Generation{};
    }
    current_.entries.emplace(std::string(text), std::move(reading));
    current_.textBytes += text.size();
}

std::size_t ExpressionCache::size() const {
    std::shared_lock lock(mutex_);
    return current_.entries.size() + previous_.entries.size();
}

void ExpressionCache::clear() {
    std::unique_lock lock(mutex_);
    current_ = Generation{};
    previous_ = Generation{};
}

namespace {

// Direct-mapped by hash; texts longer than kLocalText bypass it.
constexpr std::size_t kLocalSlots = 64;
constexpr std::size_t kLocalText = 1024;

struct LocalSlot {
    std::size_t hash = 0;
    std::string text;
    std::shared_ptr<const ParsedExpression> reading;
};

}  // namespace

const ParsedExpression& ExpressionCache::sharedReading(std::string_view text) {
    thread_local std::array<LocalSlot, kLocalSlots> slots;
    thread_local std::shared_ptr<const ParsedExpression> lastLong;
    // A long text's reading is kept in lastLong so that the returned reference outlives the call.
    if (text.size() > kLocalText) {
        lastLong = shared().get(text);
        return *lastLong;
    }
    const std::size_t hash = Hash{}(text);
    // Texts whose hashes share a slot evict each other.
    LocalSlot& slot = slots[hash % kLocalSlots];
    // The non-null reading check keeps a never-filled slot from matching.
    if (slot.reading && slot.hash == hash && slot.text == text) return *slot.reading;
    auto reading = shared().get(text);
    // The slot is changed only after get() returns, so a throwing read leaves it as it was.
    slot.text.assign(text);
    slot.hash = hash;
    slot.reading = std::move(reading);
    return *slot.reading;
}

ExpressionCache& ExpressionCache::shared() {
    // Never destroyed, so evaluation during static destruction still finds it.
    static auto* cache = new ExpressionCache();
    return *cache;
}

}  // namespace kavren
