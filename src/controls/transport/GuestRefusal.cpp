/*
 * Shows an error tip when a room guest clicks the object, and does nothing for other users.
 */
#include "controls/transport/GuestRefusal.h"

#include "controls/CurrentMedia.h"
#include "shell/widgets/TipsManager.h"

namespace RidizuZO {

void GuestRefusal::OnPointerClick(const PointerEvent&) {
    if (CurrentMedia::IsRoomGuest())
        TipsManager::Singleton()->ShowTips("Tips Room Owner Controls Playback"_term, TipLevel::Error);
}

}  // namespace RidizuZO
