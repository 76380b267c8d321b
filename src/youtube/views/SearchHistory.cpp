#include "youtube/views/SearchHistory.h"

#include "browser/ScrollViewManager.h"
#include "library/DataBaseManager.h"
#include "platform/ui/graphics/Text.h"
#include "youtube/SearchContentManager.h"

namespace RidizuZO {

void SearchHistoryItemEvent::Awake() {
    SpriteButtonBehaviour::Awake();
    _deleteGo->SetActive(false);
}

void SearchHistoryItemEvent::SetText(const std::string& text) {
    _text = text;
    if (auto* label = Object().GetInChildren<platform::Text>()) label->SetText(text);
    if (auto* remove = _deleteGo->Get<SearchHistoryDelete>()) remove->SetText(text);
}

void SearchHistoryItemEvent::OnButtonEntered() {
    _deleteGo->SetActive(true);
}

void SearchHistoryItemEvent::OnButtonExited() {
    _deleteGo->SetActive(false);
}

void SearchHistoryItemEvent::OnButtonClicked() {
    SearchContentManager::SubmitSearch(_text);
}

void SearchHistoryDelete::OnButtonClicked() {
    SpriteButtonWithTipBehaviour::OnButtonClicked();
    DataBaseManager::Singleton()->DeleteSearchStr(_text);
    SearchContentManager::RefreshHistory();
}

void YoutubeSearchMask::OnPointerClick(const platform::PointerEvent& /*event*/) {
    const ScrollViewManager* browser = ScrollViewManager::Singleton();
    if (browser && browser->CurScrollViewType() == ScrollViewType::YoutubeSearch) SearchContentManager::OnDeSelect();
}

}  // namespace RidizuZO
