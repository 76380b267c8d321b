#pragma once

#include <string>

#include "foundation/Prelude.h"

namespace RidizuZO {

/// The YouTube search that is open: none at first. Main thread.
class SearchContentManager {
public:
    static inline std::string SearchText;
    static inline SearchTag SearchTags = SearchTag::Relevance;

    static bool IsSearchTagContain(SearchTag tag) { return HasFlag(SearchTags, tag); }
    static void OnSearchScrollViewClose() { SearchText.clear(); }
};

}  // namespace RidizuZO
