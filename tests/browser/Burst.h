#pragma once

#include "browser/BrowserRig.h"

namespace test {

/// Videos that the library can hold though there are no such files, and that need no probing.
inline std::vector<VideoPtr> ImaginaryVideos(int count) {
    std::vector<VideoPtr> videos;
    for (int index = 0; index < count; ++index) {
        videos.push_back(MakeRecord(fmt::format("/nowhere/Season {}/Episode {}.mp4", index / 100, index)));
        videos.back()->Duration = 60 + index;
        videos.back()->Width = videos.back()->Height = 100;
    }
    return videos;
}

/// Changes so many rows: half of them inserted, a quarter updated and a quarter deleted, which leaves a quarter.
inline void WriteBurst(int changes) {
    const auto videos = ImaginaryVideos(changes / 2);
    Library().InsertVideoMeta(videos);
    UrlList doomed;
    for (std::size_t index = 0; index < videos.size(); index += 2) {
        Library().UpdateMediaMeta(*videos[index], DBMediaTableColumn::LastProgressTime, 40);
        doomed.push_back(videos[index + 1]->PathOrUrl);
    }
    Library().DeleteVideo(doomed);
}

}  // namespace test
