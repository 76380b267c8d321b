/*
 * Shows a turning ring, with the network speed if wanted, while buffering is reported.
 * ShowBufferingImage only stores two flags, and Update applies them in each frame. The script sits
 * on the root and switches its children, so the root has to stay active.
 */
#include "playback/subtitles/VideoBufferingImage.h"

#include "controls/transport/PlayLoadingImage.h"
#include "playback/player/VideoPlayerCtrl.h"
#include "shell/theme/Builders.h"

namespace RidizuZO {

void VideoBufferingImage::ShowBufferingImage(bool show, bool showSpeed) {
    _showBufferingImage = show;
    _showBufferingSpeed = showSpeed;
}

void VideoBufferingImage::Update() {
    const PlayLoadingImage* loading = PlayLoadingImage::Singleton();
    // Checked in each frame, since the loading spinner can come or go without a new call here. No
    // loading image counts as not loading.
    const bool shows = _showBufferingImage && !(loading && loading->IsShowingLoadingImage());
    _spinner->SetActive(shows);
    _speedTextBackground->SetActive(shows && _showBufferingSpeed);
    if (!shows) return;

    _spinner->SetLocalRotation(_spinner->LocalRotation() * Euler(0, 0, -2));
    if (!_showBufferingSpeed) return;
    // Decimal millions: 2500000 is shown as 2.50.
    const double megabytes = static_cast<double>(VideoPlayerCtrl::Singleton()->CacheSpeed()) / 1e6;
    _networkSpeedText->SetText({"Buffering Speed"_term, fmt::format("{:.2f}", megabytes)});
}

void BuildVideoBufferingImage(SceneObject& root) {
    Size(root, {144, 144});
    SceneObject& spinner = Box(root, "Disc", Whole, {.color = theme::Scrim, .radius = theme::Round}).Object();
    Spinner(spinner, "Ring", {.size = {88, 88}});
    Text& speed = Badge(root, "Speed", {.anchor = Anchor::Bottom, .offset = {0, -theme::Target}});
    // The badge's plate is the text's parent; switching it hides both.
    SceneObject& plate = *speed.Object().Parent();
    spinner.SetActive(false);
    plate.SetActive(false);
    root.Add<VideoBufferingImage>(spinner, plate, speed);
}

}  // namespace RidizuZO
