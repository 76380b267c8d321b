#pragma once

#include "platform/scene/Routine.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"
#include "youtube/YouTubeAccount.h"

namespace platform {
class Image;
}

namespace RidizuZO {

/// A tab of the YouTube channel: Home or 360. Clicking the current one scrolls its list to the top.
class YoutubeTabButton final : public GroupSpriteButtonBehaviour<YoutubeChannelTab> {
public:
    explicit YoutubeTabButton(YoutubeChannelTab tab) : GroupSpriteButtonBehaviour(tab) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    YoutubeChannelTab GetCurrentType() override;
    void SetCurrentType() override;
};

/// A tab of the subscriptions channel: all videos or the channels. It shows its page while it is current.
class YouTubeSubscriptionTabButton final : public GroupSpriteButtonBehaviour<YoutubeSubscriptionTab> {
public:
    YouTubeSubscriptionTabButton(YoutubeSubscriptionTab tab, SceneObject& page)
        : GroupSpriteButtonBehaviour(tab), _currentRoot(page) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    void SetButtonStatus() override;
    YoutubeSubscriptionTab GetCurrentType() override;
    void SetCurrentType() override;

    Ref<SceneObject> _currentRoot;
};

/// The account button: signed out it opens the sign-in panel, signed in the sign-out confirmation. While signed in
/// it shows the account's picture in place of its icon, once that has been downloaded.
class YouTubeUserButton final : public SpriteButtonBehaviour {
public:
    explicit YouTubeUserButton(Image& picture) : _picture(picture) {}

private:
    void Awake() override;
    void OnButtonClicked() override;
    void ChangeThumbnial(YouTubeLoginState old, YouTubeLoginState now);
    platform::Routine DownloadPicture();

    Ref<Image> _picture;
};

/// Opens the search tab and selects its bar. It rests, with its tip, where YouTube is not available.
class StartSearchButton final : public SpriteButtonBehaviour {
    void OnEnable() override;
    void OnButtonClicked() override;
};

/// One filter of the search: an order, of which one is always chosen, or a feature, which toggles.
class SearchTagButton final : public SpriteButtonBehaviour {
public:
    explicit SearchTagButton(SearchTag tag) : _tag(tag) {}

private:
    void Awake() override;
    void OnEnable() override;
    void OnButtonClicked() override;
    void Refresh();
    platform::Routine RefreshNextFrame();

    SearchTag _tag;
};

/// Closes the search bar and goes back to the Home tab.
class SearchBarCloseButton final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

/// Reloads the subscribed channels or the "You" list, whichever is on show.
class JSYouTubeRefreshScript final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

}  // namespace RidizuZO
