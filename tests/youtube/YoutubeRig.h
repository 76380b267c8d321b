#pragma once

#include <gmock/gmock.h>

#include "browser/BrowserRig.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "peers/youtube/YoutubeFixture.h"
#include "youtube/JSPlugin.h"

namespace test {

using namespace RidizuZO;

/// The app with its YouTube server answering from a fixture.
class YoutubeRig : public BrowserRig {
public:
    YoutubeRig() {
        beforeStart = [this] {
            fixture.Apply();
            if (extraSettings) extraSettings();
        };
    }

    YoutubeFixture fixture;
    std::function<void()> extraSettings;
};

inline YouTubeLoginState LoginState() {
    return JSPlugin::CurrentYouTubeLoginState();
}

inline void WaitForLoginState(App& app, YouTubeLoginState state) {
    if (!app.Until([state] { return LoginState() == state; }, std::chrono::seconds(40))) {
        throw std::runtime_error(fmt::format("The sign-in state stayed {}, not {}", LoginState(), state));
    }
}

/// Every list of the channel, and its tiles' names.
inline FileScrollView& ListOf(ScrollViewType type) {
    return *Lists().GetFileScrollView(type);
}

/// Pushes the stick down over a list until the condition holds.
inline bool ScrollDownUntil(App& app, FileScrollView& list, const std::function<bool()>& condition) {
    app.PointAt(list.Object());
    return app.Until([&] {
        if (condition()) return true;
        app.PushStick({0, -1}, 0.3);
        return condition();
    });
}

}  // namespace test
