#include "platform/native/player/sound/PcmDevice.h"

#include <atomic>
#include <cassert>
#include <filesystem>
#include <memory>
#include <optional>

#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <dlfcn.h>
#include <fmt/format.h>
#include <sys/eventfd.h>

#include "platform/audio/AlsaMessages.h"
#include "platform/core/Console.h"
#include "platform/core/FileIo.h"
#include "platform/core/Strings.h"
#include "platform/native/player/sound/PcmPlugin.h"
#include "platform/native/player/sound/SoundQueue.h"
#include "platform/system/Folders.h"

namespace platform {
namespace {

std::atomic<SoundQueue*> CurrentQueue = nullptr;

/// One opening of the device. ALSA owns it from its creation until it calls `close`.
///
/// When the app has taken everything and asks for more, a device would underrun. But an underrun that comes between
/// mpv's look at the device and its write costs a block: the write fails, or, where the look itself recovers from the
/// underrun, lands in a device that mpv believes started and later stops as ended. So this device stops instead, as
/// though it had not been started, which mpv takes for an underrun as well, and for the end once its last sample has
/// been taken. mpv starts the device again if it saw it stop before it set out to write; a write that it had already
/// set out to make starts it by itself.
struct Connection {
    snd_pcm_ioplug_t plug{};
    SoundQueue* queue = nullptr;
    FileDescriptor alwaysWritable{eventfd(0, EFD_CLOEXEC)};  // ALSA wants something to poll; mpv never waits on it.

    // How often mpv has looked at the device's state since it stopped by itself; absent unless it did. mpv looks once
    // more just before each write, so a write after at most one look was on its way before mpv could see the stop.
    std::optional<int> looksSinceRunningDry;

    void Forget() { looksSinceRunningDry.reset(); }
};

/// Runs one of ALSA's calls, which no exception may leave.
template <class Step>
int WithConnection(snd_pcm_ioplug_t* plug, Step step) {
    int result = -EIO;
    console::Guard([&] {
        step(*static_cast<Connection*>(plug->private_data));
        result = 0;
    });
    return result;
}

snd_pcm_sframes_t Pointer(snd_pcm_ioplug_t* plug) {
    snd_pcm_sframes_t position = -EIO;
    WithConnection(plug, [&](Connection& connection) {
        const auto [frames, hasRunDry] = connection.queue->Taken();
        if (hasRunDry && plug->state == SND_PCM_STATE_RUNNING) {
            connection.queue->SetRunning(false);
            snd_pcm_ioplug_set_state(plug, SND_PCM_STATE_PREPARED);
            connection.looksSinceRunningDry = 0;
        }
        position = static_cast<snd_pcm_sframes_t>(frames);
    });
    return position;
}

/// ALSA asks whenever mpv looks at the device's state, and at no other time.
int Delay(snd_pcm_ioplug_t* plug, snd_pcm_sframes_t* frames) {
    return WithConnection(plug, [&](Connection& connection) {
        if (connection.looksSinceRunningDry) ++*connection.looksSinceRunningDry;
        *frames = connection.queue->DelayFrames();
    });
}

snd_pcm_sframes_t Transfer(snd_pcm_ioplug_t* plug, const snd_pcm_channel_area_t* areas, snd_pcm_uframes_t offset,
                           snd_pcm_uframes_t frames) {
    const float* samples = static_cast<const float*>(areas->addr) + offset * plug->channels;
    const int error = WithConnection(plug, [&](Connection& connection) {
        connection.queue->Write({samples, frames * plug->channels});
        if (connection.looksSinceRunningDry.value_or(2) < 2) {
            connection.queue->SetRunning(true);
            snd_pcm_ioplug_set_state(plug, SND_PCM_STATE_RUNNING);
        }
        connection.Forget();
    });
    return error < 0 ? error : static_cast<snd_pcm_sframes_t>(frames);
}

int Close(snd_pcm_ioplug_t* plug) {
    const std::unique_ptr<Connection> connection(static_cast<Connection*>(plug->private_data));
    return WithConnection(plug, [](Connection& connection) { connection.queue->Close(); });
}

/// A change of state that mpv asks for, after which the device is no longer one that stopped by itself.
template <class Step>
int Change(snd_pcm_ioplug_t* plug, Step step) {
    return WithConnection(plug, [&](Connection& connection) {
        connection.Forget();
        step(*connection.queue);
    });
}

constexpr snd_pcm_ioplug_callback_t Callbacks{
    .start = [](snd_pcm_ioplug_t* plug) { return Change(plug, [](SoundQueue& queue) { queue.SetRunning(true); }); },
    .stop = [](snd_pcm_ioplug_t* plug) { return Change(plug, [](SoundQueue& queue) { queue.Drop(); }); },
    .pointer = Pointer,
    .transfer = Transfer,
    .close = Close,
    .hw_params =
        [](snd_pcm_ioplug_t* plug, snd_pcm_hw_params_t*) {
            return Change(plug, [&](SoundQueue& queue) { queue.Open(static_cast<int>(plug->channels)); });
        },
    .prepare = [](snd_pcm_ioplug_t* plug) { return Change(plug, [](SoundQueue& queue) { queue.Rewind(); }); },
    .pause = [](snd_pcm_ioplug_t* plug,
                int pauses) { return Change(plug, [&](SoundQueue& queue) { queue.SetRunning(pauses == 0); }); },
    .delay = Delay,
};

int Open(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode) {
    SoundQueue* queue = CurrentQueue;
    if (queue == nullptr || stream != SND_PCM_STREAM_PLAYBACK) return -ENODEV;

    auto connection = std::make_unique<Connection>();
    connection->queue = queue;
    connection->plug = {.version = SND_PCM_IOPLUG_VERSION,
                        .name = "Zorvix",
                        .flags = SND_PCM_IOPLUG_FLAG_BOUNDARY_WA,  // The position counts on past the buffer's end.
                        .poll_fd = connection->alwaysWritable.Get(),
                        .poll_events = POLLOUT,
                        .callback = &Callbacks,
                        .private_data = connection.get()};
    if (const int error = snd_pcm_ioplug_create(&connection->plug, name, stream, mode); error < 0) return error;
    snd_pcm_ioplug_t* plug = &connection.release()->plug;

    // mpv converts to whatever the device insists on.
    constexpr unsigned Access = SND_PCM_ACCESS_RW_INTERLEAVED;
    constexpr unsigned Format = SND_PCM_FORMAT_FLOAT;
    const auto rate = static_cast<unsigned>(queue->SampleRate());
    snd_pcm_ioplug_set_param_list(plug, SND_PCM_IOPLUG_HW_ACCESS, 1, &Access);
    snd_pcm_ioplug_set_param_list(plug, SND_PCM_IOPLUG_HW_FORMAT, 1, &Format);
    snd_pcm_ioplug_set_param_minmax(plug, SND_PCM_IOPLUG_HW_RATE, rate, rate);
    snd_pcm_ioplug_set_param_minmax(plug, SND_PCM_IOPLUG_HW_CHANNELS, 2, 18);
    snd_pcm_ioplug_set_param_minmax(plug, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 256, 1 << 20);
    snd_pcm_ioplug_set_param_minmax(plug, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
    *pcm = plug->pcm;
    return 0;
}

/// Loads the plug-in for good, from beside the program or from its prefix. Empty when it is in neither.
std::string LoadPlugin() {
    for (const char* place : {ZORVIX_PCM_PLUGIN, ZORVIX_PCM_PLUGIN_FOLDER "/" ZORVIX_PCM_PLUGIN}) {
        const std::string file = folders::Program() / place;
        void* library = dlopen(file.c_str(), RTLD_NOW);
        if (library == nullptr) continue;
        if (auto* set = reinterpret_cast<decltype(&ZorvixSetPcmOpener)>(dlsym(library, "ZorvixSetPcmOpener"))) {
            set(Open);
            return file;
        }
    }
    console::Error("The sound plug-in " ZORVIX_PCM_PLUGIN " is missing; videos will be silent");
    return {};
}

}  // namespace

PcmDevice::PcmDevice(SoundQueue& queue) {
    [[maybe_unused]] const SoundQueue* other = CurrentQueue.exchange(&queue);
    assert(other == nullptr);
}

PcmDevice::~PcmDevice() {
    CurrentQueue = nullptr;
}

void PcmDevice::Declare() {
    RouteAlsaMessages();
    static const std::string plugin = LoadPlugin();
    snd_config_t* global = nullptr;
    if (plugin.empty() || snd_config_update_ref(&global) < 0) return;
    const std::unique_ptr<snd_config_t, decltype(&snd_config_unref)> reference(global, snd_config_unref);
    if (snd_config_search(global, "pcm.zorvix", nullptr) == 0) return;

    const std::string quoted = strings::ReplaceAll(strings::ReplaceAll(plugin, "\\", "\\\\"), "\"", "\\\"");
    const std::string text = fmt::format("pcm_type.zorvix.lib \"{}\"\npcm.zorvix.type zorvix\n", quoted);
    snd_input_t* input = nullptr;
    if (snd_input_buffer_open(&input, text.data(), std::ssize(text)) < 0) return;
    if (snd_config_load(global, input) < 0) console::Error("ALSA refused the sound plug-in; videos will be silent");
    snd_input_close(input);
}

}  // namespace platform
