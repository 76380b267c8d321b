#pragma once

#include <atomic>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "platform/scene/Tween.h"
#include "platform/ui/pointer/PointerEvent.h"

namespace RidizuZO {

class ChannelItemEvent;

/// The left column of the browser: the current channel, and the rows that fold away. Main thread only, unless noted.
///
/// A group that folds above the channel under the pointer has a spacer at the top grow as it shrinks, so that what was
/// clicked stays under the pointer; the rows close up once the pointer leaves the column.
class ChannelScrollViewManager final : public SceneSingleton<ChannelScrollViewManager>,
                                       public IPointerEnterHandler,
                                       public IPointerExitHandler {
public:
    /// Channels that unfold below another, whose arrow turns. Both are null where the list has no such group.
    struct Group {
        Ref<SceneObject> children;
        Ref<SceneObject> arrow;
    };
    struct Slots {
        Ref<SceneObject> content;  ///< Holds every row.
        Ref<SceneObject> spacer;   ///< The first row of `content`, with no height at rest.
        Ref<SceneObject> mask;
        Group home;
        Group youtube;
    };

    explicit ChannelScrollViewManager(Slots slots) : _slots(std::move(slots)) {}

    /// The setter announces the channel, shows its panel and makes its list the current one, even if it is current
    /// already. It does not load the list.
    ChannelType CurChannelType() const { return _curChannelType; }
    void SetCurChannelType(ChannelType channel);

    /// Whether hidden folders and their media are listed. Any thread may read it. The setter stores it and reloads.
    bool ShowHiddenFile() const { return _showHiddenFile; }
    void SetShowHiddenFile(bool show);

    bool ShowHomeChildChannel() const { return _showHomeChildChannel; }
    void SetShowHomeChildChannel(bool show);
    bool ShowYoutubeChildChannel() const { return _showYoutubeChildChannel; }
    void SetShowYoutubeChildChannel(bool show);

    /// Unfold or fold the row of a channel that comes and goes.
    void IsShowHiddenChannel(bool isShow) { FoldRow(ChannelType::HiddenFiles, isShow); }
    void IsShowUSBChannel(bool isShow) { FoldRow(ChannelType::USB, isShow); }
    void IsShowShortCutChannel(bool isShow) { FoldRow(ChannelType::Shortcut, isShow); }

    /// Null, with an error in the log, for a channel without a button.
    ChannelItemEvent* GetCorrespondingChannel(ChannelType channel) const;
    /// The list to load when a channel is entered.
    static ScrollViewType GetNeedShowScrollView(ChannelType channel);

    void ShowChannelBackMask(bool show);
    /// The list ignores the pointer while the settings panel is open.
    void DisableContentInteractable();
    void EnableContentInteractable();

    void OnPointerEnter(const PointerEvent&) override { _isPointerOver = true; }
    void OnPointerExit(const PointerEvent&) override;

private:
    void SingletonAwake() override;
    void Start() override;

    void FoldRow(ChannelType channel, bool open);
    void FoldGroup(const Group& group, bool open);
    void FollowUsbDrive();
    void FollowRoom();
    /// Whether a group lies above the row of the current channel.
    bool IsAboveCurrent(const Group& group) const;

    Slots _slots;
    ChannelType _curChannelType = ChannelType::Home;
    std::atomic<bool> _showHiddenFile = true;
    bool _showHomeChildChannel = true;
    bool _showYoutubeChildChannel = false;
    float _foldSeconds = 0;  // The rows take their first state at once.
    bool _isPointerOver = false;
    Tween _spacerTween;
};

}  // namespace RidizuZO
