#include "youtube/views/YouTubeButtons.h"

#include "browser/FileScrollViewManager.h"
#include "browser/ScrollViewManager.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "youtube/JSPlugin.h"

namespace RidizuZO {
namespace {

FileScrollViewManager& Lists() {
    return *FileScrollViewManager::Singleton();
}

ScrollViewManager& Browser() {
    return *ScrollViewManager::Singleton();
}

/// A tab that is made current while its list is idle and empty fills it.
void FillCurrentIfEmpty() {
    const ScrollViewType list = Browser().CurScrollViewType();
    Lists().HandleScrollViewDisplay(list);
}

}  // namespace

void YoutubeTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::OnCurrentYoutubeTabChanged.Subscribe(this, &YoutubeTabButton::SetButtonStatus);
}

void YoutubeTabButton::OnButtonClicked() {
    if (GetCurrentType() == Value()) {
        Lists().MoveToTopAnimation(Value() == YoutubeChannelTab::Home ? ScrollViewType::YoutubeHome
                                                                      : ScrollViewType::Youtube360);
    }
    GroupSpriteButtonBehaviour::OnButtonClicked();
}

YoutubeChannelTab YoutubeTabButton::GetCurrentType() {
    return Browser().CurrentYoutubeTab();
}

void YoutubeTabButton::SetCurrentType() {
    Browser().SetCurrentYoutubeTab(Value());
    FillCurrentIfEmpty();
}

void YouTubeSubscriptionTabButton::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    ActionManager::OnCurrentSubscriptionTabChanged.Subscribe(this, &YouTubeSubscriptionTabButton::SetButtonStatus);
}

void YouTubeSubscriptionTabButton::OnButtonClicked() {
    if (GetCurrentType() == Value()) {
        Lists().MoveToTopAnimation(Value() == YoutubeSubscriptionTab::Channles
                                       ? ScrollViewType::YoutubeSubscriptionChannels
                                       : ScrollViewType::YoutubeSubscriptionVideos);
    }
    GroupSpriteButtonBehaviour::OnButtonClicked();
}

void YouTubeSubscriptionTabButton::SetButtonStatus() {
    GroupSpriteButtonBehaviour::SetButtonStatus();
    _currentRoot->SetActive(GetCurrentType() == Value());
}

YoutubeSubscriptionTab YouTubeSubscriptionTabButton::GetCurrentType() {
    return Browser().CurrentYoutubeSubscriptionTab();
}

void YouTubeSubscriptionTabButton::SetCurrentType() {
    Browser().SetCurrentYoutubeSubscriptionTab(Value());
    FillCurrentIfEmpty();
}

void YouTubeUserButton::OnButtonClicked() {
    if (JSPlugin::CurrentYouTubeLoginState() == YouTubeLoginState::SUCCESS) {
        Browser().ShowYouTubeSignOutUI();
    } else {
        Browser().ShowYouTubeLoginUI();
    }
}

void JSYouTubeRefreshScript::OnButtonClicked() {
    ActionManager::ReSetFadeAlpha.Raise();
    const ScrollViewType list = Browser().CurScrollViewType();
    if (list == ScrollViewType::YoutubeSubscriptionChannels || list == ScrollViewType::YouTubeYou) {
        Lists().SetFileListFromDBAndUpdate(list);
    } else {
        LogHelper::Error("JSYouTubeRefreshScript failed currentScrollView:{}", list);
    }
}

}  // namespace RidizuZO
