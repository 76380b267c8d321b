#pragma once

#include <future>
#include <map>
#include <string>

#include "foundation/SceneSingleton.h"
#include "foundation/jobs/Job.h"
#include "library/DataBaseManager.h"
#include "media/records/DirectoryFileInfo.h"

namespace RidizuZO {

class YoutubeVideoFileInfo;

/// The folders of PC servers that were entered over HTTP: none at first. Main thread.
class NewQuillcastManager final : public SceneSingleton<NewQuillcastManager> {
public:
    /// Remembers a folder by its path below the server, and stores that path with the folder's row for a pin to use.
    void RecordQuillcastFolder(const std::string& parentPath, const std::string& name, const DirectoryPtr& folder) {
        const std::string key = parentPath.empty() ? name : parentPath + '\\' + name;
        _folders[key] = folder;
        DataBaseManager::Singleton()->UpdateDirectoryStringColumn(folder->PathOrUrl,
                                                                  DBDirectoryTableColumn::ShortCutMap, key);
    }

    /// The body of a server's answer to a JSON `request`, or to a plain GET without one. A failure is thrown by `get`.
    static std::future<std::string> FetchNodeInfoSync(std::string url, std::string request = {});

    /// The streams of a YouTube video that a server relays. It fails while there is no such server.
    static Job<std::shared_ptr<YoutubeVideoFileInfo>> GetDetailYoutubeInfoAsync(std::string address);

    DirectoryPtr currentFolder;           ///< Open in the network folder view.
    DirectoryPtr currentQuillcastFolder;  ///< Open in the PC server's folder view.

private:
    std::map<std::string, DirectoryPtr> _folders;
};

}  // namespace RidizuZO
