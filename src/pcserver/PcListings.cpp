/*
 * Turns the JSON replies of a PC into records, joins them with what the library holds and stores
 * the new ones. There is one handler for the children of a node, one for the files inside a folder
 * and one for the PC's cache. Each gathers its records in a NewRecords of its own, which looks
 * them up by address, and calls Store only after the whole reply has been read, so a throw on the
 * way leaves the library unchanged. Nodes need a further blocking request through InfoOf, while
 * plain files carry their details in the reply.
 */
#include <stdexcept>

#include "foundation/LogHelper.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/helpers/YoutubeFormats.h"
#include "library/DataBaseManager.h"
#include "media/pictures/ImageTool.h"
#include "media/records/YoutubeRecords.h"
#include "pcserver/NewQuillcastManager.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/api/PcReplies.h"
#include "pcserver/api/PcServerApi.h"

// What a PC's listings become. A record that the library has is found by its address: a folder comes back as stored,
// a file takes over what is stored of it (its settings and history) and keeps what only the PC knows.
namespace RidizuZO {
namespace {

using namespace PcReplies;

// Devices and folders are separate classes that both hold an ip, and BrowseTask passes either to
// handleChildNodeResponse. An absent ip becomes an empty string; a record of another class throws.
std::string IpOf(const BaseFileInfo& listed) {
    if (const auto* device = listed.As<QuillcastDeviceInfo>()) return device->ip.value_or("");
    if (const auto* folder = listed.As<QuillcastNewDirectoryInfo>()) return folder->ip.value_or("");
    throw std::invalid_argument("a PC browse lists a device or a folder of one");
}

// Reads Unix seconds through Required, so a caller whose entry may lack the time tests for it
// first, as YoutubeVideoOfNode does.
Ticks TimeOf(const Json& entry) {
    return HelperScript::FromUnixTimeSeconds(Required(entry, "time"));
}

// Runs only for records that the library does not hold, so that a guess never replaces a stored
// layout. FullScreenSBS is only ever raised here, not cleared.
void GuessLayout(MediaFileInfo& media, std::string_view name) {
    media.RcgTypeFileName = ImageTool::PredictByName(name);
    if (ImageTool::NamePredictFullSBSorTB(name)) media.FullScreenSBS = true;
}

/// What one listing makes, and stores once it is complete.
struct NewRecords {
    // What the handler returns, in the order of the reply, stored and new records alike. The three
    // vectors below hold only what the library lacked.
    RecordList list;
    std::vector<VideoPtr> videos;
    std::vector<PicturePtr> pictures;
    std::vector<DirectoryPtr> folders;

    // Call it once, after the last Add: it does not empty the vectors, so a second call would
    // insert the same records again.
    void Store() const {
        DataBaseManager& library = *DataBaseManager::Singleton();
        if (!videos.empty()) library.InsertVideoMeta(videos);
        if (!pictures.empty()) library.InsertPictureMeta(pictures);
        if (!folders.empty()) library.InsertDirectory(folders);
    }

    /// The stored folder, or the new one, which is then stored.
    void AddFolder(const std::shared_ptr<QuillcastNewDirectoryInfo>& folder) {
        // The fresh folder is dropped here, so a name or time that changed on the PC does not show
        // in the listing.
        if (DirectoryPtr stored = DataBaseManager::Singleton()->GetDirectory(folder->PathOrUrl)) {
            list.push_back(std::move(stored));
            return;
        }
        LogHelper::Info("insert new directory:{},{}", folder->PathOrUrl, folder->FileName());
        list.push_back(folder);
        folders.push_back(folder);
    }

    /// With `merge`, a stored video is taken over; without, the fresh record stands as it is.
    void AddVideo(const std::shared_ptr<VideoFileInfo>& video, std::string_view layoutName, bool merge) {
        if (VideoPtr stored = DataBaseManager::Singleton()->GetVideoMeta(video->PathOrUrl)) {
            // The fresh record is the one listed either way. Without `merge`, the lookup only
            // keeps the video from being inserted again, and its stored settings do not reach the
            // list.
            if (merge) video->Set(*stored);
        } else {
            // An empty name means no guess, as for YouTube videos.
            if (!layoutName.empty()) GuessLayout(*video, layoutName);
            videos.push_back(video);
        }
        list.push_back(video);
    }

    /// With `keepStored`, a stored picture is listed as it is stored; else it is merged into the fresh record.
    void AddPicture(const std::shared_ptr<QuillcastNewPictureInfo>& picture, std::string_view layoutName,
                    bool keepStored) {
        if (PicturePtr stored = DataBaseManager::Singleton()->GetPictureMeta(picture->PathOrUrl)) {
            // The stored object itself is listed and the fresh one dropped, along with the id that
            // PcNode may have given it.
            if (keepStored) return list.push_back(std::move(stored));
            picture->Set(*stored);
        } else {
            if (!layoutName.empty()) GuessLayout(*picture, layoutName);
            pictures.push_back(picture);
        }
        list.push_back(picture);
    }
};

/// What every file of a PC has, whether a listing names it or a node's info does, which gives `timeAndSize`.
template <class Record>
std::shared_ptr<Record> PcFile(const std::string& ip, const std::string& path, const Json& timeAndSize,
                               OptionalText name, OptionalText quillcastType) {
    auto record = std::make_shared<Record>();
    // This address is the key by which AddVideo and AddPicture look the record up, so a change in
    // how it is built would make stored files count as new.
    record->PathOrUrl = PcServerApi::FileAddress(ip, path);
    record->ip = ip;
    record->quillcastType = std::move(quillcastType);
    record->SetFileName(name.value_or(""));
    record->SortTime = TimeOf(timeAndSize);
    record->FileSize = Required(timeAndSize, "size");
    record->VideoType = VideoType::newQuillcast;
    // Decided at compile time: only the video record is given its path on the PC.
    if constexpr (std::is_same_v<Record, QuillcastNewVideoInfo>) record->localfs_path = path;
    return record;
}

/// A file that a node's info describes: its name, id and type come from the node's base.
template <class Record>
std::shared_ptr<Record> PcNode(const std::string& ip, const Json& base, const Json& info, const std::string& path) {
    // `base` says what the node is, `info` holds its time and size. The type is the node's, such
    // as "local_media_node", whereas AddFile writes "media" or "image". Only this way does a file
    // get an id.
    auto record = PcFile<Record>(ip, path, info, Text(base, "name"), Text(base, "node_type"));
    record->id = Text(base, "id");
    return record;
}

std::shared_ptr<YoutubeVideoFileInfo> YoutubeVideoOfNode(const Json& base, const Json& info) {
    auto video = std::make_shared<YoutubeVideoFileInfo>();
    video->VideoType = VideoType::Youtube;
    // The key is the bare video id, not the address. It stays empty when the address yields no id,
    // and the caller must then leave the video out.
    video->PathOrUrl = HelperScript::GetYoutubeVideoId(Text(info, "url").value_or("")).value_or("");
    video->SetFileName(Text(base, "name").value_or(""));
    video->viewCount = Number(info, "view_count");
    video->ThumbnailPath = Text(info, "thumbnail_url");
    if (const auto duration = Text(info, "duration"); duration && !duration->empty()) {
        const std::int64_t milliseconds = HelperScript::ConvertToDuration(*duration);
        // Whole seconds are kept: 75500 milliseconds become 75. A negative result leaves the
        // duration unset.
        if (milliseconds >= 0) video->Duration = milliseconds / 1000;
    }
    // Unlike for a file of the PC, time and size may be missing here without failing the listing.
    if (Number(info, "time")) video->SortTime = TimeOf(info);
    if (const auto size = Number(info, "size")) video->FileSize = *size;
    return video;
}

/// A video or picture among the files of a folder or of the cache, which it adds to `found`; the video that it made,
/// if it made one. With `mergeStoredVideo`, a stored video is taken over; a stored picture always is listed as stored.
std::shared_ptr<QuillcastNewVideoInfo> AddFile(NewRecords& found, const std::string& ip, const Json& file,
                                               bool mergeStoredVideo) {
    const std::string type = Text(file, "file_type").value_or("");
    const std::string path = Text(file, "localfs_path").value_or("");
    if (type == "media") {
        auto video = PcFile<QuillcastNewVideoInfo>(ip, path, file, Text(file, "name"), "media");
        // The layout is guessed from the whole path, not from the name alone.
        found.AddVideo(video, path, mergeStoredVideo);
        // Returned for a stored video too, since the caller needs its address to attach subtitles.
        return video;
    }
    if (type == "image") {
        found.AddPicture(PcFile<QuillcastNewPictureInfo>(ip, path, file, Text(file, "name"), "image"), path, true);
    } else {
        // An unknown or absent type costs only this file; the rest of the listing goes on.
        LogHelper::Error("handleInnerFilesResponse childNode.file_type ex:{}", type);
    }
    return nullptr;
}

/// The info of a node, asked of the server; absent when it does not answer.
std::optional<Json> InfoOf(const std::string& nodeAddress, const std::string& id) {
    // Waits for the answer, so a folder with 40 listed nodes makes 40 requests one after another.
    // Silence gives nullopt, and the callers skip that node; an answer that Parse rejects throws
    // and fails the whole listing.
    const auto reply = NewQuillcastManager::FetchNodeInfoSync(nodeAddress, PcServerApi::NodeQuery(id, "info")).get();
    if (!reply) return std::nullopt;
    return Parse(*reply);
}

// Tested before InfoOf, so that other types cost no request. Keep it in step with the branches of
// handleChildNodeResponse: the last one takes whatever is left as a YouTube video, so a type added
// only here would be read as one.
bool IsListedNodeType(std::string_view type) {
    return type == "local_dir_node" || type == "dir_node" || type == "youtube_data_node" ||
           type == "local_media_node" || type == "local_image_node" || type == "youtube_video_node";
}

}  // namespace

// The reply names the children by type and id; their details are asked for one by one. Of
// `listed`, only the ip is used.
RecordList NewQuillcastManager::handleChildNodeResponse(const std::string& reply, const RecordPtr& listed) {
    NewRecords found;
    try {
        const std::string ip = IpOf(*listed);
        const std::string nodeAddress = PcServerApi::NodeAddress(ip);
        const Json response = Parse(reply);
        const Json& children = response.at("child_nodes");
        // Null is no list, and so no empty folder: that listing failed.
        if (!children.is_array()) throw std::runtime_error("child_nodes is not a list");
        // An empty list, unlike null, is a valid answer and gives an empty folder.
        if (children.empty()) {
            LogHelper::Warning("handleChildNodeResponse get children node is null");
            return {};
        }
        for (const Json& child : children) {
            if (!child.is_object()) throw std::runtime_error("a child node is not an object");
            const std::string type = Text(child, "node_type").value_or("");
            if (!IsListedNodeType(type)) continue;
            const auto answer = InfoOf(nodeAddress, Text(child, "id").value_or(""));
            // A child whose info does not come is left out without a log line, so a listing may be
            // shorter than the reply.
            if (!answer) continue;
            const Json& base = answer->at("base_info");
            const Json& info = answer->at("node_info");

            if (type == "local_dir_node" || type == "dir_node") {
                auto folder = std::make_shared<QuillcastNewDirectoryInfo>();
                folder->id = Text(base, "id");
                folder->quillcastType = type;
                folder->SortTime = TimeOf(info);
                folder->ip = ip;
                folder->localfs_path = Text(info, "localfs_path");
                // The library key has four parts: a folder 7 at D:/Films gives the ip followed by
                // &&7&&dir_node&&D:/Films. An absent id or path leaves its part empty but keeps
                // the separators.
                folder->PathOrUrl =
                    fmt::format("{}&&{}&&{}&&{}", ip, folder->id.value_or(""), type, folder->localfs_path.value_or(""));
                folder->SetFileName(Text(base, "name").value_or(""));
                found.AddFolder(folder);
            } else if (type == "youtube_data_node") {
                auto account = std::make_shared<QuillcastNewDirectoryInfo>();
                account->PathOrUrl = Text(info, "email").value_or("");
                account->SetFileName(Text(child, "name").value_or(""));
                account->SortTime = TimeOf(info);
                account->quillcastType = type;
                account->ip = ip;
                account->id = Text(child, "id");
                account->localfs_path = Text(child, "path");
                // An account goes straight into the list: it is neither looked up in the library
                // nor stored there.
                found.list.push_back(std::move(account));
            } else if (type == "local_media_node") {
                if (const auto path = Text(info, "localfs_path")) {
                    found.AddVideo(PcNode<QuillcastNewVideoInfo>(ip, base, info, *path), *path, true);
                }
            } else if (type == "local_image_node") {
                if (const auto path = Text(info, "localfs_path")) {
                    // Here a stored picture is merged into the fresh record, which is the one
                    // listed; the other two handlers list the stored one.
                    found.AddPicture(PcNode<QuillcastNewPictureInfo>(ip, base, info, *path), *path, false);
                }
            } else if (auto video = YoutubeVideoOfNode(base, info); !video->PathOrUrl.empty()) {
                // One whose address names no video cannot be played, and has no key to be stored under.
                found.AddVideo(video, "", true);
            }
        }
        found.Store();
    } catch (const std::exception& error) {
        // Nothing of a reply that cannot be read is stored: the listing failed, and says so.
        LogHelper::Error("handleChildNodeResponse failed:{}", error.what());
        throw;
    }
    // The list is a member of `found`, so without the move it would be copied on return.
    return std::move(found.list);
}

// Has no catch of its own: what it throws is logged by BrowseTask. Entries of type "directory"
// become folders, the others go to AddFile.
RecordList NewQuillcastManager::handleInnerFilesResponse(const std::string& reply,
                                                         const QuillcastNewDirectoryInfo& listed) {
    const std::string ip = listed.ip.value_or("");
    const Json response = Parse(reply);
    const Json& files = Member(response, "files");
    if (!files.is_array()) {
        LogHelper::Error("handleInnerFilesResponse failed,response.files is null");
        throw std::runtime_error("the reply lists no files");
    }
    // Maps a video's path on the PC to a list of its subtitle files. When it is not an object, the
    // videos are listed without subtitles.
    const Json& subtitles = Member(response, "subtitles");
    NewRecords found;
    std::vector<std::pair<std::string, UrlList>> subtitlesOf;
    for (const Json& file : files) {
        if (!file.is_object()) throw std::runtime_error("a listed file is not an object");
        if (Text(file, "file_type") != "directory") {
            const auto video = AddFile(found, ip, file, true);
            const std::string path = Text(file, "localfs_path").value_or("");
            // `contains` must come before the access by path, because a const object cannot add a
            // missing key. `video` is null for pictures and unknown types.
            if (!video || !subtitles.is_object() || !subtitles.contains(path) || subtitles[path].empty()) continue;
            UrlList addresses;
            for (const Json& subtitle : subtitles[path]) {
                if (const auto where = Text(subtitle, "localfs_path")) {
                    addresses.push_back(PcServerApi::FileAddress(ip, *where));
                }
            }
            subtitlesOf.emplace_back(video->PathOrUrl, std::move(addresses));
            continue;
        }
        const std::string path = Text(file, "localfs_path").value_or("");
        auto folder = std::make_shared<QuillcastNewDirectoryInfo>();
        folder->SetFileName(Text(file, "name").value_or(""));
        folder->quillcastType = "directory";
        folder->SortTime = TimeOf(file);
        folder->ip = ip;
        // The subfolder has no id in the reply. ListFolder later finds it from this parent id and
        // the path.
        folder->parentId = listed.id;
        folder->localfs_path = path;
        // Same four parts as for a child node, but the id is that of the listed folder, so the
        // path is what tells sibling folders apart.
        folder->PathOrUrl = fmt::format("{}&&{}&&directory&&{}", ip, listed.id.value_or(""), path);
        found.AddFolder(folder);
    }
    found.Store();
    // Runs after Store, so that a new video is in the library before its tracks. Videos that were
    // stored earlier have theirs passed again at each listing.
    for (const auto& [video, addresses] : subtitlesOf) {
        DataBaseManager::Singleton()->InsertVideoSubtitleTrack(video, addresses);
    }
    return std::move(found.list);
}

// The cache names its content in two lists: `files` with their details, and `nodes`, whose details
// are asked for. Both fill one NewRecords, so a failure among the nodes also keeps the files from
// being stored.
RecordList NewQuillcastManager::handleNodes(const std::string& reply, const QuillcastNewDirectoryInfo& allFiles) {
    const std::string ip = allFiles.ip.value_or("");
    NewRecords found;
    try {
        const Json response = Parse(reply);
        const Json& files = Member(response, "files");
        if (!files.is_array()) throw std::runtime_error("the reply lists no files");
        for (const Json& file : files) {
            if (!file.is_object()) throw std::runtime_error("a listed file is not an object");
            // A stored video is listed fresh here, without its stored settings, while the nodes
            // below merge theirs.
            AddFile(found, ip, file, false);
        }
        const std::string nodeAddress = fmt::format("http://{}:{}/node_info", ip, PcServerApi::Port);
        for (const Json& node : Member(response, "nodes")) {
            const std::string type = Text(node, "node_type").value_or("");
            if (type != "local_media_node" && type != "local_image_node") {
                // Other nodes, folders among them, are logged and skipped; they do not fail the
                // listing.
                LogHelper::Error("handleNodes exception :{}{}", type, Text(node, "name").value_or(""));
                continue;
            }
            const auto answer = InfoOf(nodeAddress, Text(node, "id").value_or(""));
            if (!answer) continue;
            const Json& base = answer->at("base_info");
            const Json& info = answer->at("node_info");
            const auto path = Text(info, "localfs_path");
            if (!path) continue;
            if (type == "local_media_node") {
                auto video = PcNode<QuillcastNewVideoInfo>(ip, base, info, *path);
                // The layout is guessed from the file's address here, not from its path on the PC.
                found.AddVideo(video, video->PathOrUrl, true);
            } else {
                // The empty name means that a new picture gets no layout guess, unlike one among
                // the files above.
                found.AddPicture(PcNode<QuillcastNewPictureInfo>(ip, base, info, *path), "", true);
            }
        }
        found.Store();
    } catch (const std::exception& error) {
        LogHelper::Error("handleNodes failed:{}", error.what());
        throw;
    }
    return std::move(found.list);
}

}  // namespace RidizuZO
