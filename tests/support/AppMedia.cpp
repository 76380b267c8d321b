/*
 * Makes test clips and opens files in the running app by wrapping them in a media record and
 * loading that through the interface.
 */
#include <fmt/format.h>

#include "media/records/LocalRecords.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/InterfaceAnimation.h"
#include "support/AppRig.h"

namespace test {

using namespace RidizuZO;

std::filesystem::path AppRig::AddClip(const std::string& name) const {
    // At two frames a second, the five minutes take only 600 frames to encode.
    return Ffmpeg("-f lavfi -i testsrc2=s=320x180:r=2:d=300 -q:v 8 -c:v mpeg4", Storage() / name);
}

MediaPtr App::Open(const std::filesystem::path& file, int layout) {
    // Only these two lower-case extensions make a picture; any other file is opened as a video.
    const bool isPicture = file.extension() == ".png" || file.extension() == ".jpg";
    const MediaPtr media =
        isPicture ? MediaPtr(std::make_shared<LocalPictureFileInfo>()) : std::make_shared<LocalVideoFileInfo>();
    media->PathOrUrl = file;
    media->SetFileName(file.filename());
    media->UserSetType = layout;
    InterfaceAnimation::Singleton()->Load(media, false);
    return media;
}

void App::Play(const std::filesystem::path& file, int layout) {
    const MediaPtr media = Open(file, layout);
    const VideoPlayerCtrl& player = *VideoPlayerCtrl::Singleton();
    if (!Until([&] {
            // Both must hold, as the player may still be playing the media opened before.
            return player.CurrentMediaFileInfo() == media && player.CurrentState() == VideoplayerState::PLAYING;
        })) {
        const MediaPtr current = player.CurrentMediaFileInfo();
        throw std::runtime_error(fmt::format("{} does not play: the player is {} with {}", file.string(),
                                             player.CurrentState(), current ? current->PathOrUrl : "nothing"));
    }
    Step();
}

}  // namespace test
