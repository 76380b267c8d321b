#pragma once

#include "shell/widgets/GroupSpriteButtonBehaviour.h"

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

/// The account button: signed out it opens the sign-in panel, signed in the sign-out confirmation.
class YouTubeUserButton final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

/// Reloads the subscribed channels or the "You" list, whichever is on show.
class JSYouTubeRefreshScript final : public SpriteButtonBehaviour {
    void OnButtonClicked() override;
};

}  // namespace RidizuZO
