#pragma once

#include <optional>

#include "platform/scene/Routine.h"
#include "rooms/avatar/AvatarEntity.h"

namespace RidizuZO {

class PlayerScript;

/// A member's avatar in a room: the local user's records their body and sends it through their player object; every
/// other member's plays what the room relays, one sample a frame. Nothing of it runs in a room server. Main thread.
class MyOvrAvatarEntity final : public AvatarEntity {
public:
    StreamLod streamLOD = StreamLod::Medium;
    static constexpr float IntervalToSendData = 0.08f;

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnSkeletonLoaded() override;

    bool IsLocalUser() const;
    const char* Prefix() const { return IsLocalUser() ? "Local " : "Remote "; }
    Routine SpawnAvatar();
    void StartLoadAvatar();
    void ConfigureAvatar();
    Routine TryToLoadUser();
    void RecordAndSendStreamDataIfHasAuthority();

    Ref<PlayerScript> player;
    float _intervalToSendData = IntervalToSendData;
    double _cycleStartTime = 0;
    double _lastPlayedAt = 0;  // When a packet was last played, or the queue first looked at.
    bool _isStalled = false;   // The queue ran dry, and that was logged once.
};

}  // namespace RidizuZO
