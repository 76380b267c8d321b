// Prints the layout class of each picture, one to a line, as the app would find it from the picture's thumbnail.

#include <cmath>
#include <span>

#include <fmt/format.h>

#include "Pictures.h"
#include "platform/native/image/ImageEdit.h"
#include "platform/native/image/layout/LayoutClassifier.h"

int main(int argc, char** argv) {
    using namespace platform;
    constexpr double ThumbnailPixels = 40'960;
    const auto classifier = argc > 1 ? LayoutClassifier::Parse(files::Read(argv[1]).value_or("")) : std::nullopt;
    if (!classifier) {
        fmt::print(stderr, "usage: {} MODEL_FILE PICTURE...\n", argv[0]);
        return 2;
    }
    for (const char* file : std::span(argv + 2, argv + argc)) {
        const RgbImage picture = training::LoadPicture(file);
        const double scale = std::sqrt(picture.width / ThumbnailPixels * picture.height);
        const ImageSize size{static_cast<int>(picture.width / scale), static_cast<int>(picture.height / scale)};
        fmt::print("{} {}\n", classifier->Classify(Resize(picture, size)), file);
    }
}
