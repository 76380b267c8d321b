/*
 * Lets the user pick the quality of a YouTube video. The button and its list both listen to
 * OnResolutionSet: the button takes the label from it, the list the formats. A click on an item
 * tells the player to switch and raises OnResolutionChanged, which brings the new label back to
 * the button.
 */
#include "controls/resolution/ResolutionSelectButton.h"

#include "controls/CurrentMedia.h"
#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/YoutubeFormats.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/theme/Controls.h"

namespace RidizuZO {
namespace {

void BuildResolutionList(SceneObject& list) {
    AsColumn(AsPlayMenu(list, {theme::PopdownWidth, Fit}), {.gap = 0, .padding = theme::Gap});
    list.Add<ResolutionSelcetList>();
}

}  // namespace

void ResolutionSelectButton::Awake() {
    PlayMenuButton::Awake();
    CreateMenu("ResolutionSelect", BuildResolutionList);
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &ResolutionSelectButton::OnCurrentMediaFileChanged);
    ActionManager::OnResolutionChanged.Subscribe(this, &ResolutionSelectButton::ShowLabel);
    ActionManager::OnResolutionSet.Subscribe(this, [this](const auto&, const std::string& label) { ShowLabel(label); });
    // Called once by hand, because a medium may already be current before the subscription above
    // exists.
    OnCurrentMediaFileChanged(CurrentMedia::Record());
}

void ResolutionSelectButton::OnCurrentMediaFileChanged(const MediaPtr& media) {
    // The old label goes first. An empty label also disables the button, so it cannot be used
    // until a resolution for the new medium is announced.
    ShowLabel({});
    Object().SetActive(media && media->IsYoutube());
}

void ResolutionSelectButton::ShowLabel(const std::string& label) {
    CaptionOf(*this).SetText(HelperScript::GetConvertedResolution(label));
    _spriteButton->SetDisabled(label.empty());
}

void ResolutionSelcetList::Awake() {
    ActionManager::OnResolutionSet.Subscribe(this, &ResolutionSelcetList::SetResolutionsInfos);
}

void ResolutionSelcetList::SetResolutionsInfos(const std::shared_ptr<YoutubeVideoFileInfo>& video, const std::string&) {
    // The old rows go before the checks below, so a video without formats leaves an empty list and
    // not the formats of the video before.
    for (ResolutionSelectItemEvent* item : Object().GetAllInChildren<ResolutionSelectItemEvent>()) {
        item->Object().Destroy();
    }
    if (!video->resolutionsDic) {
        return LogHelper::Warning("Get ResolutionsDic Failed, ResolutionsDic is Null, id:{}", video->PathOrUrl);
    }
    if (video->resolutionsDic->empty()) {
        return LogHelper::Warning("Get ResolutionsDic Failed, ResolutionsDic Count == 0 ,id:{}", video->PathOrUrl);
    }
    for (const auto& format : HelperScript::GetDisplayFormats(*video->resolutionsDic)) {
        MenuItem(Object(), fmt::format("Resolution{}", format.type),
                 HelperScript::GetConvertedResolution(format.resolution), {}, {.selection = Selection::Keeps})
            .Object()
            .Add<ResolutionSelectItemEvent>(format);
    }
}

// Compares by format type. It is false when nothing plays or when the medium is not a YouTube
// video.
bool ResolutionSelectItemEvent::IsPlaying() const {
    const MediaPtr playing = VideoPlayerCtrl::Singleton()->GetCurrentPlayMediaFileInfo();
    const auto* video = playing ? playing->As<YoutubeVideoFileInfo>() : nullptr;
    return video && video->resolutionType == _formatDatas.type;
}

void ResolutionSelectItemEvent::OnEnable() {
    _spriteButton->SetIsSelected(IsPlaying());
}

void ResolutionSelectItemEvent::OnButtonClicked() {
    // A click on the quality that is already playing would only reload the video.
    if (IsPlaying()) return;
    // OnEnable sets the selection only when a row is enabled, so with the list open the rows have
    // to be updated here.
    for (ResolutionSelectItemEvent* item : Object().Parent()->GetAllInChildren<ResolutionSelectItemEvent>()) {
        item->_spriteButton->SetIsSelected(item == this);
    }
    VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    player.SetPriorityResoluionType(_formatDatas.type);
    player.ChangeYoutubePlayVideoResolution(_formatDatas.url, _formatDatas.type, _formatDatas.width,
                                            _formatDatas.height);
    ActionManager::OnResolutionChanged.Raise(_formatDatas.resolution);
}

}  // namespace RidizuZO
