#include "app/media/MovieExtractorCache.h"

namespace kavren::media {

MovieFrameExtractor& MovieExtractorCache::extractor(const std::string& path) {
    auto& slot = extractors_[path];
    if (!slot) slot = std::make_unique<MovieFrameExtractor>(path);
    return *slot;
}

}  // namespace kavren::media
