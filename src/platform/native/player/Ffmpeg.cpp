#include "platform/native/player/Ffmpeg.h"

namespace platform::ffmpeg {
namespace {

/// Calls one of the opening functions with our options, of which it leaves those that it did not use.
template <class Open>
void WithOptions(Open open) {
    constexpr std::int64_t PatienceMicroseconds = 10'000'000;
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "rw_timeout", PatienceMicroseconds, 0);
    open(&options);
    av_dict_free(&options);
}

}  // namespace

Stream OpenStream(const std::string& url) {
    AVIOContext* stream = nullptr;
    WithOptions([&](AVDictionary** options) { avio_open2(&stream, url.c_str(), AVIO_FLAG_READ, nullptr, options); });
    return Stream(stream);
}

Input OpenInput(const std::string& url, const std::function<bool()>& isCancelled) {
    AVFormatContext* input = avformat_alloc_context();
    if (input == nullptr) return nullptr;
    input->interrupt_callback = {[](void* test) -> int { return (*static_cast<std::function<bool()>*>(test))(); },
                                 const_cast<std::function<bool()>*>(&isCancelled)};
    // A failure frees the context and clears the pointer.
    WithOptions([&](AVDictionary** options) { avformat_open_input(&input, url.c_str(), nullptr, options); });
    return Input(input);
}

}  // namespace platform::ffmpeg
