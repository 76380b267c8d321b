#include "youtube/SearchContentManager.h"

#include "browser/FileScrollViewManager.h"
#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/SceneObjects.h"
#include "library/DataBaseManager.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/SpriteButton.h"
#include "textentry/ZorVixKeyboardManager.h"
#include "textentry/field/ZorVixInputField.h"
#include "youtube/views/SearchHistory.h"

namespace RidizuZO {
namespace {

constexpr SearchTag Orders = SearchTag::Relevance | SearchTag::Date | SearchTag::View;
constexpr float KeyboardSeconds = 0.2f;

Ref<SearchContentManager> _current;  // The bar of the interface. Main thread.

}  // namespace

SearchContentManager* SearchContentManager::Current() {
    return _current ? &*_current : nullptr;
}

void SearchContentManager::Awake() {
    _current = *this;
    _slots.field->onValueChanged.Subscribe(this, [this] {
        _slots.field->ForceLabelUpdate();
        _slots.clearButton->SetActive(!_slots.field->text().empty());
        if (IsSelected) UpdateRelatedSearchHistory();
        // The keyboard's line over its keys shows what is typed, unless the input method shows its composition there.
        ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton();
        if (IsSelected && keyboards && !keyboards->IsRimeInput()) keyboards->SetPreEdit(_slots.field->ShownText());
    });
    _slots.field->onSelect.Subscribe(this, [] { OnSelect(); });
    // The computer's Return searches as the keyboard's does; the field has typed what was still composed.
    _slots.field->onSubmit.Subscribe(this, [this] {
        Submit();
        // A Return with nothing to search ends the field's editing, but the bar stays selected for typing.
        if (IsSelected) {
            UIThread::Singleton()->Enqueue([field = _slots.field] {
                if (field && IsSelected) field->ActivateInputField();
            });
        }
    });
    _slots.clearButton->SetActive(false);
    _slots.border->SetActive(false);
    _slots.historyParent->SetActive(false);
    if (_slots.mask) _slots.mask->SetActive(false);
}

void SearchContentManager::OnDisable() {
    DeSelect();
}

void SearchContentManager::OnSelect() {
    if (SearchContentManager* bar = Current()) bar->Select();
}

void SearchContentManager::OnDeSelect() {
    if (SearchContentManager* bar = Current()) bar->DeSelect();
}

void SearchContentManager::ShowSearchBar() {
    SearchContentManager* bar = Current();
    if (!bar || bar->_slots.bar->IsActiveSelf()) return;
    bar->_slots.bar->SetActive(true);
    ActionManager::OnSearchBarVisibleChanged.Raise(true);
}

void SearchContentManager::CloseSearchBar() {
    SearchContentManager* bar = Current();
    if (!bar) return;
    bar->DeSelect();
    if (!bar->_slots.bar->IsActiveSelf()) return;
    bar->_slots.bar->SetActive(false);
    ActionManager::OnSearchBarVisibleChanged.Raise(false);
}

bool SearchContentManager::IsSearchBarShown() {
    const SearchContentManager* bar = Current();
    return bar && bar->_slots.bar->IsActiveSelf();
}

void SearchContentManager::OnSubmit() {
    if (SearchContentManager* bar = Current()) bar->Submit();
}

void SearchContentManager::Select() {
    if (!std::exchange(IsSelected, true)) {
        // The search bar listens beside whatever else does, unlike the panels that take the keyboard for themselves.
        ZorVixKeyboardManager& keyboards = *ZorVixKeyboardManager::Singleton();
        keyboards.OnVRKeyboardButtonClick.Subscribe(this, [this](const std::u16string& value) {
            for (const char16_t unit : value) _slots.field->ProcessEvent({.character = unit});
        });
        keyboards.OnBackspaceKeyClick.Subscribe(
            this, [this] { _slots.field->ProcessEvent({.key = platform::Key::Backspace}); });
        keyboards.OnEnterKeyClick.Subscribe(this, [] { OnSubmit(); });
        // The keyboard's own hide key leaves the bar as Back does, so that a click on the field brings it back.
        keyboards.OnKeyboardHide.Subscribe(this, [] { OnDeSelect(); });
        LogHelper::Info("Add YouTube SearchInputFiled Keyboard Event");
    }
    _slots.border->SetActive(true);
    const HelperScript::KeyboardPose pose =
        HelperScript::CalculateKeyboardTransformByInterfaceDirRootTrans(3.7f, -1.015f);
    ZorVixKeyboardManager::Singleton()->ShowKeyboard(pose.position, pose.angles, KeyboardSeconds);
    // After the keyboard's own, so that it is asked first.
    ActionManager::OnBackButtonDown.Unsubscribe(this, &SearchContentManager::OnBackButtonClick);
    ActionManager::OnBackButtonDown.Subscribe(this, &SearchContentManager::OnBackButtonClick);
    _slots.field->ActivateInputField();
    UpdateRelatedSearchHistory();
    if (_slots.mask) _slots.mask->SetActive(true);
    ActionManager::OnSearchBarSelect.Raise(true);
}

void SearchContentManager::DeSelect() {
    if (!std::exchange(IsSelected, false)) return;
    if (ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton()) {
        // Hidden while the bar still listens, so that what the input method composes is typed into the field.
        keyboards->HideKeyboard(KeyboardSeconds);
        keyboards->OnVRKeyboardButtonClick.Unsubscribe(this);
        keyboards->OnBackspaceKeyClick.Unsubscribe(this);
        keyboards->OnEnterKeyClick.Unsubscribe(this);
        keyboards->OnKeyboardHide.Unsubscribe(this);
    }
    LogHelper::Info("Remove YouTube SearchInputFiled Keyboard Event");
    ActionManager::OnBackButtonDown.Unsubscribe(this, &SearchContentManager::OnBackButtonClick);
    _slots.border->SetActive(false);
    _slots.historyParent->SetActive(false);
    _slots.historyParent->DestroyChildren();
    if (_slots.mask) _slots.mask->SetActive(false);
    _slots.field->DeactivateInputField();
    ActionManager::OnSearchBarSelect.Raise(false);
}

bool SearchContentManager::OnBackButtonClick() {
    DeSelect();
    return true;
}

void SearchContentManager::Submit() {
    const std::string text = _slots.field->text();
    if (text.empty()) return;
    if (text != SearchText) {
        SearchText = text;
        SetTags(SearchTag::Relevance);
    }
    YouTubeSearchSubmit.Raise();
    DeSelect();
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    lists.MoveToPos(ScrollViewType::YoutubeSearch, 0);
    lists.SetFileListFromDBAndUpdate(ScrollViewType::YoutubeSearch);
    DataBaseManager::Singleton()->InsertSearchStr(SearchText);
}

void SearchContentManager::SetSearchContent(const std::string& text) {
    // What the input method still composes is typed first, so that it does not land behind the text that is set.
    if (ZorVixKeyboardManager* keyboards = ZorVixKeyboardManager::Singleton(); keyboards && IsSelected) {
        keyboards->CommitComposition();
    }
    _slots.field->SetText(text, true);
}

void SearchContentManager::SetTags(SearchTag tags) {
    if (SearchTags == tags) return;
    SearchTags = tags;
    LogHelper::Info("CurrentSearchTag :{}", static_cast<int>(tags));
    ActionManager::NotifyFolderSettingButtonRefresh.Raise();
}

void SearchContentManager::SetCurrentSearchTag(SearchTag tag, bool isOn) {
    const bool isOrder = HasFlag(Orders, tag);
    if (isOrder && !isOn) return;  // One order is always chosen.
    SearchTag tags = isOn ? (isOrder ? (SearchTags & ~Orders) : SearchTags) | tag : SearchTags & ~tag;
    if (tags == SearchTags) return;
    SearchContentManager* bar = Current();
    if (!bar) {
        SearchTags = tags;
        return;
    }
    bar->SetTags(tags);
    bar->SetSearchContent(SearchText);
    bar->Submit();
}

void SearchContentManager::OnSearchScrollViewClose() {
    SearchContentManager* bar = Current();
    if (!bar) return;
    bar->SetSearchContent("");
    bar->DeSelect();
    FileScrollViewManager& lists = *FileScrollViewManager::Singleton();
    lists.StopBrowseCoroutine(ScrollViewType::YoutubeSearch);
    lists.ClearFileList(ScrollViewType::YoutubeSearch);
}

void SearchContentManager::SubmitSearch(const std::string& text) {
    SearchContentManager* bar = Current();
    if (!bar) return;
    bar->SetSearchContent(text);
    bar->Submit();
}

void SearchContentManager::RefreshHistory() {
    if (SearchContentManager* bar = Current()) bar->UpdateRelatedSearchHistory();
}

void SearchContentManager::UpdateRelatedSearchHistory() {
    _related = DataBaseManager::Singleton()->GetRelatedSearchHistory(_slots.field->text(), MaxRelatedSearchNum);
    SceneObject& parent = *_slots.historyParent;
    // The rows that are there stay, so that the one under the pointer keeps its delete button while the user types.
    while (parent.Children().size() > _related.size()) parent.Children().back()->Destroy();
    for (std::size_t index = 0; index < _related.size(); ++index) {
        if (index < parent.Children().size()) {
            parent.Children()[index]->Require<SearchHistoryItemEvent>().SetText(_related[index]);
            continue;
        }
        const std::string name = "SearchHistory" + std::to_string(index);
        SpriteButton& row =
            MenuItem(parent, name, _related[index], {.size = {Fill, theme::Target}}, {.icon = "history"_icon});
        SpriteButton& remove = IconButton(row, name + "Delete", theme::icons::Close, {.size = {theme::TargetSmall}});
        remove.Object().Add<SearchHistoryDelete>(_related[index]);
        row.Object().Add<SearchHistoryItemEvent>(_related[index], remove.Object());
    }
    parent.SetActive(!_related.empty());
}

}  // namespace RidizuZO
