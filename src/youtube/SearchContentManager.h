#pragma once

#include <string>
#include <vector>

#include "foundation/ActionManager.h"
#include "foundation/Prelude.h"
#include "platform/scene/Component.h"

namespace RidizuZO {

class ZorVixInputField;
class SpriteButton;

/// The YouTube search bar: its text field typed on the VR keyboard, the earlier searches that match what is typed,
/// the filter tags, and the submission that the results view follows. The search that ran and its tags are static,
/// so that the browser can read them before the bar exists. Main thread.
class SearchContentManager final : public Component {
public:
    struct Slots {
        Ref<ZorVixInputField> field;
        Ref<SceneObject> border;         ///< Shown while the bar is selected.
        Ref<SceneObject> clearButton;    ///< Shown while there is text.
        Ref<SceneObject> historyParent;  ///< Holds the rows of earlier searches.
        Ref<SceneObject> bar;            ///< The bar itself, shown in the search tab.
        Ref<SceneObject> mask;           ///< Over the results while the bar is selected; a click on it deselects.
    };
    explicit SearchContentManager(Slots slots) : _slots(std::move(slots)) {}

    /// The text of the search that runs; empty before the first.
    static inline std::string SearchText;
    static inline bool IsSelected = false;
    /// One order (Relevance, Date or View) and any features.
    static inline SearchTag SearchTags = SearchTag::Relevance;
    /// Raised once for each search submitted.
    static inline Event<> YouTubeSearchSubmit;
    /// The most earlier searches shown.
    static constexpr int MaxRelatedSearchNum = 4;

    static bool IsSearchTagContain(SearchTag tag) { return HasFlag(SearchTags, tag); }
    /// Turns a tag on or off; an order turns the other orders off. A change runs the last search again.
    static void SetCurrentSearchTag(SearchTag tag, bool isOn);
    static void OnSelect();
    static void OnDeSelect();
    /// Runs the field's text as a search. A new text starts over with the order by relevance.
    static void OnSubmit();
    /// The browser leaves the search tab: the field empties and the results go.
    static void OnSearchScrollViewClose();
    /// Puts the text in the field and runs it, as a row of the history does.
    static void SubmitSearch(const std::string& text);
    /// The rows of the history again, after one has been deleted.
    static void RefreshHistory();

    /// The earlier searches on show.
    const std::vector<std::string>& RelatedSearches() const { return _related; }
    void SetSearchContent(const std::string& text);

private:
    void Awake() override;
    void OnDisable() override;
    void Select();
    void DeSelect();
    void Submit();
    void UpdateRelatedSearchHistory();
    void SetTags(SearchTag tags);
    /// Back while the bar is selected only deselects it.
    bool OnBackButtonClick();

    static SearchContentManager* Current();

    Slots _slots;
    std::vector<std::string> _related;
};

}  // namespace RidizuZO
