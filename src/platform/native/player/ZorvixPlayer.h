#pragma once

// The player library's C boundary: the whole of what the app may call, and of what the library calls back. Whatever
// takes the library's place keeps these names, arguments and threads.
//
// Text goes in and out as NUL-terminated UTF-8. What the app passes is the app's, and only lent for the call: the
// library copies what it keeps. Booleans that cross as int are true when not 0. An int result is 0 for done and
// below 0 for refused, unless an export says otherwise. No call waits for a file.
//
// The player exists from the render event INIT to ZorvixPlayerQuit; until then, and after, the exports do nothing and
// answer "refused", 0 or false. Quit may overlap no other call.

#include <cstdint>
#include <memory>

extern "C" {

// ---- Callbacks. They come on the library's threads, several at once, never under a lock of the library, so they may
// call back in. A registration holds until the process ends, also across Quit and INIT. Nothing may be thrown out
// of one. ----

/// "eof-reached": 0 once a file is loaded, then exactly one end for each load (1 ended, 3 stopped, 5 failed).
/// "pause", "width", "height", "duration" (whole seconds), "track-list/count": between a load and its end.
/// "texture", "texture-sampled": a GL texture name, on the GL thread, at INIT and when the size or depth changes.
/// "sub-text": a pointer to the words of the text subtitle, valid for the call, or 0 for none.
using ZorvixSetPropertyCallBack = void (*)(const char* name, std::int64_t value);

/// The app's own cached value of an integer property. This library keeps what it reported, and does not ask.
using ZorvixGetPropertyCallBack = std::int64_t (*)(const char* name);

/// One track of the file, valid for the call. Numbers that are not known are 0.
struct ZorvixTrackRecord {
    int id;            ///< Counted from 1 within each type.
    const char* type;  ///< "audio", "video" or "sub".
    int isDefault;
    const char* title;
    const char* lang;
    const char* codec;
    int isExternal;
    const char* externalFilename;
    int demuxChannelCount;
    int demuxSampleRate;
    int demuxBitrate;
    int streamIndex;  ///< Its place among all the streams of its file, or -1.
    int rotation;     ///< The degrees, clockwise, by which a video must be turned to stand upright.
};

/// Whenever the set of tracks changes: LoadTracks_Clear, then each track with its index from 0, then
/// LoadTracks_Finished, all on one thread and with no other list in between.
using ZorvixLoadTracksCallBack = int (*)(int id, const ZorvixTrackRecord* track);

/// A MpvPlayErrorEvent: a decoder gave up on a file that had begun to play, which goes on without that track.
using ZorvixSetVideoErrorCallBack = int (*)(int errorId);

/// Whether the file waits for its stream. This library does not report it.
using ZorvixOnCacheBufferingCallBack = int (*)(int buffering);

/// "time-pos" and "demuxer-cache-duration", in seconds, between a load and its end.
using ZorvixSetPropertyOnDoubleCallBack = void (*)(const char* name, double value);

/// A ZorvixPlayerAudioEvent. INIT gives the frames of one pull, the channels and the rate; SPATIAL_HOOK_INIT the
/// channels and rate of the sound to come; SPATIAL_HOOK_PLAY interleaved 16-bit samples, which come again until the
/// answer is 1 (taken).
using ZorvixAudioUpdateCallBack = int (*)(int state, const std::int16_t* samples, int samplesCount, int channelCount,
                                          int frequency);

/// The milliseconds until a spatial sample that is pushed now is heard, 0 when nothing plays them.
using ZorvixSpatialLatencyCallBack = double (*)();

/// Turns the listener of spatial sound, in degrees. This library has no head to follow, so it leaves the turning to
/// the app, which knows the head.
using ZorvixSpatialListenerRotationCallBack = void (*)(float yaw, float pitch, float roll);

int ZorvixRegisterSetPropertyCallBack(ZorvixSetPropertyCallBack callback);
int ZorvixRegisterGetPropertyCallBack(ZorvixGetPropertyCallBack callback);
int ZorvixRegisterLoadTracksCallBack(ZorvixLoadTracksCallBack callback);
int ZorvixRegisterSetVideoErrorCallBack(ZorvixSetVideoErrorCallBack callback);
int ZorvixRegisterOnCacheBufferingCallBack(ZorvixOnCacheBufferingCallBack callback);
int ZorvixRegisterSetPropertyOnDoubleCallBack(ZorvixSetPropertyOnDoubleCallBack callback);
int ZorvixRegisterAudioUpdateCallBack(ZorvixAudioUpdateCallBack callback);
int ZorvixRegisterSpatialLatencyCallBack(ZorvixSpatialLatencyCallBack callback);
int ZorvixRegisterSpatialListenerRotationCallBack(ZorvixSpatialListenerRotationCallBack callback);

// ---- Render events: a ZorvixPlayerEvent, run on the thread that holds the GL context. ----

using ZorvixRenderEventFunc = void (*)(int eventId);
ZorvixRenderEventFunc ZorvixGetRenderEventHandle();

// ---- Playback. Any thread; each takes effect in the order of the calls, and its outcome arrives as reports. ----

/// Ends the file before it, if any, and plays this one from `start` seconds. `flags` are ControlFlags.
int ZorvixPlayerLoadFile(const char* url, double start, int flags);
/// The new state arrives as "pause".
int ZorvixPlayerCyclePause();
/// The end arrives as "eof-reached" 3; while nothing is open nothing arrives. The picture goes black; A-B points stay.
int ZorvixPlayerStop();
/// Absolute, in seconds.
int ZorvixPlayerSeek(double position);
/// Ends the player: the threads stop, and the GL objects go, so it runs on the GL thread.
int ZorvixPlayerQuit();

/// An option or property by mpv's name. Also "include" (a configuration file to read) and "sub-font-config" (the
/// fontconfig file for text subtitles).
int ZorvixPlayerSetOptionString(const char* name, const char* value);

/// `command` is mpv's words, ended by a null pointer. The first waits until mpv has run it; the second queues it,
/// and holds "sub-add", "audio-add" and "seek" until the file is loaded.
int ZorvixPlayerCommand(const char** command);
int ZorvixPlayerCommandAsync(const char** command);

/// Reads one property now. With PropertyFormat::Text, `out` is a `const char*` that stays valid until the next read
/// on the same thread, and is not to be freed; with Int64 an `std::int64_t`, rounded from a fractional property.
int ZorvixPlayerGetProperty(const char* name, int format, void* out);
/// The same read, for the callers that take it from a thread of the library.
int ZorvixPlayerGetPropertyAsyncEx(const char* name, int format, void* out);

/// An HdrKind of the video.
int ZorvixPlayerGetHDRInfo();
/// Frames that reached the texture in the last second.
double ZorvixPlayerGetDisplayFPS();
/// Frames that have reached the texture since INIT, for a reader that copies each once.
std::int64_t ZorvixPlayerGetFramesDrawn();

// ---- Pictures. The video texture has its bottom row first. ----

/// The size that frames are drawn at; `texture` is unused and may be null. There are no frames before it.
void ZorvixPlayerSetTexture(void* texture, int width, int height);
bool ZorvixRenderPluginNeedsDraw();
bool ZorvixRenderPluginImageNeedsDraw();
/// A TextureFormatBitDepth: of the texture last reported.
int ZorvixGetTextureBitDepth();
/// GL thread. Brings the texture reported as "texture-sampled" up to the video texture. Nothing else does, so that a
/// frame costs no shrinking unless someone reads it.
void ZorvixRenderUpdateSampledTexture();
/// Not 0: sampling the texture gives linear light; 0: the values of the file.
void ZorvixRenderSetGamaCorrect(int isLinear);
/// A factor: 1 changes nothing.
void ZorvixRenderSetLuminance(float luminance);
/// For both, 0 changes nothing, -1 takes it all away and 1 doubles it.
void ZorvixRenderSetContrast(float contrast);
void ZorvixRenderSetSaturation(float saturation);

/// Takes the still picture away; the next IMAGE_DRAW clears the texture.
void ZorvixImageUninit();

// ---- Subtitles. They are never drawn into the video. GL thread. ----

/// Brings the subtitle texture up to date, and gives a SubtitleKind.
int ZorvixPlayerGetSubtitleAttr();
/// The GL texture name, from INIT on, as a pointer.
void* ZorvixPlayerGetSubImgTextureID();
/// The band's height and its top edge, down from the frame's, as of the last ZorvixPlayerGetSubtitleAttr.
void ZorvixPlayerGetSubImgMsg(int* originSubH, int* posY);
/// The frame that the band lies across: it has the shape of the screen, and a resolution of its own.
void ZorvixGetDstTexMsg(int* videoW, int* videoH);
/// Takes the subtitle away, and draws it afresh if one is still due. The id is that of the track chosen.
void ZorvixPlayerClearSubModeBuf(int subtitleId);
/// Text takes the same share of the frame at any size, for the app to show at size / 10 of that. It starts at 9.
int ZorvixPlayerSetTextSubFontSize(int size);
/// "#AARRGGBB": the box behind text. Without one, text has an outline.
int ZorvixPlayerSetTextSubBackColor(const char* colour);
/// Corrects the shape of the frame that text is laid out on: halves its width, and scales its height.
bool ZorvixFullScreenSubImgModified(bool isFullScreenSBS, float modifiedHeightValue);

// ---- Sound. It is pulled, and the pull is the clock: a file with sound advances only as its samples are taken. ----

/// How the app pulls, from the next file on: so many frames at a time, stereo, FloatSampleFormat, at the rate.
int ZorvixAudioDeviceInit(int bufferSize, int channels, int format, int sampleRate);
/// Changes the rate for the file that is playing too.
void ZorvixUpdateAduioSamplerate(int sampleRate);
/// Writes up to `frames` interleaved stereo frames and returns how many. The rest of `buffer` is left alone.
int ZorvixFillAudioArray(float* buffer, int frames);
/// 0 plays the sound as it is, and every 50 add as much again. Peaks are rounded off, not cut.
void ZorvixSetVolumeGain(int gain);

// ---- The projection mesh that a file carries. Any thread; the reading blocks. ----

/// A point of the screen, in left-handed space with -z forward. `u` and `v` run over one eye's picture, from its right
/// and from its bottom.
struct ZorvixMeshVertex {
    float x, y, z, u, v;
};

/// One eye's screen. `indexType` is 0 for triangles, 1 for a strip and 2 for a fan.
struct ZorvixMeshData {
    std::uint32_t indexType;
    std::uint32_t pointCount;
    ZorvixMeshVertex* ptList;
};

/// `strereo3d_type` is 0 mono, 1 top-bottom, 2 left-right; the lists are one for both eyes, or the left's and the
/// right's.
struct ZorvixMeshInfo {
    std::uint32_t strereo3d_type;
    std::uint32_t vlist_count;
    ZorvixMeshData* vList;
};

/// Fills the caller's `info`, and owns the lists it points to until the release: 0 when the file has a mesh.
int ZorvixPlayerGetGoogleVRMeshInfo(const char* url, ZorvixMeshInfo* info);
void ZorvixPlayerReleaseGoogleVRMeshInfo(ZorvixMeshInfo* info);

}  // extern "C"

namespace platform {
struct RgbImage;
}

/// Shows a still picture (top row first) in the video texture, drawn over as many IMAGE_DRAW events as it takes for
/// none to hold up a frame for long. The decoded picture is shared rather than handed over as a texture, which would
/// cost the app one long upload; it is the one export with C++ arguments, for that reason.
void ZorvixImageInit(std::shared_ptr<const platform::RgbImage> picture);
