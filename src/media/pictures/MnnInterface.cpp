/*
 * Keeps the layout classifier in one shared pointer behind a mutex and puts guards around the
 * image library's decoder and encoder. `MnnStart` parses the model and publishes the result,
 * `Predict` takes its own reference to it, and `Release` drops the shared one. The lock covers
 * just the copying or replacing of the pointer, so slow work such as parsing or classifying does
 * not block other threads.
 */
#include "media/pictures/MnnInterface.h"

#include <memory>
#include <mutex>
#include <new>

#include "foundation/LogHelper.h"
#include "media/thumbnails/SpriteManager.h"
#include "platform/core/FileIo.h"
#include "platform/native/image/layout/LayoutClassifier.h"
#include "platform/system/Folders.h"

namespace RidizuZO::MnnInterface {
namespace {

constexpr std::string_view ModelAsset = "Model/modelyoutube127";

std::mutex classifierLock;
std::shared_ptr<const LayoutClassifier> loadedClassifier;  // Guarded by classifierLock. Null until it is loaded.

// Returns a counted copy, so a classifier in use by `Predict` outlives a `Release` on another
// thread and is freed with its last holder.
std::shared_ptr<const LayoutClassifier> Classifier() {
    const std::scoped_lock guard(classifierLock);
    return loadedClassifier;
}

void SetClassifier(std::shared_ptr<const LayoutClassifier> classifier) {
    const std::scoped_lock guard(classifierLock);
    loadedClassifier = std::move(classifier);
}

// `{}` stands for failure: nullopt for a decode, an empty vector for an encode. Exceptions other
// than `std::bad_alloc` pass through to the caller.
template <class Work>
std::invoke_result_t<Work> UnlessOutOfMemory(Work work) {
    try {
        return work();
    } catch (const std::bad_alloc& failure) {
        LogHelper::Warning("Out of memory: {}", failure.what());
        return {};
    }
}

}  // namespace

void MnnStart() {
    if (Classifier()) return LogHelper::Warning("Mnn already started");
    // An unreadable file is logged with a size of 0.
    const std::string model = files::Read(folders::Assets() / ModelAsset).value_or("");
    LogHelper::WarningNote("The found Mnn model's path:{}, modelsize is {}", ModelAsset, model.size());
    std::optional<LayoutClassifier> classifier = LayoutClassifier::Parse(model);
    if (!classifier) return LogHelper::Error("Mnn initialize failed");
    SetClassifier(std::make_shared<LayoutClassifier>(std::move(*classifier)));
    LogHelper::WarningNote("Mnn initialize success!");
}

void Release() {
    SetClassifier(nullptr);
    LogHelper::Info("Mnn true called released!");
}

int Predict(const RgbImage& thumbnail) {
    if (const auto classifier = Classifier()) return classifier->Classify(thumbnail);
    LogHelper::Info("Please Start Mnn first!");
    return -1;
}

std::optional<RgbImage> DecodeToRgb(EncodedPicture bytes, ImageSize scaleTo) {
    return UnlessOutOfMemory([&] { return DecodePicture(bytes, {SpriteManager::MaxPixels, scaleTo}); });
}

std::vector<std::uint8_t> EncodeRgbToPng(const RgbImage& image) {
    if (image.Size().Pixels() > SpriteManager::MaxPixels) return {};
    return UnlessOutOfMemory([&] { return EncodePng(image); });
}

// Class 12 gives LR, 16 gives TB and 10 gives EAC3D. Unlisted numbers, including the -1 of
// `Predict`, give NORMAL.
CutType GetCuttype(int layoutClass) {
    const auto isOneOf = [&](std::initializer_list<int> classes) { return std::ranges::count(classes, layoutClass); };
    if (isOneOf({3, 4, 5, 12, 15, 18, 21})) return CutType::LR;
    if (isOneOf({6, 7, 8, 9, 13, 16, 19, 22})) return CutType::TB;  // A cubemap's top half looks ahead.
    return layoutClass == 10 ? CutType::EAC3D : CutType::NORMAL;
}

RgbImage CutAndScale(const RgbImage& frame, ImageSize size, int layoutClass) {
    return platform::CutAndScale(frame, GetCuttype(layoutClass), size);
}

}  // namespace RidizuZO::MnnInterface
