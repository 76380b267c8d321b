/*
 * Lets the viewer choose a subtitle or audio track from a menu with two tabs. The current tab is
 * shared by all the tab buttons, and its change event switches the visible list and the caption of
 * the settings button. The lists refill when the file manager clears or adds entries. A click on
 * an item passes its id to the player, and the player's change events then renew the selection
 * marks, so the marks follow the player and not the click.
 */
#include "playback/subtitles/TrackControls.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/TextFitting.h"
#include "media/VideoFileManager.h"
#include "media/records/MediaFileInfo.h"
#include "media/records/SubtitlesAndAudioTracksInfo.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"
#include "shell/theme/Controls.h"
#include "shell/widgets/TipsScript.h"

namespace RidizuZO {

void SubtitlesAndTracksManipulator::Awake() {
    PlayMenuButton::Awake();
    CreateMenu(_panel.name, _panel.build);
    ActionManager::OnCurrentMediaFileChanged.Subscribe(this, &SubtitlesAndTracksManipulator::OnCurrentMediaFileChanged);
}

void SubtitlesAndTracksManipulator::OnCurrentMediaFileChanged(const MediaPtr& media) {
    // Pictures have no tracks to choose from. With no media at all the button stays enabled.
    _spriteButton->SetDisabled(media && media->Is<PictureFileInfo>());
}

void SubtitlesAndAudioTrackTabScript::SetCurrentTab(SubtitlesAndAudioTrackTab tab) {
    // The new tab is stored before the event goes out, because the subscribers read it back
    // instead of using an argument.
    if (std::exchange(_currentTab, tab) == tab) return;
    LogHelper::Debug("SubtitlesAndAudioTrackTab _currentTab : {}", tab);
    OnSubtitleAndAudioTrackTabChanged.Raise(tab);
}

void SubtitlesAndAudioTrackTabScript::Awake() {
    GroupSpriteButtonBehaviour::Awake();
    OnSubtitleAndAudioTrackTabChanged.Subscribe(this, &SubtitlesAndAudioTrackTabScript::Refresh);
    // No event has to come before the first display, so the starting visibility is set here.
    _currentRoot->SetActive(_currentTab == _currentButtonType);
}

void SubtitlesAndAudioTrackTabScript::Refresh() {
    SetButtonStatus();
    _currentRoot->SetActive(_currentTab == _currentButtonType);
}

void StreamInfoItemScrollView::Awake() {
    ScrollViewTemplate::Awake();
    // Reacts to its own kind of list and only while active. A refill starts over from the whole
    // list, so one call for each added entry repeats no tiles.
    const auto follow = [this](ScrollViewType list) {
        if (list == GetScrollViewType() && IsActiveAndEnabled()) Refill();
    };
    ActionManager::OnVideoListCleared.Subscribe(this, follow);
    ActionManager::OnVideoFileAdded.Subscribe(this, [follow](ScrollViewType list, const RecordPtr&) { follow(list); });
}

void StreamInfoItemScrollView::FillInfoToItem(SceneObject& tile, int index) {
    const RecordPtr entry = VideoFileManager::Singleton()->GetVideoFileInfoByIndex(GetScrollViewType(), index);
    // An entry that is not a track leaves the tile as it was.
    if (auto track = RecordCast<SubtitlesAndAudioTracksInfo>(entry)) {
        tile.GetInChildren<SubtitlesAndAudioTracksItemScript>()->Show(std::move(track));
    }
}

// Each item listens to both ids, so that the item losing the selection is redrawn as well as the
// one gaining it.
void SubtitlesAndAudioTracksItemScript::Awake() {
    SpriteButtonBehaviour::Awake();
    VideoPlayerCtrl::OnCurSubtitleIdChanged.Subscribe(this, &SubtitlesAndAudioTracksItemScript::SetButtonStatus);
    VideoPlayerCtrl::OnCurAudioTrackIdChanged.Subscribe(this, &SubtitlesAndAudioTracksItemScript::SetButtonStatus);
}

void SubtitlesAndAudioTracksItemScript::Show(std::shared_ptr<SubtitlesAndAudioTracksInfo> streaminfo) {
    _streaminfo = std::move(streaminfo);
    const int id = _streaminfo->Id;
    Text& title = CaptionOf(*this);
    // A negative id marks the entry that turns tracks off; it has no number or title to show.
    if (id < 0) {
        Object().SetName("SubtitleOff");
        title.SetText("Tracks Off"_term);
        _isTitleCut = false;
    } else {
        // A "sub" entry with id 3 is named SubtitleTrack3, and any other type AudioTrack3. With
        // the title English its caption is "3. English".
        Object().SetName(fmt::format("{}{}", _streaminfo->Type == "sub" ? "SubtitleTrack" : "AudioTrack", id));
        const std::string whole = fmt::format("{}. {}", id, _streaminfo->Title);
        HelperScript::AddEllipsisToTextEnd(title, whole, 1);
        // Compared after the fitting, since a caption that differs from the whole text has been
        // shortened. The flag decides whether hovering shows the full title.
        _isTitleCut = title.GetText() != whole;
    }
    SetButtonStatus();
}

// Needs a track from Show. Types other than "sub" are compared with the audio id, so equal ids in
// the two lists do not mix.
bool SubtitlesAndAudioTracksItemScript::IsChosen() const {
    const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    return _streaminfo->Id == (_streaminfo->Type == "sub" ? player.CurSubtitleId() : player.CurAudioTrackId());
}

void SubtitlesAndAudioTracksItemScript::SetButtonStatus() {
    // Player events can arrive before Show has given this item a track, and IsChosen would then
    // follow a null pointer.
    if (_streaminfo) Object().Require<SpriteButton>().SetIsSelected(IsChosen());
}

void SubtitlesAndAudioTracksItemScript::OnButtonClicked() {
    // Choosing the current track again would gain nothing, so the player is not called.
    if (IsChosen()) return;
    if (_streaminfo->Type == "sub") {
        VideoPlayerCtrl::Singleton()->SetCurSubtitleId(_streaminfo->Id);
    } else {
        VideoPlayerCtrl::Singleton()->SetCurAudioTrackId(_streaminfo->Id);
    }
}

void SubtitlesAndAudioTracksItemScript::OnButtonEntered() {
    if (_isTitleCut) TipsScript::Singleton()->ShowNameTips(_streaminfo->Title, Object());
}

void SubtitlesAndAudioTracksItemScript::OnButtonExited() {
    if (_isTitleCut) TipsScript::Singleton()->HideTips();
}

void SubtitlesAndAudioTrackSetting::Awake() {
    SpriteButtonBehaviour::Awake();
    constexpr auto refresh = &SubtitlesAndAudioTrackSetting::Refresh;
    SubtitlesAndAudioTrackTabScript::OnSubtitleAndAudioTrackTabChanged.Subscribe(this, refresh);
    // Changes to either list end in the same refresh, which looks up the list of the current tab
    // by itself.
    ActionManager::OnVideoFileAdded.Subscribe(this, refresh);
    ActionManager::OnVideoListCleared.Subscribe(this, refresh);
}

void SubtitlesAndAudioTrackSetting::Refresh() {
    const bool isSubtitles = SubtitlesAndAudioTrackTabScript::CurrentTab() == SubtitlesAndAudioTrackTab::Subtitles;
    CaptionOf(*this).SetText(isSubtitles ? "Subtitle Settings Title"_term : "Audio Settings Track Settings"_term);
    const ScrollViewType list = isSubtitles ? ScrollViewType::Subtitles : ScrollViewType::AudioTracks;
    // With no entries in the current tab's list there is nothing to set, so the button is disabled
    // until one is added.
    _spriteButton->SetDisabled(VideoFileManager::Singleton()->GetCorrespondList(list)->empty());
}

void SubtitlesAndAudioTrackSetting::OnButtonClicked() {
    InterfaceAnimation::Singleton()->ShowOrHideSettingRoot(true, SettingRootType::SubtitleAndControllerSettings);
}

}  // namespace RidizuZO
