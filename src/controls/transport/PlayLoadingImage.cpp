/*
 * Shows a turning ring on a disc for as long as the loading flag is set.
 */
#include "controls/transport/PlayLoadingImage.h"

#include "controls/PlayInterface.h"
#include "shell/theme/Builders.h"

namespace RidizuZO {

void PlayLoadingImage::ShowLoadingImage(bool show) {
    // Only showing acts at once, as an inactive object gets no Update. Hiding just clears the
    // flag, and the next Update switches the object off.
    if (show) Object().SetActive(true);
    _showLoadingImage = show;
}

void PlayLoadingImage::Update() {
    if (!_showLoadingImage) return Object().SetActive(false);
    Object().SetLocalRotation(Object().LocalRotation() * Euler(0, 0, -2));
}

void BuildPlayLoadingImage(SceneObject& spinner) {
    Size(spinner, {144, 144});
    Box(spinner, "Disc", Whole, {.color = theme::Scrim, .radius = theme::Round});
    Spinner(spinner, "Ring", {.size = {88, 88}});
    spinner.Add<PlayLoadingImage>();
}

}  // namespace RidizuZO
