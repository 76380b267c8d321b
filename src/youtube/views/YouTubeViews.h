#pragma once

#include "shell/theme/Theme.h"
#include "youtube/views/YouTubeListView.h"

namespace RidizuZO {

class BreadcrumbTrail;
struct BreadcrumbData;

/// The Home tab: the user's home feed while signed in, the curated home playlist otherwise. Every real change of the
/// sign-in state reloads it in the form that the new state calls for.
class YoutubeHomeScrollView final : public YouTubeListView {
public:
    explicit YoutubeHomeScrollView(Slots slots)
        : YouTubeListView(ScrollViewType::YoutubeHome, std::move(slots), {}, Gate::None) {}

private:
    std::optional<Request> FirstPage() const override;
    std::optional<Request> NextPage() const override;
    std::string LocationKey() const override;
    PageTexts Texts() const override;
    void CurrentYouTubeLoginStateChanged(YouTubeLoginState old, YouTubeLoginState now) override;
};

/// The 360 tab: the curated 360 playlist, with or without a sign-in.
class Youtube360ScrollView final : public YouTubeListView {
public:
    explicit Youtube360ScrollView(Slots slots)
        : YouTubeListView(ScrollViewType::Youtube360, std::move(slots), {}, Gate::None) {}

private:
    std::optional<Request> FirstPage() const override;
    std::optional<Request> NextPage() const override;
    std::string LocationKey() const override { return "https://www.youtube.com/360"; }
    PageTexts Texts() const override {
        return {.failure = "GetYouTubeZorvixVideoList Failed", .videos = "GetVideoList"};
    }
};

/// The newest videos of every subscribed channel. Signed in only.
class YouTubeSubscriptionVideoScrollView final : public YouTubeListView {
public:
    YouTubeSubscriptionVideoScrollView(Slots slots, Ref<SceneObject> signInPrompt)
        : YouTubeListView(ScrollViewType::YoutubeSubscriptionVideos, std::move(slots), std::move(signInPrompt),
                          Gate::SignIn) {}

private:
    std::optional<Request> FirstPage() const override { return Request{"getSubscriptions"}; }
    std::optional<Request> NextPage() const override { return Request{"getSubscriptionsNext"}; }
    std::string LocationKey() const override { return "SubscriptionVideo"; }
    PageTexts Texts() const override {
        return {.start = "GetSubscriptionVideoList Start,requestUrl:",
                .failure = "GetSubscriptionVideoList Failed",
                .taskFailed = "GetSubscriptionVideoList Task Failed"};
    }
};

/// The results of the search that the search bar ran, with its order and features.
class YoutubeSearchScrollView final : public YouTubeListView {
public:
    explicit YoutubeSearchScrollView(Slots slots)
        : YouTubeListView(ScrollViewType::YoutubeSearch, std::move(slots), {}, Gate::None) {}

    /// The query of a search: the text encoded, the fixed values, the order and, when there are any, the features.
    static std::string Query(const std::string& text);
    /// The space kept above the results for the search bar while it shows.
    static constexpr float BarHeight = theme::Target + theme::GapSmall;

    /// The results move up into the room of a closed bar, and down again when it opens.
    void SetSearchBarVisible(bool isVisible);

private:
    void Awake() override;
    std::optional<Request> FirstPage() const override;
    std::optional<Request> NextPage() const override;
    std::string LocationKey() const override;
    PageTexts Texts() const override {
        return {.start = "JS GetSearchListJS Start,searchLinkUrl:",
                .failure = "GetSearchListJS Failed",
                .taskFailed = "RequestSearchList Task Failed"};
    }
};

/// A YouTube list browsed as a folder tree under a breadcrumb trail: levels joined by "&&" in its path. Signing out
/// takes it back to its root.
class YouTubePathScrollView : public YouTubeListView {
public:
    std::optional<std::string> GetCurrentPath() const override { return _currentFilePath; }
    void SetCurrentPath(const std::string& path) override;

protected:
    YouTubePathScrollView(ScrollViewType type, Slots slots, Ref<SceneObject> signInPrompt, BreadcrumbTrail& trail);

    std::string LocationKey() const override { return _currentFilePath; }
    void Awake() override;
    void CurrentYouTubeLoginStateChanged(YouTubeLoginState old, YouTubeLoginState now) override;
    /// The view's name in the log, and the one with which it tells of a chosen crumb.
    virtual std::string_view LogName() const = 0;
    virtual std::string_view CrumbLogName() const { return LogName(); }

    std::string _currentFilePath;

private:
    void SetBreadcrumb();
    void OnBreadcrumbChosen(const BreadcrumbData& crumb);

    Ref<BreadcrumbTrail> _breadcrumbTrail;
};

/// The subscribed channels; a channel's tabs; a tab's videos or playlists; a playlist's videos.
class YouTubeSubscriptionChannelScrollView final : public YouTubePathScrollView {
public:
    YouTubeSubscriptionChannelScrollView(Slots slots, Ref<SceneObject> signInPrompt, BreadcrumbTrail& trail)
        : YouTubePathScrollView(ScrollViewType::YoutubeSubscriptionChannels, std::move(slots), std::move(signInPrompt),
                                trail) {}

private:
    std::optional<Request> FirstPage() const override;
    std::optional<Request> NextPage() const override;
    PageTexts Texts() const override {
        return {.taskFailed = "YouTubeSubscriptionChannelScrollView Task Failed", .videos = "GetVideoList"};
    }
    std::string_view LogName() const override { return "YouTubeSubscriptionChannelScrollView"; }
    std::string_view CrumbLogName() const override { return "YoutubeSubscription"; }
};

/// The user's own library: "Your Channel", "History", "Liked Videos", "Watch Later" and "Playlists" at its root.
class YouTubeYouScrollView final : public YouTubePathScrollView {
public:
    YouTubeYouScrollView(Slots slots, Ref<SceneObject> signInPrompt, BreadcrumbTrail& trail)
        : YouTubePathScrollView(ScrollViewType::YouTubeYou, std::move(slots), std::move(signInPrompt), trail) {}

private:
    std::optional<Request> FirstPage() const override;
    std::optional<Request> NextPage() const override;
    RecordList LocalEntries() const override;
    PageTexts Texts() const override {
        return {.start = "YouTubeYouScrollView GetInfomations Start,requestUrl:",
                .taskFailed = "YouTubeYouScrollView Task Failed",
                .videos = "GetVideoList"};
    }
    std::string_view LogName() const override { return "YouTubeYouScrollView"; }
};

}  // namespace RidizuZO
