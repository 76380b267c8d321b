/*
 * Passes the player's requests on to interface singletons, looked up anew at each call. When the
 * one needed doesn't exist, the request is dropped without a retry, so a caller that needs its
 * effect must ask again later.
 */
#pragma once

#include "controls/transport/PlayLoadingImage.h"
#include "controls/transport/ProgressBarEvent.h"
#include "playback/layers/OverlayLayerManager.h"
#include "shell/InterfaceAnimation.h"
#include "shell/widgets/TipsManager.h"

/// The parts of the interface that the player drives. It wakes before any of them exists.
namespace RidizuZO::PlayerSurroundings {

inline void ShowSpinner(bool show) {
    if (auto* spinner = PlayLoadingImage::Singleton()) spinner->ShowLoadingImage(show);
}

inline void ShowPlayPanel(bool show = true) {
    if (auto* interface = InterfaceAnimation::Singleton()) interface->SetIsPlayUIShow(show);
}

inline void ResetBufferStrip() {
    if (auto* bar = ProgressBarEvent::Singleton()) bar->ResetBufferStripRect();
}

// False also while there is no layer manager.
inline bool IsLayerInUse() {
    const auto* layers = OverlayLayerManager::Singleton();
    return layers && layers->UseOverlay();
}

inline void ShowTip(const Caption& text, TipLevel level) {
    if (auto* tips = TipsManager::Singleton()) tips->ShowTips(text, level);
}

}  // namespace RidizuZO::PlayerSurroundings
