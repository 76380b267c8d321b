/*
 * Decodes pictures to RGB and finds their layout class, either from the pixels or from the path.
 * Pixels are brought to thumbnail size and handed to MnnInterface, which needs ImageToolStart
 * first; names are matched against fixed keyword tables without opening the file. The decoders
 * build on PicByteToRgb, and two of them turn its rows over for textures.
 */
#include "media/pictures/ImageTool.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/ConstValue.h"
#include "foundation/LogHelper.h"
#include "media/pictures/MnnInterface.h"
#include "media/pictures/PictureInfoTool.h"
#include "platform/core/Strings.h"

namespace RidizuZO::ImageTool {
namespace {

struct Keyword {
    std::string_view text;
    int layoutClass;
};

/// Of two that start at the same place the later one wins, so each comes after those that are its beginning.
constexpr auto categoryKeywords = std::to_array<Keyword>({
    {"2D_180", 0},          {"2D_360", 1},          {"2D_Screen", 2},       {"LR_180", 3},
    {"LR_360", 4},          {"LR_Screen", 5},       {"TB_180", 6},          {"TB_360", 7},
    {"TB_Screen", 8},       {"2D_EAC", 9},          {"3D_EAC", 10},         {"2D_180_FISHEYE", 11},
    {"LR_180_FISHEYE", 12}, {"TB_180_FISHEYE", 13}, {"2D_190_FISHEYE", 14}, {"LR_190_FISHEYE", 15},
    {"FISHEYE190", 15},     {"TB_190_FISHEYE", 16}, {"2D_200_FISHEYE", 17}, {"LR_200_FISHEYE", 18},
    {"MKX200", 18},         {"Fisheye_200°", 18},   {"TB_200_FISHEYE", 19},
});

/// Whether a keyword starts with this upper-case character: most characters of a path start none.
constexpr auto StartsKeyword = [] {
    std::array<bool, 256> starts{};
    // The cast keeps bytes above 127, as in UTF-8 names, from becoming negative indexes. Keywords
    // must begin with an upper-case character or a digit, because PredictByName compares with the
    // raised character.
    for (const Keyword& keyword : categoryKeywords) starts[static_cast<unsigned char>(keyword.text[0])] = true;
    return starts;
}();

// Must be upper case throughout, since they are sought in an upper-case copy of the path.
constexpr auto FullSizeKeywords =
    std::to_array<std::string_view>({"FULL_SBS", "FULLSBS", "FULL-SBS", "FULL_TB", "FULLTB", "FULL-TB", "FULL_OU",
                                     "FULLOU", "FULL-OU", ".MPO", ".JPS"});

std::optional<RgbImage> Flipped(std::optional<RgbImage> image) {
    if (image) FlipRows(*image);
    return image;
}

}  // namespace

void ImageToolStart() {
    MnnInterface::MnnStart();
}

int ImageToolPredict(const RgbImage& thumbnail) {
    if (!thumbnail.IsEmpty()) return MnnInterface::Predict(thumbnail);
    LogHelper::Info("mnn input thumbnail is null");
    return -1;
}

int RgbBytePredict(const RgbImage& picture) {
    // An empty picture skips the resizing, where its zero size would be a divisor, and ends as -1.
    return ImageToolPredict(picture.IsEmpty() ? picture : Resize(picture, getThumbnailWH(picture.Size())));
}

ImageSize getThumbnailWH(ImageSize size) {
    // Working in double keeps width times height from overflowing an int. A 1920x1080 picture with
    // four times the wanted pixels gives a scale of 2 and becomes 960x540.
    const double scale = std::sqrt(static_cast<double>(size.width) / ConstValue::ThumbnailPixels * size.height);
    return {std::max(static_cast<int>(size.width / scale), 1), std::max(static_cast<int>(size.height / scale), 1)};
}

std::optional<RgbImage> PicByteToRgb(EncodedPicture bytes, PicType type, ImageSize scaleTo) {
    if (type != PicType::MPO) return MnnInterface::DecodeToRgb(bytes, scaleTo);
    // Each view gets half the width, rounded up. For a width of 101 that is 51 each, 102 together,
    // which the next step resizes to 101.
    std::optional<RgbImage> both =
        PictureInfoTool::SplitMPOIntoLRJPEG(bytes, {(scaleTo.width + 1) / 2, scaleTo.height});
    if (both && scaleTo.width % 2 != 0) return Resize(*both, scaleTo);
    return both;
}

std::optional<RgbImage> PicByteToRgbByte(EncodedPicture bytes, PicType type) {
    return Flipped(PicByteToRgb(bytes, type));
}

std::optional<RgbImage> PicByteZoomToRgbByte(EncodedPicture bytes, PicType type, ImageSize size) {
    return Flipped(PicByteToRgb(bytes, type, size));
}

int PredictByName(std::string_view path) {
    // A scan asks this of every file, so it reads the path once, from the right, and copies nothing.
    for (std::size_t at = path.size(); at-- > 0;) {
        // For "LR_180_FISHEYE.mp4" the F matches no keyword; at the L both LR_180 (3) and
        // LR_180_FISHEYE (12) match, and the later entry gives 12. Class 0 is a real result, so
        // only -1 means no match.
        int layoutClass = -1;
        const char upper = path[at] >= 'a' && path[at] <= 'z' ? static_cast<char>(path[at] - 'a' + 'A') : path[at];
        if (!StartsKeyword[static_cast<unsigned char>(upper)]) continue;
        for (const Keyword& keyword : categoryKeywords) {
            if (keyword.text[0] == upper &&
                strings::EqualsIgnoreCase(path.substr(at, keyword.text.size()), keyword.text)) {
                layoutClass = keyword.layoutClass;
            }
        }
        if (layoutClass != -1) return layoutClass;
    }
    return -1;
}

bool NamePredictFullSBSorTB(std::string_view path) {
    // Folder names count too, as the whole path is searched.
    const std::string upperPath = strings::ToUpper(path);
    return std::ranges::any_of(FullSizeKeywords, [&](auto keyword) { return strings::Contains(upperPath, keyword); });
}

}  // namespace RidizuZO::ImageTool
