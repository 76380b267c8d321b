#pragma once

#include <string>

#include "platform/ui/pointer/PointerEvent.h"
#include "shell/widgets/SpriteButtonWithTipBehaviour.h"

namespace RidizuZO {

/// A row of the earlier searches that match what is typed. A click runs its search again; while the pointer is on it,
/// it offers its delete button. Main thread.
class SearchHistoryItemEvent final : public SpriteButtonBehaviour {
public:
    SearchHistoryItemEvent(std::string text, SceneObject& deleteButton)
        : _text(std::move(text)), _deleteGo(deleteButton) {}

    const std::string& Text() const { return _text; }
    /// The row shows another search, and its delete button deletes that one.
    void SetText(const std::string& text);

private:
    void Awake() override;
    void OnButtonEntered() override;
    void OnButtonExited() override;
    void OnButtonClicked() override;

    std::string _text;
    Ref<SceneObject> _deleteGo;
};

/// The delete button of a row: the search leaves the history, and the rows follow.
class SearchHistoryDelete final : public SpriteButtonWithTipBehaviour {
public:
    explicit SearchHistoryDelete(std::string text) : _text(std::move(text)) {}

    void SetText(std::string text) { _text = std::move(text); }

private:
    void OnButtonClicked() override;

    std::string _text;
};

/// Lies over the results while the search bar is selected: a click on it, in the search tab, deselects the bar.
class YoutubeSearchMask final : public Component, public platform::IPointerClickHandler {
    void OnPointerClick(const platform::PointerEvent& event) override;
};

}  // namespace RidizuZO
