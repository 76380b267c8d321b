#pragma once

#include "media/records/BaseFileInfo.h"

namespace RidizuZO {

/// What every playable record holds. `Set` copies all of it, absent paths included.
/// A layout class is a key of `ConstValue::TextureTypesMap`, and -1 means none.
struct MediaFields {
    int64_t Duration = 0;  ///< Seconds; for a picture, how long it is shown.
    int64_t FileSize = 0;
    int Width = 0;
    int Height = 0;
    float Framerate = 0;
    RidizuZO::VideoType VideoType = RidizuZO::VideoType::Local;
    bool VideoNotWork = false;  ///< It failed to open or decode.

    // The user's picture settings.
    int AspectRatio = 0;  ///< A `VideoRatio`.
    int ScreenHeight = 0;
    float ScreenRotate = 0;
    float VRZoom = 0;
    bool Monoscopic = false;
    bool ExchangeEye = false;
    float Offset3D = 0;
    bool FullScreenSBS = false;

    // The user's history. The times are local, and 0 means never.
    int AudioTrack = 0;
    int SubtitleTrack = 0;
    int LastProgressTime = 0;  ///< Whole seconds.
    Ticks VideoPlayedTime = 0;
    Ticks VideoFavouritedTime = 0;
    Ticks VideoInsertTime = 0;
    bool ShortCutVideo = false;
    bool HiddenVideo = false;

    // Layout classes, by who found them.
    int UserSetType = -1;
    int RcgTypeDefault = -1;  ///< The frame classifier.
    int RcgTypeSinglePic = -1;
    int RcgTypeMultiplePic = -1;
    int RcgTypeWidthHeight = -1;
    int RcgTypeFileName = -1;
    int RcgTypeMetaInfo = -1;
    int AutoRcgType = -1;     ///< Carried over from older libraries.
    bool GoogleFish = false;  ///< Likewise.

    // The rest is not stored in the library.
    int RcgTypeMnn = -1;
    RecognitionPriority RcgPriority = RecognitionPriority::Default;
    bool ThumbnailAvailable = false;
    int ThumbnailType = -1;
    OptionalText ThumbnailPath;  ///< Where a server offers a thumbnail.
    OptionalText CustomThumbnailPath;
    OptionalText CustomThumbnailOrignPath;
    bool IsDeleteSelected = false;
};

/// A record that the player can open.
class MediaFileInfo : public BaseFileInfo, public MediaFields {
public:
    virtual bool IsYoutube() const { return false; }

    /// The address to hand to the player or the prober.
    virtual std::string GetPlayUrl() const { return PathOrUrl; }

    /// Whether the screen treats the effective layout class as one that surrounds the viewer.
    /// The library's VR list goes by a slightly different set, `ConstValue::VRRcgType`.
    bool IsVRVideo() const;

    bool IsHidden() const override { return HiddenVideo; }
    void Set(const BaseFileInfo& source) override;
};

class VideoFileInfo : public MediaFileInfo {
protected:
    bool TidiesName() const override { return !IsYoutube(); }
};

class PictureFileInfo : public MediaFileInfo {};

}  // namespace RidizuZO
