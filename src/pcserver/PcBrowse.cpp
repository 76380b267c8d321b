/*
 * Lists one device or folder of a PC by asking its server and handing the reply to a handler of
 * NewQuillcastManager, which makes records of it. BrowseTask picks the path by the record's class
 * and type, ListFolder picks the request that suits the folder, and Ask waits for the answer.
 * Silence travels up as NoReply, while other failures are logged in BrowseTask and thrown on.
 */
#include "pcserver/PcBrowse.h"

#include "foundation/LogHelper.h"
#include "pcserver/PcServerRecords.h"
#include "pcserver/api/PcReplies.h"
#include "pcserver/api/PcServerApi.h"

namespace RidizuZO::PcBrowse {
namespace {

using namespace PcReplies;

// Blocks the calling thread until the request ends. `whenSilent` is both the log line and the text
// of the exception; when it is empty, nothing is logged and a general text is thrown.
std::string Ask(const std::string& url, const std::string& body, std::string_view whenSilent) {
    auto reply = NewQuillcastManager::FetchNodeInfoSync(url, body).get();
    if (!reply) {
        if (!whenSilent.empty()) LogHelper::Error("{}", whenSilent);
        throw NoReply(whenSilent.empty() ? "the PC does not answer" : std::string(whenSilent));
    }
    return std::move(*reply);
}

constexpr std::string_view ResponseContentIsNull = "quillcast Browse error,responseContent is null";
constexpr std::string_view DirectoryDataIsNull = "quillcast Browse error,directoryData is null";

RecordList ListFolder(QuillcastNewDirectoryInfo& folder, const std::string& nodeAddress) {
    // A folder that handleInnerFilesResponse made has no id, only its parent's id and its path.
    // The parent is asked for the id, which stays in `folder`, since the handlers below pass it on
    // to subfolders.
    if (folder.id.value_or("").empty()) {
        const std::string reply =
            Ask(nodeAddress,
                PcServerApi::NodeQuery(folder.parentId.value_or(""), "info",
                                       PcServerApi::Parameters{{"localfs_path", folder.localfs_path.value_or("")}}),
                "");
        folder.id = Text(Parse(reply).at("base_info"), "id");
    }
    const std::string id = folder.id.value_or("");
    const std::string type = folder.quillcastType.value_or("");
    if (type == "dir_node") {
        const auto folderRecord = Snapshot(folder);
        return NewQuillcastManager::handleChildNodeResponse(
            Ask(nodeAddress, PcServerApi::NodeQuery(id, "children"), ResponseContentIsNull), folderRecord);
    }
    if (type == "local_dir_node") {
        return NewQuillcastManager::handleInnerFilesResponse(
            Ask(nodeAddress, PcServerApi::NodeQuery(id, "inner_files"), ResponseContentIsNull), folder);
    }
    if (type == "directory") {
        const Json node = Parse(Ask(nodeAddress, PcServerApi::NodeQuery(id, "info"), DirectoryDataIsNull));
        const std::string nodePath = Text(node.at("node_info"), "localfs_path").value_or("");
        // With the node at D:/Films and the folder at D:/Films/Trips, "/Trips" is sent. A node
        // without a path leaves the folder's path whole.
        std::string relative = folder.localfs_path.value_or("");
        // Only the node's own path goes: the same letters further in are part of the folder's name.
        if (!nodePath.empty() && relative.starts_with(nodePath)) relative.erase(0, nodePath.size());
        return NewQuillcastManager::handleInnerFilesResponse(
            Ask(nodeAddress,
                PcServerApi::NodeQuery(id, "inner_files", PcServerApi::Parameters{{"relative_path", relative}}),
                DirectoryDataIsNull),
            folder);
    }
    if (type == "ZorVixAllFiles") {
        return NewQuillcastManager::handleNodes(
            Ask(PcServerApi::Address(folder.ip.value_or(""), "/cache?refresh=false"), "", ResponseContentIsNull),
            folder);
    }
    // A type that is unknown or absent gives an empty listing, not a failure.
    LogHelper::Info("Browse quillcastType ex:{}", type);
    return {};
}

}  // namespace

PcListing BrowseTask(const RecordPtr& info, const std::optional<std::string>& pageToken) {
    PcListing listing{.records = RecordList{}};
    try {
        if (const auto device = RecordCast<QuillcastDeviceInfo>(info)) {
            const std::string nodeAddress = PcServerApi::NodeAddress(device->ip.value_or(""));
            // The fallback id serves only a device without one; an id that is present but empty is
            // sent as it is.
            const std::string reply = Ask(
                nodeAddress, PcServerApi::NodeQuery(device->id.value_or("zorvix"), "children"), ResponseContentIsNull);
            listing.records = NewQuillcastManager::handleChildNodeResponse(reply, info);
            return listing;
        }
        const auto folder = RecordCast<QuillcastNewDirectoryInfo>(info);
        if (!folder) throw std::invalid_argument("a PC browse lists a device or a folder of one");
        if (folder->quillcastType == "youtube_data_node") return BrowseYoutube(*folder, pageToken);
        listing.records = ListFolder(*folder, PcServerApi::NodeAddress(folder->ip.value_or("")));
    } catch (const NoReply&) {
        // This handler must stand before the general one: NoReply is a std::exception too and
        // would be logged there, although Ask has already dealt with the logging.
        throw;
    } catch (const std::exception& error) {
        // A reply that cannot be read is a failed listing, not an empty folder.
        LogHelper::Error("Quillcast Browse error:{}", error.what());
        throw;
    }
    return listing;
}

}  // namespace RidizuZO::PcBrowse
