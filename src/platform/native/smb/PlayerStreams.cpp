/*
 * Bridges mpv's read-only stream callbacks to SmbStream: OpenStream hands mpv a new stream as its
 * opaque cookie, and the other callbacks cast that cookie back until CloseStream deletes it.
 */
#include "platform/native/smb/PlayerStreams.h"

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include "platform/native/smb/SmbStream.h"

namespace platform::smb {
namespace {

SmbStream* StreamOf(void* cookie) {
    return static_cast<SmbStream*>(cookie);
}

int64_t ReadStream(void* cookie, char* buffer, uint64_t count) {
    return StreamOf(cookie)->Read(buffer, static_cast<int64_t>(count));
}

int64_t SeekStream(void* cookie, int64_t offset) {
    // mpv wants the position reached, not a yes or no: a successful seek to 4096 returns 4096.
    return StreamOf(cookie)->Seek(offset) ? offset : MPV_ERROR_GENERIC;
}

int64_t StreamSize(void* cookie) {
    return StreamOf(cookie)->Size();
}

void CloseStream(void* cookie) {
    delete StreamOf(cookie);  // Owned by mpv between open and close.
}

// mpv may call this from another thread while a read is still blocked.
void CancelStream(void* cookie) {
    StreamOf(cookie)->Cancel();
}

int OpenStream(void*, char* uri, mpv_stream_cb_info* info) {
    std::unique_ptr<SmbStream> stream = SmbStream::Open(uri, true);
    if (!stream) return MPV_ERROR_LOADING_FAILED;
    // Released only after the null check, so a failed open leaves mpv nothing to close.
    info->cookie = stream.release();
    info->read_fn = ReadStream;
    info->seek_fn = SeekStream;
    info->size_fn = StreamSize;
    info->close_fn = CloseStream;
    info->cancel_fn = CancelStream;
    return 0;
}

}  // namespace

void RegisterPlayerStreams(mpv_handle* handle) {
    mpv_stream_cb_add_ro(handle, std::string(StreamScheme).c_str(), nullptr, OpenStream);
}

}  // namespace platform::smb
