#pragma once

#include "controls/bases/PlayMenuButton.h"
#include "media/records/YoutubeRecords.h"

namespace RidizuZO {

/// A text button that shows the quality of a YouTube video and opens the list of the others. It hides itself for any
/// other medium.
class ResolutionSelectButton final : public PlayMenuButton {
public:
    ResolutionSelectButton() : PlayMenuButton(SettingPanelType::ResolutionSelect) {}

private:
    void Awake() override;
    void OnCurrentMediaFileChanged(const MediaPtr& media);
    void ShowLabel(const std::string& label);
};

/// The list, which is built anew for each stream that the player opens.
class ResolutionSelcetList final : public Component {
    void Awake() override;
    void SetResolutionsInfos(const std::shared_ptr<YoutubeVideoFileInfo>& video, const std::string&);
};

/// One quality. Choosing it reloads the video, and makes it the preferred one for all that follow.
class ResolutionSelectItemEvent final : public SpriteButtonBehaviour {
public:
    explicit ResolutionSelectItemEvent(YoutubeVideoFileInfo::FormatData format) : _formatDatas(std::move(format)) {}

private:
    void OnEnable() override;
    void OnButtonClicked() override;
    bool IsPlaying() const;

    YoutubeVideoFileInfo::FormatData _formatDatas;
};

}  // namespace RidizuZO
