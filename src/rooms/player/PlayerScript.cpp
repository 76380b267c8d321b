/*
 * Represents a room member in the server and on the headsets. Motion and voice take the same path:
 * the owner's headset sends a command, the server checks the size and calls the clients, and the
 * member's copies there queue the motion or hand the voice to `_voicePlayer`. `AllPlayers` and
 * `_offSetVector` are shared by all players of the process, so starting and stopping must keep
 * them consistent. On a headset OnStartClient sets up voice and tag, and Leave undoes the voice
 * part.
 */
#include "rooms/player/PlayerScript.h"

#include "foundation/LogHelper.h"
#include "foundation/helpers/TextFitting.h"
#include "platform/core/Console.h"
#include "platform/headset/CameraRig.h"
#include "platform/ui/graphics/Image.h"
#include "platform/ui/graphics/Text.h"
#include "rooms/MultiPlayerManager.h"
#include "rooms/avatar/PlayerTag.h"
#include "rooms/friends/FriendsScrollView.h"
#include "rooms/voice/VoiceComms.h"
#include "shell/widgets/SpriteButton.h"

namespace RidizuZO {

using platform::net::Bytes;
using platform::net::Channel;
using platform::net::CommandSenders;

PlayerScript::PlayerScript() {
    // Each packet of the body's stream is a whole pose, stale once the next is sent: one that is lost is not waited
    // for, and above all holds up nothing on the reliable channel, where the room's state would queue behind it.
    RegisterCommand("CmdEnqueueStreamDataQueue", &PlayerScript::CmdEnqueueStreamDataQueue, CommandSenders::Owner,
                    Channel::Unreliable);
    RegisterClientCall("RpcEnqueueStreamedAvatarData", &PlayerScript::RpcEnqueueStreamedAvatarData,
                       Channel::Unreliable);
    // Sent once when the skeleton is ready, not as a stream, so it does not go by the unreliable
    // channel: no later packet would make up for a lost one.
    RegisterCommand("CmdSetSkeletonLoaded", &PlayerScript::CmdSetSkeletonLoaded, CommandSenders::Owner);
    // A voice packet that is late is no use: one that is lost is not waited for, nor does it hold the next ones.
    RegisterCommand("CmdSendVoice", &PlayerScript::CmdSendVoice, CommandSenders::Owner, Channel::Unreliable);
    RegisterClientCall("RpcReceiveVoice", &PlayerScript::RpcReceiveVoice, Channel::Unreliable);
}

PlayerScript::~PlayerScript() = default;

void PlayerScript::Awake() {
    tipTransform = Object().Find("Tip");
    if (auto* rooms = MultiPlayerManager::Singleton()) {
        rooms->OnPlayerMuteStatusChanged.Subscribe(this, &PlayerScript::SetButtonStatus);
    }
}

void PlayerScript::OnDestroy() {
    // A player that is destroyed without being stopped, as when its scene goes, leaves no dangling entry.
    Leave();
    // Searches by pointer rather than by id, so the entry is found under whatever key it was
    // stored.
    for (auto entry = AllPlayers.begin(); entry != AllPlayers.end();) {
        entry = entry->second == this ? AllPlayers.erase(entry) : std::next(entry);
    }
}

void PlayerScript::ServerInitPlayer(const std::string& userId, std::uint64_t headsetUserId,
                                    const std::string& displayId, const std::string& displayName, bool owner) {
    zorvixUserID = userId;
    oculusUserID = headsetUserId;
    zorvixDisplayID = displayId;
    oculusDisplayName = displayName;
    isHost = owner;
    // Replaces an earlier entry of the same user. The old object may stop after the new one has
    // started, so OnStopServer and OnStopClient erase an entry only if it still points to
    // themselves.
    AllPlayers[userId] = this;
    platform::console::Error("ServerInitPlayer " + userId);
}

void PlayerScript::OnStopServer() {
    const auto found = AllPlayers.find(zorvixUserID);
    if (found != AllPlayers.end() && found->second == this) AllPlayers.erase(found);
}

// On a headset.

void PlayerScript::OnStartClient() {
    _isOnClient = true;
    AllPlayers[zorvixUserID] = this;
    // Listeners run before the voice is looked up and the positions are shifted, so Voice() can
    // still be null for them.
    OnAllPlayerChanged.Raise();

    VoiceComms* comms = VoiceComms::Singleton();
    if (isLocalPlayer()) {
        // The shift works in either order of arrival. With the local seat at (2, 0, 0), a member
        // seated at (3, 0, 1) ends at (1, 0, 1): one already present is moved by the loop below,
        // and one who comes later subtracts the offset in its own OnStartClient. Before the local
        // user starts the offset is zero, so nobody is moved twice.
        _offSetVector = Object().Position();
        Object().SetPosition(Vector3(0));
        for (const auto& [id, player] : AllPlayers) {
            if (player != this) player->Object().SetPosition(player->Object().Position() - _offSetVector);
        }
        if (comms) {
            _voicePlayer = comms->AddPlayer(VoiceId(), true);
            // The callback may outlive this player; the Ref lets it drop packets then instead of
            // using a destroyed object.
            Ref<PlayerScript> self(*this);
            comms->StartTransmitting(VoiceId(), [self](Bytes packet) {
                if (self) self->SendCommand(&PlayerScript::CmdSendVoice, std::move(packet));
            });
        }
        return;
    }
    Object().SetPosition(Object().Position() - _offSetVector);
    // The voice must be added before SubscribeButtonEvent looks it up by the same id.
    if (comms) comms->AddPlayer(VoiceId(), false);
    BuildTag();
    SubscribeButtonEvent();
}

void PlayerScript::OnStopClient() {
    if (isLocalPlayer()) {
        // Only the local user's leaving takes the room's shift away; others leave it as it is.
        _offSetVector = Vector3(0);
    }
    Leave();
    const auto found = AllPlayers.find(zorvixUserID);
    if (found != AllPlayers.end() && found->second == this) AllPlayers.erase(found);
    OnAllPlayerChanged.Raise();
}

void PlayerScript::Leave() {
    // Makes a second call harmless: OnStopClient and OnDestroy may both come here.
    if (!_isOnClient) return;
    _isOnClient = false;
    VoiceComms* comms = VoiceComms::Singleton();
    if (!comms) return;
    if (isLocalPlayer()) comms->StopTransmitting();
    // Removes the voice only if the name still belongs to this very object, so that a newer player
    // under the same id keeps theirs.
    if (_voicePlayer && comms->FindPlayer(_voicePlayer->Name()) == _voicePlayer)
        comms->RemovePlayer(_voicePlayer->Name());
    _voicePlayer.reset();
}

// A friend goes by the remark, or by the friend's name if the remark is missing or empty; if that
// name is missing too, the result is empty. Anyone else goes by the headset's display name.
std::string PlayerScript::ShownName() const {
    const auto& friends = FriendsScrollView::AllFriendsDic;
    if (const auto found = friends.find(zorvixUserID); found != friends.end()) {
        const PlayerInfo& info = *found->second;
        if (info.remark && !info.remark->empty()) return *info.remark;
        return info.name.value_or("");
    }
    return oculusDisplayName;
}

void PlayerScript::BuildTag() {
    // `playerName` doubles as the sign that the tag is built, so the click handler is attached
    // once.
    if (!tipTransform || playerName) return;
    PlayerTagParts parts = BuildPlayerTag(*tipTransform);
    playerName = parts.name;
    speakingButton = parts.speakingButton;
    iconImage = parts.icon;
    HelperScript::AddEllipsisToTextEnd(*playerName, ShownName(), 1, playertag::NameWidth);
    // The voice is read at the click, not captured, so a voice found after the tag was built works
    // as well.
    speakingButton->OnButtonClicked.Subscribe(this, [this] {
        if (auto* rooms = MultiPlayerManager::Singleton(); rooms && _voicePlayer)
            rooms->MuteOrUnMutePlayer(_voicePlayer);
    });
    tipTransform->SetActive(true);
}

void PlayerScript::Update() {
    if (!_isOnClient) return;
    // The joint appears only after the avatar has loaded, so the search is repeated until it
    // succeeds.
    if (!_avatarHead) _avatarHead = Object().Find("Joint Head");
    CameraRig* rig = CameraRig::Current();
    if (isLocalPlayer()) {
        if (rig) Object().SetRotation(rig->Object().Rotation());
        return;
    }
    if (_avatarHead && tipTransform && rig) {
        const Vector3 above = _avatarHead->Position() + Vector3(0, playertag::AboveHead, 0);
        tipTransform->SetPosition(above);
        // The tag turns about the vertical axis alone. With the viewer at (0, 1.7, 0) and the head
        // at (0, 1.6, 2), the direction is (0, 0, 1), away from the viewer. Straight above or
        // below the viewer no direction is left to normalize, and the last rotation stays.
        Vector3 away = above - rig->Object().Position();
        away.y = 0;
        if (glm::length(away) > 1e-4f) tipTransform->SetRotation(LookRotation(Normalized(away)));
    }
    // The voice may become known after the player has started, so this tries again each frame
    // until it is found.
    if (!_voicePlayer) SubscribeButtonEvent();
}

void PlayerScript::SubscribeButtonEvent() {
    if (VoiceId().empty()) return;
    VoiceComms* comms = VoiceComms::Singleton();
    if (!comms) return;
    _voicePlayer = comms->FindPlayer(VoiceId());
    // The local voice is kept but gets no handlers, as the local user has no tag to light up.
    if (!_voicePlayer || _voicePlayer->IsLocal()) return;
    _voicePlayer->OnStartedSpeaking.Subscribe(this, &PlayerScript::OnStartSpeak);
    _voicePlayer->OnStoppedSpeaking.Subscribe(this, &PlayerScript::OnStopSpeak);
}

void PlayerScript::SetButtonStatus(const std::string& voicePlayerName) {
    // The event reaches all players, so each picks out its own voice by name. `iconImage` is set
    // together with `speakingButton`, so one test covers both.
    if (isLocalPlayer() || !_voicePlayer || voicePlayerName != _voicePlayer->Name() || !speakingButton) return;
    speakingButton->SetIsSelected(!_voicePlayer->IsMutedLocally() && _voicePlayer->IsSpeaking(), false);
    iconImage->SetSprite(_voicePlayer->IsMutedLocally() ? playertag::MutedIcon : playertag::NormalIcon);
}

void PlayerScript::OnStartSpeak() {
    // While the member is muted, speech leaves the button alone; SetButtonStatus works out the
    // right state when the mute status changes.
    if (speakingButton && _voicePlayer && !_voicePlayer->IsMutedLocally()) speakingButton->SetIsSelected(true, false);
}

void PlayerScript::OnStopSpeak() {
    if (speakingButton && _voicePlayer && !_voicePlayer->IsMutedLocally()) speakingButton->SetIsSelected(false, false);
}

// The relay.

void PlayerScript::CmdEnqueueStreamDataQueue(Bytes packet) {
    // Runs in the server. Packets of 1 to 512 bytes are passed on, and others are dropped without
    // an answer.
    if (packet.empty() || packet.size() > LongestBodyPacket) return;
    CallOnClients(&PlayerScript::RpcEnqueueStreamedAvatarData, std::move(packet));
}

void PlayerScript::RpcEnqueueStreamedAvatarData(Bytes packet) {
    // The relay also reaches the sender, whose own avatar does not play the stream.
    if (isLocalPlayer()) return;
    // Playback waits for `skeletonLoaded`, so the queue can fill up. At 11 packets the oldest
    // gives way, which limits the backlog to about 11 * 0.08 = 0.88 s of motion.
    if (StreamedDataQueue.size() >= MostStreamedPackets) StreamedDataQueue.pop_front();
    StreamedDataQueue.push_back(std::move(packet));
}

void PlayerScript::CmdSetSkeletonLoaded(bool loaded) {
    // Set in the server, from where the SyncVar takes it to the headsets; there it starts both the
    // sending and the playing of motion.
    skeletonLoaded = loaded;
}

void PlayerScript::CmdSendVoice(Bytes packet) {
    if (packet.empty() || packet.size() > LongestVoicePacket) return;
    CallOnClients(&PlayerScript::RpcReceiveVoice, std::move(packet));
}

void PlayerScript::RpcReceiveVoice(Bytes packet) {
    // Voice that arrives before the member's voice player is known is dropped, not kept for later.
    if (isLocalPlayer() || !_voicePlayer) return;
    _voicePlayer->Receive(packet);
}

}  // namespace RidizuZO
