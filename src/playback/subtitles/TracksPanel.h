#pragma once

#include "foundation/Prelude.h"

namespace platform {
class SceneObject;
}

/// The templates of the subtitle and audio-track controls, for the play panel and the setting root.
namespace RidizuZO {

/// Adds the button to a row of the play panel. When it wakes it makes the panel of track lists as its sibling.
void AddSubtitlesAndTracksButton(SceneObject& tools);

/// The two pages that the panel's settings button opens: size and delay of subtitles, and delay of sound.
void BuildSubtitleSettings(SceneObject& page);
void BuildAudioTrackSettings(SceneObject& page);

/// The tab of the track panel, which says which of the two pages is wanted.
SubtitlesAndAudioTrackTab CurrentTracksTab();

}  // namespace RidizuZO
