#pragma once

#include <memory>

#include "browser/lists/ScrollViewTemplate.h"
#include "controls/bases/PlayMenuButton.h"
#include "shell/widgets/GroupSpriteButtonBehaviour.h"

namespace platform {
class Text;
}

/// The behaviours of the tracks panel.
namespace RidizuZO {

class SubtitlesAndAudioTracksInfo;

/// The play panel's button, which opens the panel. A picture has no tracks, and disables it.
class SubtitlesAndTracksManipulator final : public PlayMenuButton {
public:
    explicit SubtitlesAndTracksManipulator(Template panel)
        : PlayMenuButton(SettingPanelType::SubtitlesAndTracks), _panel(std::move(panel)) {}

private:
    void Awake() override;
    void OnCurrentMediaFileChanged(const MediaPtr& media);

    Template _panel;
};

/// One of the two tabs, with the page that it shows. The choice lasts for the run.
class SubtitlesAndAudioTrackTabScript final : public GroupSpriteButtonBehaviour<SubtitlesAndAudioTrackTab> {
public:
    SubtitlesAndAudioTrackTabScript(SubtitlesAndAudioTrackTab tab, SceneObject& page)
        : GroupSpriteButtonBehaviour(tab), _currentRoot(page) {}

    static SubtitlesAndAudioTrackTab CurrentTab() { return _currentTab; }
    static void SetCurrentTab(SubtitlesAndAudioTrackTab tab);
    static inline Event<SubtitlesAndAudioTrackTab> OnSubtitleAndAudioTrackTabChanged;

private:
    void Awake() override;
    void Refresh();
    SubtitlesAndAudioTrackTab GetCurrentType() override { return _currentTab; }
    void SetCurrentType() override { SetCurrentTab(_currentButtonType); }

    static inline SubtitlesAndAudioTrackTab _currentTab = SubtitlesAndAudioTrackTab::Subtitles;
    Ref<SceneObject> _currentRoot;
};

/// The list of one tab. It follows tracks that come or go while it shows.
class StreamInfoItemScrollView final : public ScrollViewTemplate {
public:
    using ScrollViewTemplate::ScrollViewTemplate;

private:
    void Awake() override;
    void FillInfoToItem(SceneObject& tile, int index) override;
};

/// An entry of such a list. A click chooses its track.
class SubtitlesAndAudioTracksItemScript final : public SpriteButtonBehaviour {
public:
    void Show(std::shared_ptr<SubtitlesAndAudioTracksInfo> streaminfo);

private:
    void Awake() override;
    void OnButtonClicked() override;
    void OnButtonEntered() override;
    void OnButtonExited() override;

    bool IsChosen() const;
    void SetButtonStatus();

    std::shared_ptr<SubtitlesAndAudioTracksInfo> _streaminfo;
    bool _isTitleCut = false;
};

/// Opens the settings of the current tab, and names them. It is disabled while that tab has no tracks.
class SubtitlesAndAudioTrackSetting final : public SpriteButtonBehaviour {
private:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void OnButtonClicked() override;
    void Refresh();
};

}  // namespace RidizuZO
