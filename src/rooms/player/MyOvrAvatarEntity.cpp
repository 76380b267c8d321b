/*
 * Loads a room member's avatar and carries its motion between headsets. Start leads through
 * StartLoadAvatar to TryToLoadUser, which loads the model if the user has one. When the local
 * skeleton is ready, `skeletonLoaded` is set through the player object, and that flag opens both
 * ends of the stream: LateUpdate records and sends for the local user, and Update plays
 * `StreamedDataQueue` for the others.
 */
#include "rooms/player/MyOvrAvatarEntity.h"

#include "foundation/LogHelper.h"
#include "platform/core/Clock.h"
#include "playback/environment/SceneManager.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/Tips.h"
#include "rooms/player/PlayerScript.h"
#include "shell/InterfaceAnimation.h"

namespace RidizuZO {

void MyOvrAvatarEntity::Awake() {
    // The entity itself is made later, once it is known whose avatar this is.
    player = Object().Get<PlayerScript>();
}

// False also when there is no player object, so the callers that go on to use `player` after a
// true result need no null test.
bool MyOvrAvatarEntity::IsLocalUser() const {
    return player && player->isLocalPlayer();
}

void MyOvrAvatarEntity::Start() {
    if (!player || !player->isClient()) return;
    if (IsLocalUser()) {
        const MultiPlayerManager* rooms = MultiPlayerManager::Singleton();
        // The local id comes from the headset's login, so without it no avatar is spawned at all.
        // A remote member's id is read later, in TryToLoadUser.
        if (!rooms || !rooms->IsOculusLoggedInComplete) {
            rooms::ShowTip("Oculus认证失败"_term);
            return;
        }
        userId = rooms->OculusUserID;
    }
    StartRoutine(SpawnAvatar());
}

Routine MyOvrAvatarEntity::SpawnAvatar() {
    LogHelper::Info("{}SpawnAvatar start", Prefix());
    StartLoadAvatar();
    co_return;
}

void MyOvrAvatarEntity::StartLoadAvatar() {
    ConfigureAvatar();
    // The local flag and the features are set before the entity is created from them.
    CreateEntity();
    if (!IsLocalUser()) SetActiveView(View::ThirdPerson);
    StartRoutine(TryToLoadUser());
}

void MyOvrAvatarEntity::ConfigureAvatar() {
    const bool isLocal = IsLocalUser();
    SetIsLocal(isLocal);
    SetFeatures(isLocal ? LocalFeatures : RemoteFeatures);
    // The user sees their own controllers, not a body of their own.
    if (isLocal) SetActiveView(View::FirstPerson);
    Object().SetName(isLocal ? "LocalAvatar" : "RemoteAvatar");
}

Routine MyOvrAvatarEntity::TryToLoadUser() {
    if (!IsLocalUser()) userId = player->oculusUserID;
    LogHelper::Error("{} TryToLoadUser，player.oculusUserID: {}", Prefix(), userId);
    const AvatarQuery query = UserHasAvatar(userId);
    while (!query.IsDone()) co_await NextFrame();
    LogHelper::Info("{} VerifyUserHasAvatar Completed", Prefix());
    if (query.HasAvatar()) {
        LoadUser();
        co_return;
    }
    LogHelper::Warning("{} has no Avatar", Prefix());
    // A remote member without an avatar just stays without a model. The local user is told and
    // sent home; the argument is true unless a SceneManager reports passthrough.
    if (!IsLocalUser()) co_return;
    rooms::ShowTip("You have not Set your Avatar"_term);
    const SceneManager* scenes = SceneManager::Singleton();
    if (auto* interface = InterfaceAnimation::Singleton()) interface->BackToHome(!(scenes && scenes->IsPassthrough()));
}

void MyOvrAvatarEntity::OnSkeletonLoaded() {
    if (IsLocalUser()) player->SendCommand(&PlayerScript::CmdSetSkeletonLoaded, true);
    LogHelper::Info("{}OnSkeletonLoaded", Prefix());
}

void MyOvrAvatarEntity::LateUpdate() {
    RecordAndSendStreamDataIfHasAuthority();
}

void MyOvrAvatarEntity::RecordAndSendStreamDataIfHasAuthority() {
    if (!IsLocalUser() || !player->skeletonLoaded) return;
    const double now = Clock::Now();
    // The cycle restarts at the frame that sent, not at the time it was due. At 72 frames a
    // second, five frames make 0.069 s and six make 0.083 s, so every sixth frame sends.
    if (now - _cycleStartTime <= _intervalToSendData) return;
    player->SendCommand(&PlayerScript::CmdEnqueueStreamDataQueue, RecordStreamData(streamLOD));
    _cycleStartTime = now;
}

void MyOvrAvatarEntity::Update() {
    AvatarEntity::Update();
    if (!player || !player->isClient() || IsLocalUser() || !player->skeletonLoaded) return;
    auto& queue = player->StreamedDataQueue;
    const double now = Clock::Now();
    if (queue.empty()) {
        // Packets come every `_intervalToSendData`, so most frames between two find the queue empty. A stall is a gap
        // of several packets, and is told once, not in every frame that it lasts.
        constexpr int PacketsMissed = 3;
        if (_lastPlayedAt == 0) _lastPlayedAt = now;
        // The gap is 3 * 0.08 = 0.24 s. The time is tested first, so the exchange marks the stall
        // only once the gap is that long.
        if (now - _lastPlayedAt > PacketsMissed * _intervalToSendData && !std::exchange(_isStalled, true)) {
            LogHelper::Warning("player {} StreamedDataQueue.Count = 0", userId);
        }
        return;
    }
    _isStalled = false;
    _lastPlayedAt = now;
    // The packet is used by reference and so is removed only afterwards. One is played per frame:
    // a backlog of three is gone in three frames.
    ApplyStreamData(queue.front());
    queue.pop_front();
    SetPlaybackDelay(_intervalToSendData / 2);
}

}  // namespace RidizuZO
