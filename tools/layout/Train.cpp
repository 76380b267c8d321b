// Trains the layout classifier on the folder that `gather` filled. The same folder and count give the same model.

#include <future>
#include <set>

#include <fmt/format.h>

#include "Example.h"
#include "Fit.h"
#include "Pictures.h"
#include "platform/native/image/layout/LayoutClassifier.h"

namespace {

using namespace platform;
using namespace training;
namespace fs = std::filesystem;

constexpr int MadeSpheres = 200;
// Each clean example is degraded this many times, so its samples share one truth but differ in
// damage.
constexpr int FormsPerExample = 2;
constexpr int Workers = 2;

Scenes LoadScenes(const fs::path& folder) {
    Scenes scenes;
    // Directory order is unspecified, so the set sorts the paths. A picture's place in its list
    // then stays the same from run to run, which a repeatable model needs.
    const auto filesIn = [](const fs::path& in) { return std::set<fs::path>(fs::directory_iterator(in), {}); };
    for (const fs::path& file : filesIn(folder / "flat")) {
        RgbImage image = LoadPicture(file);
        if (std::min(image.width, image.height) < 200) continue;
        (file.filename().native().starts_with("photo") ? scenes.photos : scenes.documents).push_back(std::move(image));
    }
    for (const fs::path& file : filesIn(folder / "sphere")) scenes.spheres.push_back(LoadPicture(file));
    // One generator with a fixed seed serves the whole loop, so the made spheres differ from each
    // other but not between runs. The photos must be loaded by now. Examples use seeds from 1 up,
    // apart from this 0.
    Dice dice(0);
    while (scenes.madeSpheres.size() < MadeSpheres) scenes.madeSpheres.push_back(MakeSphere(scenes, dice));
    fmt::print("{} photos, {} documents, {} spheres\n", scenes.photos.size(), scenes.documents.size(),
               scenes.spheres.size());
    return scenes;
}

struct Samples {
    std::vector<Labelled> packing;
    std::vector<Labelled> projection;
};

Samples Measure(const Scenes& scenes, int examples) {
    const std::size_t count = static_cast<std::size_t>(examples) * FormsPerExample;
    Samples samples{std::vector<Labelled>(count), std::vector<Labelled>(count)};
    const auto work = [&](int first) {
        // Workers take turns by stride: with two, one handles examples 0, 2, 4 and the other 1, 3,
        // 5.
        for (int number = first; number < examples; number += Workers) {
            // Seeding by example number, not by worker, keeps the samples independent of thread
            // timing and of the number of workers.
            Dice dice(number + 1);
            const auto [truth, clean] = AnyExample(scenes, dice);
            // Example 3 fills slots 6 and 7. No two examples share a slot and the vectors already
            // have their full size, so the threads write without a lock.
            for (int i = number * FormsPerExample; i < (number + 1) * FormsPerExample; ++i) {
                const RgbImage frame = Degraded(clean, dice);
                samples.packing[i] = {layout::PackingFeatures(frame), static_cast<int>(truth.packing)};
                // The projection features are measured with the true packing, not with a predicted
                // one.
                samples.projection[i] = {layout::ProjectionFeatures(frame, truth.packing),
                                         static_cast<int>(truth.projection)};
            }
        }
    };
    {
        // The jthreads join when this block ends, so every slot is filled before the samples are
        // returned.
        std::vector<std::jthread> workers;
        for (int first = 0; first < Workers; ++first) workers.emplace_back(work, first);
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        fmt::print(stderr, "usage: {} TRAINING_FOLDER EXAMPLES MODEL_FILE\n", argv[0]);
        return 2;
    }
    Samples samples = Measure(LoadScenes(argv[1]), std::stoi(argv[2]));
    // The two networks train at the same time, this one on its own thread; get() below waits for
    // it.
    auto packing = std::async(std::launch::async, Fit, std::move(samples.packing), 32, PackingCount);
    Network projection = Fit(std::move(samples.projection), 64, ProjectionCount);
    files::Write(argv[3], LayoutClassifier(packing.get(), std::move(projection)).ToText());
}
