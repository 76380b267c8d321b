/*
 * Forwards ALSA's request to open this device type to the function registered last, held in an
 * atomic pointer, and answers -ENODEV while none is registered.
 */
#include "platform/native/player/sound/PcmPlugin.h"

#include <atomic>

#include <alsa/pcm_external.h>

namespace {
std::atomic<ZorvixPcmOpener> Opener = nullptr;
}

extern "C" {

void ZorvixSetPcmOpener(ZorvixPcmOpener opener) {
    Opener = opener;
}

int _snd_pcm_zorvix_open(snd_pcm_t** pcm, const char* name, snd_config_t* /*root*/, snd_config_t* /*settings*/,
                         snd_pcm_stream_t stream, int mode) {
    const ZorvixPcmOpener open = Opener;
    return open != nullptr ? open(pcm, name, stream, mode) : -ENODEV;
}

SND_PCM_PLUGIN_SYMBOL(zorvix)
}
