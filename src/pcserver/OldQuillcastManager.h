#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"

namespace RidizuZO {

/// The link to a PC server of the older protocol. It is connected to none, and so knows no files.
class OldQuillcastManager final : public SceneSingleton<OldQuillcastManager> {
public:
    /// Asks for the server's thumbnail of a video that it has listed, to become the video's cover. Any thread.
    void DownLoadThumnail(const std::string& /*path*/) {}

    /// The ids of the folders that were entered, by their path in the view. Main thread.
    std::map<std::string, std::string> IDandPathDic;

    /// The addresses of the subtitles that the server lists, by their video's address. Main thread.
    std::map<std::string, std::vector<std::string>> QuillcastVideoSubtitleDic;
};

}  // namespace RidizuZO
