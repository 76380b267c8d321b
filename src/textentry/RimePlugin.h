#pragma once

#include <filesystem>
#include <string>

#include "foundation/Prelude.h"
#include "platform/system/Folders.h"

/// The input method for Chinese, Japanese, Korean and English: an engine in this process, which composes keys, offers
/// candidates and commits text. It answers each key with a context, and each commit with its text, through
/// `RimePlugin_OnContextUpdated` and `RimePlugin_OnCommitReceived`, which raise `ActionManager`'s events. Main thread.
namespace RidizuZO::RimePlugin {

/// The packaged, compiled schemas and dictionaries.
inline std::filesystem::path sourceZipFile() {
    return folders::Assets() / "rime.zip";
}

/// Where start-up unpacks them, and the engine reads them.
inline std::filesystem::path rimePath() {
    return folders::Private() / "rime";
}

/// What the engine writes for itself, kept apart so that the unpacked folder stays as it was packed.
inline std::filesystem::path userPath() {
    return folders::Private() / "rime-user";
}

inline bool RimeReady = false;
inline bool RimeStartUpSuccess = false;

/// The folder that it was started on; empty before that.
inline std::filesystem::path DataFolder;

/// Starts the engine on a folder of compiled schemas. False when it cannot: then every keyboard types plainly.
bool RimeStartUp(const std::filesystem::path& folder);

/// Each takes effect only once the engine has started.
void RimePluginProcessKey(int keycode);
void RimeGetCommit();
void RimePluginClearRimeComposition();
void RimePluginSelectSchema(const std::string& schema);
void RimeSetOption(const std::string& option, bool value);
void ChangeRimeSchemaByLanguage(Language language);
/// The schema in use, for the log and for tests.
std::string CurrentSchema();

/// The engine's two messages.
void RimePlugin_OnContextUpdated(const std::string& json);
void RimePlugin_OnCommitReceived(const std::string& text);

}  // namespace RidizuZO::RimePlugin
