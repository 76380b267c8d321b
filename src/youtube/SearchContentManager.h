#pragma once

#include <string>

#include "foundation/ActionManager.h"
#include "foundation/Prelude.h"

namespace RidizuZO {

/// The YouTube search that is open: none at first. Main thread.
class SearchContentManager {
public:
    static inline std::string SearchText;
    static inline bool IsSelected = false;
    static inline SearchTag SearchTags = SearchTag::Relevance;

    static bool IsSearchTagContain(SearchTag tag) { return HasFlag(SearchTags, tag); }
    /// Takes the focus from the search bar, if it has it.
    static void OnDeSelect() {
        if (std::exchange(IsSelected, false)) ActionManager::OnSearchBarSelect.Raise(false);
    }

    static void OnSearchScrollViewClose() { SearchText.clear(); }
};

}  // namespace RidizuZO
