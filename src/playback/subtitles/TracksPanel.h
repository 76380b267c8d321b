#pragma once

#include "foundation/Prelude.h"

namespace platform {
class SceneObject;
}

/// The templates of the subtitle and audio-track controls, for the play panel and the setting root.
namespace RidizuZO {

/// The play panel's button. When it wakes it makes the panel of track lists as its sibling, just above itself.
void BuildSubtitlesAndTracksButton(SceneObject& button);

/// The two pages that the panel's settings button opens: size and delay of subtitles, and delay of sound.
void BuildSubtitleSettings(SceneObject& page);
void BuildAudioTrackSettings(SceneObject& page);

/// The tab of the track panel, which says which of the two pages is wanted.
SubtitlesAndAudioTrackTab CurrentTracksTab();

}  // namespace RidizuZO
