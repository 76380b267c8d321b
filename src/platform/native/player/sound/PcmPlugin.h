#pragma once

#include <alsa/asoundlib.h>

/// ALSA finds a device type only in a shared object. Ours holds nothing but this doorway back into the program.
extern "C" {

using ZorvixPcmOpener = int (*)(snd_pcm_t** pcm, const char* name, snd_pcm_stream_t stream, int mode);

/// Says who opens devices of the type "zorvix".
void ZorvixSetPcmOpener(ZorvixPcmOpener opener);
}
