// The C boundary over NativePlayer: one player for the process, and the callbacks that the app registers.

#include "platform/native/player/ZorvixPlayer.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

#include "platform/core/Console.h"
#include "platform/native/player/NativePlayer.h"
#include "platform/native/player/mesh/ProjectionMesh.h"

namespace platform {
namespace {

/// What the app registered. A slot may be read by any thread at any time, so each is atomic.
struct Registered {
    // Every slot starts out null, which Call takes to mean that nothing is registered, so a report
    // made before its registration is simply dropped.
    std::atomic<ZorvixSetPropertyCallBack> setProperty = nullptr;
    std::atomic<ZorvixGetPropertyCallBack> getProperty = nullptr;
    std::atomic<ZorvixLoadTracksCallBack> loadTracks = nullptr;
    std::atomic<ZorvixSetVideoErrorCallBack> setVideoError = nullptr;
    std::atomic<ZorvixOnCacheBufferingCallBack> onCacheBuffering = nullptr;
    std::atomic<ZorvixSetPropertyOnDoubleCallBack> setPropertyOnDouble = nullptr;
    std::atomic<ZorvixAudioUpdateCallBack> audioUpdate = nullptr;
    std::atomic<ZorvixSpatialLatencyCallBack> spatialLatency = nullptr;
    std::atomic<ZorvixSpatialListenerRotationCallBack> spatialListenerRotation = nullptr;
};

// The static is built on the first call, whichever thread makes it, so callbacks can be registered
// before any player exists. It does not belong to the player, which is why registrations outlast
// End.
Registered& Callbacks() {
    static Registered registered;
    return registered;
}

/// Calls what is registered in the slot, if anything.
template <class Function, class... Arguments>
auto Call(const std::atomic<Function>& slot, Arguments... arguments) {
    using Result = decltype(std::declval<Function>()(arguments...));
    // The slot is read once into a local, so the null test and the call see the same pointer even
    // if another thread registers a new one in between.
    const Function callback = slot.load();
    // With no callback the answer is a value-initialised result: 0 for audioUpdate, 0.0 for
    // spatialLatency, and nothing at all for the void ones.
    if (callback == nullptr) return Result();
    return callback(arguments...);
}

// The record copies no text: its char pointers lead into the strings of `track`, so it may be used
// only while that track is alive and unchanged.
ZorvixTrackRecord RecordOf(const Track& track) {
    return {
        .id = track.id,
        .type = track.type.c_str(),
        .isDefault = track.is_default,
        .title = track.title.c_str(),
        .lang = track.lang.c_str(),
        .codec = track.codec.c_str(),
        .isExternal = track.external,
        .externalFilename = track.external_filename.c_str(),
        .demuxChannelCount = track.demux_channel_count,
        .demuxSampleRate = track.demux_samplerate,
        .demuxBitrate = track.demux_bitrate,
        .streamIndex = track.streamIndex,
        .rotation = track.rotation,
    };
}

// Builds the callbacks that the player is constructed with. The lambdas capture nothing and look
// up their slot each time they run, so a callback registered or replaced after INIT is used from
// the next report on.
PlayerCallbacks ToRegistered() {
    return {
        .setProperty = [](const std::string& name,
                          std::int64_t value) { Call(Callbacks().setProperty, name.c_str(), value); },
        .setPropertyOnDouble = [](const std::string& name,
                                  double value) { Call(Callbacks().setPropertyOnDouble, name.c_str(), value); },
        .setSubtitleText =
            [](const std::string& text) {
                // The address of the text crosses as an integer through the ordinary setProperty
                // slot. It is borrowed from `text`, so the receiver must copy the words before it
                // returns. An empty text is sent as 0, not as a pointer to an empty string.
                const auto pointer = text.empty() ? 0 : reinterpret_cast<std::intptr_t>(text.c_str());
                Call(Callbacks().setProperty, "sub-text", static_cast<std::int64_t>(pointer));
            },
        .loadTracks =
            [](std::span<const Track> tracks) {
                const auto& slot = Callbacks().loadTracks;
                const ZorvixTrackRecord* const none = nullptr;
                // The opening and closing calls are made for an empty list too, which is how the
                // app learns that no tracks are left. Two tracks give four calls:
                // LoadTracks_Clear, 0, 1, LoadTracks_Finished.
                Call(slot, static_cast<int>(LoadTracks_Clear), none);
                for (int index = 0; const Track& track : tracks) {
                    // The record lives for one turn of the loop, so the pointer handed to the
                    // callback is stale as soon as the next track comes.
                    const ZorvixTrackRecord record = RecordOf(track);
                    Call(slot, index++, &record);
                }
                Call(slot, static_cast<int>(LoadTracks_Finished), none);
            },
        .setVideoError = [](MpvPlayErrorEvent error) { Call(Callbacks().setVideoError, static_cast<int>(error)); },
        .audioUpdate =
            [](ZorvixPlayerAudioEvent state, const AudioHookData& data) {
                // Only an answer of exactly 1 counts as taken. When nothing is registered Call
                // gives 0, so the player is told that the samples were not taken.
                return Call(Callbacks().audioUpdate, static_cast<int>(state), data.samples.data(), data.samplesCount,
                            data.channelCount, data.frequency) == 1;
            },
        .spatialLatency = [] { return Call(Callbacks().spatialLatency); },
    };
}

/// From INIT to Quit. Only INIT and Quit change them, and no other call may overlap those; the calls read the first.
std::atomic<NativePlayer*> thePlayer = nullptr;
// Owns the player, while thePlayer is the pointer that other threads read. This one is not atomic,
// so it may be touched only in INIT and End.
std::unique_ptr<NativePlayer> ownedPlayer;

/// Whether there was a player to end.
bool End() {
    thePlayer = nullptr;  // Its threads' last calls back in then find none.
    // The exchange empties ownedPlayer first; the old player is then a temporary that is destroyed
    // before this function returns. Whoever gets the answer can therefore rely on the destructor
    // having finished. A second call finds null and answers false.
    return std::exchange(ownedPlayer, nullptr) != nullptr;
}

/// The step's answer, or a value-initialised one when there is no player or the step throws: nothing is thrown across
/// the boundary.
template <class Step>
auto WithPlayer(Step step) {
    using Result = std::invoke_result_t<Step, NativePlayer&>;
    // The step works on this pointer for as long as it runs, and nothing here keeps the player
    // alive meanwhile. That is why Quit must not overlap another call.
    NativePlayer* const player = thePlayer;
    if (player == nullptr) return Result();
    try {
        return step(*player);
    } catch (const std::exception& error) {
        // The caller sees only the value-initialised result, the same as with no player, so the
        // reason for a refusal is found in the console alone.
        console::Error(std::string("The player refuses a call: ") + error.what());
        return Result();
    }
}

/// For the exports whose answer says whether they were done.
template <class Step>
int Act(Step step) {
    // Turns the step into a yes or no, and that into 0 or -1. A step that returns nothing counts
    // as done once it comes back; any other is judged by its result as a bool. Without a player,
    // or after a throw, WithPlayer gives false, so those end as -1 too.
    return WithPlayer([&](NativePlayer& player) {
        if constexpr (std::is_void_v<std::invoke_result_t<Step, NativePlayer&>>) {
            step(player);
            return true;
        } else {
            return static_cast<bool>(step(player));
        }
    })
               ? 0
               : -1;
}

// The entry point for render events. Ids that match no case do nothing, and the drawing events do
// nothing while there is no player.
void OnRenderEvent(int eventId) {
    switch (static_cast<ZorvixPlayerEvent>(eventId)) {
        case ZorvixPlayerEvent::INIT:
            // A repeated INIT leaves the running player as it is; a new one can be made only after
            // End.
            if (thePlayer != nullptr) return;
            try {
                ownedPlayer = std::make_unique<NativePlayer>(ToRegistered());
                thePlayer = ownedPlayer.get();  // Before Init, whose "texture" report the app answers by calling in.
                ownedPlayer->Init();
            } catch (const std::exception& error) {
                // Init may throw after thePlayer has been set, so the half-started player is
                // withdrawn and destroyed here. Both pointers are null again afterwards, and a
                // later INIT can try anew.
                End();
                console::Error(std::string("The player does not start: ") + error.what());
            }
            return;
        case ZorvixPlayerEvent::DRAW: return WithPlayer([](NativePlayer& player) { player.Draw(); });
        case ZorvixPlayerEvent::IMAGE_DRAW: return WithPlayer([](NativePlayer& player) { player.ImageDraw(); });
        case ZorvixPlayerEvent::PLAY:
        // The QUIT event does not end the player; that happens only through ZorvixPlayerQuit.
        case ZorvixPlayerEvent::QUIT: return;
    }
}

/// The lists that a filled ZorvixMeshInfo points to, until its release.
struct LentMesh {
    // One inner vector for each entry of `lists`, whose ptList points into it. The two members
    // must therefore live and die together, and the points must not grow once a list refers to
    // them.
    std::vector<std::vector<ZorvixMeshVertex>> points;
    std::vector<ZorvixMeshData> lists;
};

std::mutex lentMeshesLock;
// The key is the address of the caller's struct, not its contents. The release must be given the
// same address as the fill; a copy of the struct at another address finds no entry.
std::map<const ZorvixMeshInfo*, LentMesh> lentMeshes;  // Guarded by lentMeshesLock.

int Done(bool isDone) {
    return isDone ? 0 : -1;
}

// Copies the words up to the closing null pointer, so that they can outlive the call, as a queued
// command needs. A null `command` gives an empty list.
std::vector<std::string> WordsOf(const char** command) {
    std::vector<std::string> words;
    for (; command != nullptr && *command != nullptr; ++command) words.emplace_back(*command);
    return words;
}

// Reads a property in the wanted format and answers 0, or -1 for a null argument, an unknown
// format, no player, or a property without a value. On -1 `out` is left untouched.
int GetProperty(const char* name, int format, void* out) {
    if (name == nullptr || out == nullptr) return -1;
    switch (static_cast<PropertyFormat>(format)) {
        case PropertyFormat::Int64: {
            const auto value = WithPlayer([&](NativePlayer& player) { return player.GetPropertyInt(name); });
            if (value) *static_cast<std::int64_t*>(out) = *value;
            return Done(value.has_value());
        }
        case PropertyFormat::Text: {
            // One string per thread, so readers on different threads do not overwrite each other's
            // text. A failed read does not change it, and the pointer given before stays valid.
            thread_local std::string held;  // What the caller reads, until its next read.
            const auto value = WithPlayer([&](NativePlayer& player) { return player.GetPropertyString(name); });
            if (value) held = *value;
            if (value) *static_cast<const char**>(out) = held.c_str();
            return Done(value.has_value());
        }
    }
    return -1;
}

}  // namespace
}  // namespace platform

using namespace platform;

namespace {

/// Each registration keeps its callback for the life of the process, and answers 0.
template <class Callback>
int Keep(std::atomic<Callback>& slot, std::type_identity_t<Callback> callback) {
    // Registering null empties the slot again, since Call skips a null callback. The
    // type_identity_t in the signature makes the slot alone decide the callback's type, so a plain
    // nullptr is accepted as well.
    slot = callback;
    return 0;
}

}  // namespace

extern "C" {

int ZorvixRegisterSetPropertyCallBack(ZorvixSetPropertyCallBack callback) {
    return Keep(Callbacks().setProperty, callback);
}

int ZorvixRegisterGetPropertyCallBack(ZorvixGetPropertyCallBack callback) {
    return Keep(Callbacks().getProperty, callback);
}

int ZorvixRegisterLoadTracksCallBack(ZorvixLoadTracksCallBack callback) {
    return Keep(Callbacks().loadTracks, callback);
}

int ZorvixRegisterSetVideoErrorCallBack(ZorvixSetVideoErrorCallBack callback) {
    return Keep(Callbacks().setVideoError, callback);
}

int ZorvixRegisterOnCacheBufferingCallBack(ZorvixOnCacheBufferingCallBack callback) {
    return Keep(Callbacks().onCacheBuffering, callback);
}

int ZorvixRegisterSetPropertyOnDoubleCallBack(ZorvixSetPropertyOnDoubleCallBack callback) {
    return Keep(Callbacks().setPropertyOnDouble, callback);
}

int ZorvixRegisterAudioUpdateCallBack(ZorvixAudioUpdateCallBack callback) {
    return Keep(Callbacks().audioUpdate, callback);
}

int ZorvixRegisterSpatialLatencyCallBack(ZorvixSpatialLatencyCallBack callback) {
    return Keep(Callbacks().spatialLatency, callback);
}

int ZorvixRegisterSpatialListenerRotationCallBack(ZorvixSpatialListenerRotationCallBack callback) {
    return Keep(Callbacks().spatialListenerRotation, callback);
}

// Needs no player, because INIT itself arrives through this function.
ZorvixRenderEventFunc ZorvixGetRenderEventHandle() {
    return &OnRenderEvent;
}

int ZorvixPlayerLoadFile(const char* url, double start, int flags) {
    if (url == nullptr) return -1;
    // The lambda captures by reference, here and in the other exports, which works because the
    // step runs before Act returns.
    return Act([&](NativePlayer& player) { player.LoadFile(url, start, static_cast<ControlFlags>(flags)); });
}

int ZorvixPlayerCyclePause() {
    return Act([](NativePlayer& player) { player.CyclePause(); });
}

int ZorvixPlayerStop() {
    return Act([](NativePlayer& player) { player.Stop(); });
}

int ZorvixPlayerSeek(double position) {
    return Act([&](NativePlayer& player) { player.Seek(position); });
}

int ZorvixPlayerQuit() {
    // Answers -1 when there was no player: before INIT, or on a second Quit.
    return Done(End());
}

int ZorvixPlayerSetOptionString(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) return -1;
    return Act([&](NativePlayer& player) { return player.SetOptionString(name, value); });
}

int ZorvixPlayerCommand(const char** command) {
    // The words are gathered inside the step, so nothing is copied when there is no player. An
    // empty command is passed on, and the player's answer decides the result.
    return Act([&](NativePlayer& player) { return player.Command(WordsOf(command)); });
}

int ZorvixPlayerCommandAsync(const char** command) {
    std::vector<std::string> words = WordsOf(command);
    // A queued command has no later answer through this export, so an empty one is refused here,
    // before the player is even looked for.
    if (words.empty()) return -1;
    return Act([&](NativePlayer& player) { player.CommandAsync(std::move(words)); });
}

int ZorvixPlayerGetProperty(const char* name, int format, void* out) {
    return GetProperty(name, format, out);
}

int ZorvixPlayerGetPropertyAsyncEx(const char* name, int format, void* out) {
    // Shares the per-thread text with ZorvixPlayerGetProperty: a successful text read through
    // either export replaces what the other returned on the same thread.
    return GetProperty(name, format, out);
}

int ZorvixPlayerGetHDRInfo() {
    // Not an Act: the int is the answer itself, so without a player it is 0 rather than -1.
    return WithPlayer([](NativePlayer& player) { return static_cast<int>(player.GetHDRInfo()); });
}

double ZorvixPlayerGetDisplayFPS() {
    return WithPlayer([](NativePlayer& player) { return player.GetDisplayFPS(); });
}

std::int64_t ZorvixPlayerGetFramesDrawn() {
    return WithPlayer([](NativePlayer& player) { return player.FramesDrawn(); });
}

void ZorvixPlayerSetTexture(void* /*texture*/, int width, int height) {
    WithPlayer([&](NativePlayer& player) { player.SetTexture(width, height); });
}

bool ZorvixRenderPluginNeedsDraw() {
    // False without a player, so an app that asks first does not issue a draw.
    return WithPlayer([](NativePlayer& player) { return player.NeedsDraw(); });
}

bool ZorvixRenderPluginImageNeedsDraw() {
    return WithPlayer([](NativePlayer& player) { return player.ImageNeedsDraw(); });
}

void ZorvixRenderUpdateSampledTexture() {
    WithPlayer([](NativePlayer& player) { player.UpdateSampledTexture(); });
}

int ZorvixGetTextureBitDepth() {
    return WithPlayer([](NativePlayer& player) { return static_cast<int>(player.GetTextureBitDepth()); });
}

void ZorvixRenderSetGamaCorrect(int isLinear) {
    WithPlayer([&](NativePlayer& player) { player.SetGamaCorrect(isLinear != 0); });
}

void ZorvixRenderSetLuminance(float luminance) {
    WithPlayer([&](NativePlayer& player) { player.SetLuminance(luminance); });
}

void ZorvixRenderSetContrast(float contrast) {
    WithPlayer([&](NativePlayer& player) { player.SetContrast(contrast); });
}

void ZorvixRenderSetSaturation(float saturation) {
    WithPlayer([&](NativePlayer& player) { player.SetSaturation(saturation); });
}

void ZorvixImageUninit() {
    WithPlayer([](NativePlayer& player) { player.ImageUninit(); });
}

int ZorvixPlayerGetSubtitleAttr() {
    return WithPlayer([](NativePlayer& player) { return static_cast<int>(player.GetSubtitleAttr()); });
}

void* ZorvixPlayerGetSubImgTextureID() {
    const std::uint32_t name = WithPlayer([](NativePlayer& player) { return player.GetSubImgTextureID(); });
    // The name is a number dressed as a pointer and must never be dereferenced: 5 becomes the
    // address 5. It is widened to pointer size first, and 0, the answer without a player, becomes
    // null.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(name));
}

void ZorvixPlayerGetSubImgMsg(int* originSubH, int* posY) {
    // Without a player the layout is a value-initialised one, and it is still written out, so the
    // caller's variables are overwritten either way. Either pointer may be null if that value is
    // not wanted.
    const SubtitleLayout layout = WithPlayer([](NativePlayer& player) { return player.GetSubImgMsg(); });
    if (originSubH != nullptr) *originSubH = layout.originSubH;
    if (posY != nullptr) *posY = layout.posY;
}

void ZorvixGetDstTexMsg(int* videoW, int* videoH) {
    // The same layout as in ZorvixPlayerGetSubImgMsg, of which this export hands out the other two
    // fields.
    const SubtitleLayout layout = WithPlayer([](NativePlayer& player) { return player.GetSubImgMsg(); });
    if (videoW != nullptr) *videoW = layout.videoW;
    if (videoH != nullptr) *videoH = layout.videoH;
}

void ZorvixPlayerClearSubModeBuf(int /*subtitleId*/) {
    WithPlayer([](NativePlayer& player) { player.ClearSubModeBuf(); });
}

int ZorvixPlayerSetTextSubFontSize(int size) {
    return Act([&](NativePlayer& player) { player.SetTextSubFontSize(size); });
}

int ZorvixPlayerSetTextSubBackColor(const char* colour) {
    if (colour == nullptr) return -1;
    return Act([&](NativePlayer& player) { player.SetTextSubBackColor(colour); });
}

bool ZorvixFullScreenSubImgModified(bool isFullScreenSBS, float modifiedHeightValue) {
    if (modifiedHeightValue <= 0) return false;
    return WithPlayer([&](NativePlayer& player) {
        // The comma discards whatever the call gives and answers true, which sets a correction
        // that was passed on apart from the false of a missing player or a throw.
        return player.FullScreenSubImgModified(isFullScreenSBS, modifiedHeightValue), true;
    });
}

int ZorvixAudioDeviceInit(int bufferSize, int channels, int format, int sampleRate) {
    // Only stereo is accepted, and ZorvixFillAudioArray relies on that when it counts two samples
    // to a frame.
    if (bufferSize <= 0 || channels != 2 || format != FloatSampleFormat || sampleRate <= 0) return -1;
    return Act([&](NativePlayer& player) { player.AudioDeviceInit(bufferSize, sampleRate); });
}

void ZorvixUpdateAduioSamplerate(int sampleRate) {
    // There is no result to refuse with, so a rate of 0 or below is ignored and the old one stays.
    if (sampleRate > 0) WithPlayer([&](NativePlayer& player) { player.UpdateAudioSamplerate(sampleRate); });
}

int ZorvixFillAudioArray(float* buffer, int frames) {
    // The result is a count of frames, so bad arguments give 0 and not the usual -1.
    if (buffer == nullptr || frames <= 0) return 0;
    // Frames become samples here: 512 stereo frames are 1024 floats, and `buffer` must have room
    // for them all. The widening comes before the doubling, so a large count does not overflow
    // int.
    const std::span<float> samples(buffer, static_cast<std::size_t>(frames) * 2);
    return WithPlayer([&](NativePlayer& player) { return player.FillAudioArray(samples); });
}

void ZorvixSetVolumeGain(int gain) {
    WithPlayer([&](NativePlayer& player) { player.SetVolumeGain(gain); });
}

int ZorvixPlayerGetGoogleVRMeshInfo(const char* url, ZorvixMeshInfo* info) {
    if (url == nullptr || info == nullptr) return -1;
    // This export does not go through WithPlayer, so it works without a player and has to stop
    // exceptions at the boundary itself.
    try {
        const auto read = spherical::GetGoogleVRMeshInfo(url);
        // No mesh and a mesh without lists are treated alike: -1, with `info` left as it was.
        if (!read || read->vList.empty()) return -1;
        LentMesh lent;
        for (const spherical::MeshData& list : read->vList) {
            auto& points = lent.points.emplace_back();
            for (const auto& [x, y, z, u, v] : list.ptList) points.push_back({x, y, z, u, v});
            // The pointer is taken only after all the points are in, since adding more could move
            // them. Later turns may make lent.points grow, but that moves the inner vectors
            // without moving their storage, so the pointer holds.
            lent.lists.push_back({list.indexType, static_cast<std::uint32_t>(points.size()), points.data()});
        }
        *info = {read->strereo3d_type, static_cast<std::uint32_t>(lent.lists.size()), lent.lists.data()};
        const std::scoped_lock lock(lentMeshesLock);
        // Filling the same `info` again without a release replaces its entry, which frees the
        // earlier lists; pointers kept from the first fill are dead from then on.
        lentMeshes.insert_or_assign(info, std::move(lent));  // A vector's storage stays where it is when it moves.
        return 0;
    } catch (const std::exception& error) {
        console::Error(std::string("The projection mesh cannot be read: ") + error.what());
        return -1;
    }
}

void ZorvixPlayerReleaseGoogleVRMeshInfo(ZorvixMeshInfo* info) {
    if (info == nullptr) return;
    {
        const std::scoped_lock lock(lentMeshesLock);
        // Frees the lists and their points. For an `info` that was never filled, or is already
        // released, this finds nothing; the struct is still reset below, so it no longer points to
        // freed memory.
        lentMeshes.erase(info);
    }
    *info = {};
}

}  // extern "C"

void ZorvixImageInit(std::shared_ptr<const RgbImage> picture) {
    // Without a player the picture is not kept for a later INIT; this reference to it is dropped
    // on return.
    WithPlayer([&](NativePlayer& player) { player.ImageInit(std::move(picture)); });
}
