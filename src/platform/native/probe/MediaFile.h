#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/native/image/RgbImage.h"
#include "platform/native/image/layout/Layout.h"

struct AVFormatContext;
struct AVIOContext;
struct AVStream;

namespace platform {

namespace smb {
class SmbStream;
}

/// What a file's main video stream says of itself. A value that it does not give is 0.
struct MediaInfo {
    std::int64_t durationMs = 0;
    ImageSize size;  ///< As stored, before any rotation.
    float frameRate = 0;
    float rotation = 0;  ///< Clockwise degrees in [0, 360) that set the stored frames upright.
    /// The layout that the file declares in its stereo and spherical metadata, or that its own projection mesh
    /// implies. Absent when it says nothing, says only that it has one eye, or declares what no layout shows.
    std::optional<Layout> declaredLayout;
};

/// A video opened for looking into, not for playing. Every call blocks, and throws std::runtime_error when the file
/// is missing, damaged or no video, or once `shouldStop` has answered true. One thread at a time.
class MediaFile {
public:
    /// `url` is a path, an HTTP address or the smb:// address of a file on a share, which is read through a stream of
    /// its own. A file cannot lead us to the network, nor a server to our files.
    MediaFile(const std::string& url, std::function<bool()> shouldStop);
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    MediaInfo Info() const;

    /// A frame near `position`, which runs from 0 to 1, stretched to `size` and not rotated.
    RgbImage Frame(double position, ImageSize size);

private:
    struct Close {
        void operator()(AVFormatContext* format) const;
    };
    struct FreeIo {
        void operator()(AVIOContext* io) const;
    };
    struct EndStream {
        void operator()(smb::SmbStream* stream) const;
    };

    void Open(const std::string& url);
    void OpenShared(const std::string& url);
    void FindVideo();

    std::function<bool()> _shouldStop;
    // An SMB file is read through these, which the format context uses and so outlive it.
    std::unique_ptr<smb::SmbStream, EndStream> _stream;
    std::unique_ptr<AVIOContext, FreeIo> _io;
    std::unique_ptr<AVFormatContext, Close> _format;
    AVStream* _video = nullptr;
};

}  // namespace platform
