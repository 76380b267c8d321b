#pragma once

/// tarnwire: a PC's desktop, its sound and its input, over one WebSocket.
///
/// The app reaches it only through these C functions and records. Records are laid out in field order with natural
/// alignment; a boolean is a 4-byte integer and every text is a pointer to a `PAString_t`. Whatever a call hands in
/// may be freed when it returns: the library copies what it keeps.
///
/// Threads. Every entry point returns at once and may be called from the main thread only. Callbacks come from the
/// library's own threads (network, decoder, metrics), and also from inside `pa_initialize`, `pa_finalize` and
/// `pa_low_create` (their status) and the render function (the texture's), so each callback must only copy and queue.
/// The function that `pa_render_device` returns must be called on the thread that owns the OpenGL context, with the
/// event that the library asked for through `callbackRenderDeviceEvent`; it makes and fills the video texture there.
/// Once `pa_high_finalize` has returned no high callback runs any more.
///
/// The wire. The headset connects to the signalling address, a ws:// URL whose query names the install that paired
/// ("?uuid=..."); the PC refuses the handshake of any other. Then, on that connection:
///
///   PC -> headset, text (JSON objects, "type" first):
///     {"type":"hello"}                           admitted; the library reports PA_HS_CONNECTED
///     {"type":"displays","screens":[{"id","dpi","primary","resolutionIndex","resolutions":[[w,h],...]}]}
///     {"type":"cursor","x","y","visible"}       the cursor's hot spot in pixels of the encoded picture
///     {"type":"pong","t"}                       echoes a ping
///   headset -> PC, text:
///     {"type":"codecs","video":["h264","h265"],"audio":["opus","pcm"]}   on "hello": what it decodes; "h265" only
///                                                when the configure allows it
///     {"type":"stream","bitrate","fps","preset","width","height","mute","pacing"}   the encoder's settings
///     {"type":"display","id","width","height","selectId","multiCapture"}           which monitor, at what size
///     {"type":"start"}  {"type":"mode","mode"}  {"type":"ping","t"}
///     {"type":"mouse_pos","id","x","y"}  (0..65535 across the monitor)  {"type":"mouse_move","dx","dy"}
///     {"type":"mouse_key","key","action"}  {"type":"wheel","delta"}  {"type":"key","key","action"}
///     {"type":"lock","key","status"}       (numbers as in the enumerations below; keys are Windows virtual keys)
///   PC -> headset, binary, by the first byte:
///     1  video: uint32 frame number, uint64 capture time in microseconds since 1970 (both little-endian), then one
///        H.264 access unit in Annex B form. Any size; an odd one is padded by the encoder and cropped by its SPS.
///     2  sound: 48 kHz interleaved stereo float32, normally 10 ms (3840 bytes).
///     3  cursor: uint16 width, uint16 height, int16 hot x, int16 hot y, then width x height RGBA, top row first.
///     4  video as 1, in H.265.
///     5  sound: one Opus packet of 48 kHz stereo, normally 10 ms; decoded here and handed over as for 2.
///
/// Decoding runs on a thread of its own. The render function puts a picture's planes into textures as the decoder left
/// them, and one pass of the GPU turns them into the RGBA of the video texture, the cursor drawn over it; a software
/// renderer has the picture converted on the processor instead, where that costs less. At most three pictures wait
/// to be drawn, for a burst that comes between two of the app's frames; beyond that the
/// oldest is dropped, so nothing queues while the app is busy.

#include <stdint.h>  // NOLINT(modernize-deprecated-headers): a C interface.

extern "C" {

struct PAString_t {
    int32_t len;  ///< 0 or less reads as the empty text.
    const char* data;
};

enum PAStatus_e : int32_t { PA_S_INITIALIZED = 0, PA_S_FINALIZED = 1 };
enum PARenderDeviceEvent_e : int32_t {
    PA_UDE_CURSOR_CREATE = 0,
    PA_UDE_CURSOR_RENDER = 1,
    PA_UDE_HIGH_CREATE = 2,
    PA_UDE_HIGH_RESET = 3,
    PA_UDE_HIGH_RENDER = 4,
    PA_UDE_LOW_CREATE = 5,
    PA_UDE_LOW_RENDER = 6,
};
enum PAHighStatus_e : int32_t { PA_HS_CONNECTED = 0, PA_HS_DISCONNECTED = 1, PA_HS_ERROR = 2 };
enum PAHighAudioFormat_e : int32_t { PA_HAF_INT8 = 0, PA_HAF_INT16 = 1, PA_HAF_INT32 = 2, PA_HAF_FLOAT32 = 3 };
enum PAHighInputMode_e : int32_t { PA_IM_NONE = 0, PA_IM_NORMAL = 1, PA_IM_GAME = 2 };
enum PAHighMouseButtonType_e : int32_t {
    PA_BUTTON_LEFT = 0,
    PA_BUTTON_MIDDLE = 1,
    PA_BUTTON_RIGHT = 2,
    PA_BUTTON_X = 3
};
enum PAHighMouseButtonActionType_e : int32_t { PA_BUTTON_DOWN = 0, PA_BUTTON_UP = 1 };
enum PAHighKeyboardActionType_e : int32_t { PA_KEY_DOWN = 0, PA_KEY_UP = 1 };
enum PAHighLockKeyType_e : int32_t { PA_CAPS = 0, PA_NUM = 1, PA_SCROLL = 2 };
enum PAHighLockKeyStatusType_e : int32_t { PA_ON = 0, PA_OFF = 1 };
enum PALowStatus_e : int32_t { PA_LS_ERROR = 0, PA_LS_CONNECTED = 1, PA_LS_DISCONNECTED = 2 };

struct PAConfigure_t {
    int32_t logExtended;
    const PAString_t* logPath;    ///< A file that the library appends its log to; empty for none.
    const PAString_t* logFilter;  ///< "*:Info", "*:Warn" or "*:Error": the lowest level that is written.
    void (*callbackStatus)(int32_t status);
    void (*callbackDevice)(void* device, const PAString_t* desc);
    void (*callbackLog)(const PAString_t* content);
    void (*callbackRenderDeviceEvent)(int32_t evt);
};

struct PAHighConnInfo_t {
    const PAString_t* localIP;
    int32_t localPort;
    const PAString_t* localFamily;
    const PAString_t* localType;
    const PAString_t* localTransportType;
    const PAString_t* remoteIP;
    int32_t remotePort;
    const PAString_t* remoteFamily;
    const PAString_t* remoteType;
    const PAString_t* remoteTransportType;
};

struct PAHighStreamMetrics_t {
    const PAString_t* videoFormat;
    const PAString_t* audioFormat;
    int32_t frameNo, frameType, fps, refreshFps, jumpFrame, orderJumpFrame, orderRenderFrame, cacheFrame, bandwidth;
    float lossPacketRate;
    int32_t aveNetDelay, netDelay, encodeDelay, decodeDelay, pushRenderDelay, pullRenderDelay, pushDispatchDelay,
        pullDispatchDelay, displayDelay, allDelay;
};

struct PAHighScreenResolution_t {
    int32_t width;
    int32_t height;
};

struct PAHighScreen_t {
    int32_t id;
    int32_t dpi;
    int32_t primary;
    int32_t resolutionIndex;
    int32_t resolutionCount;
    PAHighScreenResolution_t resolutions[30];
};

struct PAHighDisplayInfo_t {
    int32_t screenCount;
    PAHighScreen_t screens[10];
};

struct PAHighConfigure_t {
    const PAString_t* ice;
    const PAString_t* signalingServer;
    const PAString_t* id;
    const PAString_t* remoteId;
    int32_t metricsUpdateInterval;  ///< Milliseconds between metrics reports.
    int32_t forceTurnServer;
    int32_t audioRender;  ///< Must be 0: the PCM is handed over, and the app plays it.
    int32_t audioSampleRate;
    int32_t audioChannels;
    int32_t audioBits;  ///< Only PA_HAF_FLOAT32.
    int32_t videoFFmpeg;
    int32_t useH265;
    int32_t hardAccel;
    void (*callbackStatus)(int32_t status);
    void (*callbackConnInfo)(const PAHighConnInfo_t* conn_info);
    void (*callbackDisplayInfo)(const PAHighDisplayInfo_t* display_info);
    void (*callbackTexturePointer)(void* texture, int32_t width, int32_t height);
    void (*callbackTextureUpdate)();
    void (*callbackAppleBindView)(void* view, int32_t width, int32_t height);
    void (*callbackAppleBindLayer)(void* layer, int32_t width, int32_t height);
    void (*callbackAppleUpdate)();
    void (*callbackCursorTexturePointer)(void* texture, int32_t width, int32_t height);
    void (*callbackCursorTextureUpdate)();
    void (*callbackCursorMaskData)(const void* data, int32_t len, int32_t hot_x, int32_t hot_y);
    void (*callbackPCMData)(const void* data, int32_t len);
    void (*callbackStreamMetricsUpdate)(const PAHighStreamMetrics_t* sm);
};

struct PAHighStreamSettings_t {
    int32_t videoBitrate;  ///< Bits per second.
    int32_t videoFps;
    int32_t videoPreset;
    int32_t videoWidth;
    int32_t videoHeight;
    int32_t mute;
    int32_t framePacing;
};

struct PAHighDisplaySettings_t {
    int32_t id;
    int32_t width;
    int32_t height;
    int32_t selectId;
    int32_t multiCapture;
};

struct PALowConfigure_t {
    void (*callbackStatus)(int32_t id, void* param, int32_t status);
    void (*callbackTexturePointer)(int32_t id, void* texture, int32_t width, int32_t height);
    void (*callbackTextureUpdate)(int32_t id);
};

using PARenderFunction = void (*)(int32_t evt);

void pa_initialize(const PAConfigure_t* configure);
void pa_finalize();
PARenderFunction pa_render_device();
void pa_get_strategy(int32_t* fast_min, int32_t* slow_max);

void pa_high_initialize(const PAHighConfigure_t* configure);
void pa_high_start();
void pa_high_stop();
void pa_high_finalize();
void pa_high_set_control_mode(int32_t mode);
void pa_high_stream_settings(const PAHighStreamSettings_t* settings);
void pa_high_display_settings(const PAHighDisplaySettings_t* settings);
void pa_high_send_mouse_pos(int32_t id, int32_t x, int32_t y);
void pa_high_send_mouse_key(int32_t key, int32_t action);
void pa_high_send_wheel(int32_t delta);
void pa_high_send_key(int32_t key, int32_t action);
void pa_high_send_lock_key_status(int32_t key, int32_t status);
void pa_high_send_mouse_move(int32_t dx, int32_t dy);
void pa_high_get_metrics();
void pa_high_set_remote_capture_cursor_toggle(int32_t capture_cursor_toggle);
void pa_high_set_input_area(int32_t x, int32_t y, int32_t width, int32_t height);

/// Plain video streams by URL, whatever libavformat opens, each into a texture of its own that render event
/// PA_UDE_LOW_RENDER fills. `pa_low_create` returns at once; its status comes from the stream's thread with the
/// stream's id and `param`: PA_LS_CONNECTED once it opened, PA_LS_ERROR when it does not, PA_LS_DISCONNECTED at its
/// end. Pictures flow between `pa_low_start` and `pa_low_stop`; `pa_low_destroy` ends it, and no callback follows.
void pa_low_initialize(const PALowConfigure_t* configure);
void pa_low_finalize();
void pa_low_create(const PAString_t* url, void* param);
void pa_low_start(int32_t id);
void pa_low_stop(int32_t id);
void pa_low_destroy(int32_t id);

}  // extern "C"

static_assert(sizeof(PAString_t) == 16);
static_assert(sizeof(PAConfigure_t) == 56);
static_assert(sizeof(PAHighConfigure_t) == 176);
static_assert(sizeof(PAHighStreamSettings_t) == 28);
static_assert(sizeof(PAHighDisplaySettings_t) == 20);
static_assert(sizeof(PAHighConnInfo_t) == 80);
static_assert(sizeof(PAHighStreamMetrics_t) == 96);
static_assert(sizeof(PAHighScreen_t) == 260);
static_assert(sizeof(PAHighDisplayInfo_t) == 2604);
static_assert(sizeof(PALowConfigure_t) == 24);
