#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/Prelude.h"

/// The app's named constants and fixed tables, for any thread. The library adds its table and column names to this
/// namespace in a header of its own.
namespace RidizuZO::ConstValue {

// Set once by MainProcedure when it wakes, and empty until then.
inline std::string StreamingAssetsPath;
inline std::string ApplicationIdentifier;
inline std::string ApplicationInternalDataPath;
inline std::string ApplicationCachePath;

// Pixels in a frame.
inline constexpr int Resolution720p = 921'600;
inline constexpr int Resolution1080p = 2'073'600;
inline constexpr int Resolution2k = 3'686'400;
inline constexpr int Resolution4k = 8'847'360;
inline constexpr int Resolution5k = 16'588'800;
inline constexpr int Resolution6k = 20'480'000;
inline constexpr int Resolution7k = 26'353'800;
inline constexpr int Resolution8k = 50'331'648;
inline constexpr int limitValue = 16'384;  ///< The longest side that the screen takes.

inline constexpr int MinimalVideoFileSizeBytes = 4096;  ///< The drive scans skip smaller videos.
inline constexpr int oneMillion = 1'000'000;

// The fast-forward step, in seconds.
inline constexpr int MinIntervalValue = 1;
inline constexpr int MaxIntervalValue = 60;
inline constexpr int DefaultIntervalValue = 5;

/// After this many seconds of play, "previous" restarts the current video.
inline constexpr std::int64_t PreviousVideoThreshold = 5;

/// Seconds of each frame that work spread over frames may take.
inline constexpr float CoroutineTimePerFrame = 0.01f;

// Tiles: the opacity of a dimmed one, and the size of the picture in each view.
inline constexpr float imageAlpha = 45.0f / 255;
inline constexpr float textAlpha = 100.0f / 255;
inline constexpr float thumbnialGridWidth = 250;
inline constexpr float thumbnailGridHeight = 160;
inline constexpr float thumbnialListWidth = 68;
inline constexpr float thumbnailListHeight = 42;

// Stored thumbnails, and the bounds of the pool that holds them.
inline constexpr int ThumbnailWidth = 256;
inline constexpr int ThumbnailHeight = 160;
inline constexpr int ThumbnailPixels = ThumbnailWidth * ThumbnailHeight;
inline constexpr struct {
    float x, y, width, height;
} ThumbnailRect{0, 0, ThumbnailWidth, ThumbnailHeight};
inline constexpr int MinSpriteSize = 1024;
inline constexpr int MaxSpriteSize = 10'485'760;
inline constexpr int MaxSpriteNum = 500;

inline constexpr std::string_view SambaAnonymousUsername = "anonymous";
inline constexpr std::string_view TestFileName = "test";

/// What a layout class, the number that records keep, stands for.
struct TextureType {
    TextureCategory category;
    TextureAngleType angle;
    TextureDirection direction;

    bool operator==(const TextureType&) const = default;
};

/// The layout classes 0 to 22.
extern const std::map<int, TextureType> TextureTypesMap;

/// The layout classes that put a record in the list of VR videos.
inline constexpr std::array VRRcgType{0, 1, 3, 4, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19};

/// The scene that each environment loads.
extern const std::map<SceneModelNames, std::string> VideoPlaySceneMap;

/// Rates by speed index.
inline constexpr std::array VideoPlaybackSpeedDic{0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f};

inline constexpr auto ThumbnailSuffix = std::to_array<std::string_view>({".png", ".jpg", ".jpeg", ".bmp"});
inline constexpr auto PictureSuffix =
    std::to_array<std::string_view>({".png", ".jpg", ".jpeg", ".bmp", ".mpo", ".webp", ".jps"});
inline constexpr auto SubtitleSuffix =
    std::to_array<std::string_view>({"utf", "utf8", "utf-8", "idx", "sub", "srt", "rt", "ssa", "ass", "mks", "vtt",
                                     "sup", "scc", "smi", "lrc", "pgs", "text"});
inline constexpr auto AudioSuffix =
    std::to_array<std::string_view>({"mp3", "aac", "mka", "dts", "flac", "ogg", "m4a", "ac3", "opus", "wav", "wv"});

// Expressions for platform::Pattern. To take a stored address apart, use ShareAddress.
extern const std::string ipv4_port_pattern;         ///< Groups: ipv4, port.
extern const std::string whole_ipv4_port_pattern;   ///< The same, anchored.
extern const std::string smb_url_pattern;           ///< Groups: dialect, username, password, host, ipv4, port, path.
extern const std::string whole_smb_url_pattern;     ///< The same, anchored.
extern const std::string whole_webDav_url_pattern;  ///< Groups: username, password, host, port, path.

struct Quality {
    int height;
    int order;  ///< Lower is better.
};

/// YouTube's quality labels, such as "1080p60 HDR".
extern const std::map<std::string, Quality, std::less<>> ResolutionMap;

/// The "sp" parameter of a YouTube search, for one order and any filters.
extern const std::map<SearchTag, std::string> SearchTagLinkMap;

struct ScrollViewConfig {
    ScrollViewType list;
    FilterType DefaultFilterType;
};

extern const std::array<ScrollViewConfig, 16> ScrollViewConfigMap;

}  // namespace RidizuZO::ConstValue
