/*
 * Puts a question before two actions that remove data, clearing the cache and resetting the app. A
 * click on the button opens the panel, and No, Yes and Back all close it through
 * `OnClearPanelNoClick`; Yes then calls the subclass's `OnClearPanelYesClick`. `_isAsking` tells
 * whether the question is still open, since the panel itself stays visible while it fades.
 */
#include "shell/settings/ClearingButtons.h"

#include "foundation/ActionManager.h"
#include "foundation/LogHelper.h"
#include "foundation/helpers/Formatting.h"
#include "foundation/helpers/Paths.h"
#include "foundation/helpers/SceneObjects.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "library/DataBaseManager.h"
#include "platform/scene/Scene.h"
#include "platform/system/Preferences.h"
#include "platform/ui/graphics/Text.h"
#include "telemetry/ZorvixEventTrackManager.h"

namespace RidizuZO {
namespace {

namespace fs = std::filesystem;

constexpr float FadeSeconds = 0.3f;

/// The files below the log folder. No link is followed, not even when the folder itself is one.
std::vector<fs::path> LogFiles() {
    const fs::path folder = HelperScript::GetLogFolderPath();
    std::vector<fs::path> files;
    std::error_code error;
    // The iterator does not enter linked folders below this one, but it would follow the starting
    // folder itself.
    if (fs::is_symlink(folder, error)) return files;
    // A missing folder sets `error` and gives the end iterator, so the list stays empty. A failed
    // `increment` ends the walk too, with the files found so far.
    for (fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error), end;
         entry != end; entry.increment(error)) {
        if (fs::is_regular_file(entry->symlink_status(error))) files.push_back(*entry);
    }
    return files;
}

std::int64_t GetFileLength(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    // On failure `file_size` gives the largest unsigned value, which would turn into -1 here and
    // spoil the sum.
    return error ? 0 : static_cast<std::int64_t>(size);
}

void DeleteOldLogs() {
    const fs::path today = fs::path(LogHelper::LogPath()).stem();
    for (const fs::path& file : LogFiles()) {
        std::error_code error;
        if (file.stem() != today) fs::remove(file, error);
        if (error)
            LogHelper::Warning("Delete LogFile Failed, FileName : {}, Exception: {} ", file.filename().string(),
                               error.message());
    }
}

void ClearKeyStore() {
    try {
        // A missing file does not make `remove` throw. Other file errors are caught so that the
        // reset still gets to its quit request.
        fs::remove(HelperScript::GetKeyFilePath());
    } catch (const fs::filesystem_error& error) {
        LogHelper::Debug("ClearKeyStore: {}", error.what());
    }
}

}  // namespace

void ConfirmedButton::Awake() {
    SpriteButtonBehaviour::Awake();
    _clearPanel.noButton->OnButtonClicked.Subscribe(this, &ConfirmedButton::OnClearPanelNoClick);
    _clearPanel.yesButton->OnButtonClicked.Subscribe(this, [this] {
        // A second press of Yes during the fade finds `_isAsking` already false, so the action
        // runs once for each question.
        if (OnClearPanelNoClick()) OnClearPanelYesClick();
    });
}

void ConfirmedButton::OnDisable() {
    // Drops the question at once, without a fade, so that it is not still open when the button
    // comes back.
    _isAsking = false;
    _clearPanel.object->SetActive(false);
}

void ConfirmedButton::OnButtonClicked() {
    _isAsking = true;
    HelperScript::SetActiveWithAnimation(*_clearPanel.object, FadeSeconds);
    ActionManager::OnBackButtonDown.Subscribe(this, &ConfirmedButton::OnClearPanelNoClick);
}

bool ConfirmedButton::OnClearPanelNoClick() {
    if (!std::exchange(_isAsking, false)) return false;
    HelperScript::SetDisActiveWithAnimation(*_clearPanel.object, FadeSeconds);
    return true;
}

CacheSettingScript::CacheSettingScript(ClearPanel panel, Text& cacheSizeText)
    : ConfirmedButton(std::move(panel)), _cacheSizeText(cacheSizeText) {}

std::int64_t CacheSettingScript::CacheLength() {
    const fs::path library = DataBaseManager::FilePath();
    // The file with "-wal" holds the library's write-ahead log and may be absent, which counts as
    // 0.
    std::int64_t length = GetFileLength(library) + GetFileLength(library.string() + "-wal");
    for (const fs::path& file : LogFiles()) length += GetFileLength(file);
    return length;
}

void CacheSettingScript::ShowSize() {
    _cacheSizeText->SetText(HelperScript::GetFormatSize(CacheLength(), true));
}

void CacheSettingScript::OnClearPanelYesClick() {
    using enum DataBaseTableType;
    DataBaseManager& library = *DataBaseManager::Singleton();
    for (const auto table : {CustomThumbnailTable, ThumbnailTable, PictureThumbnailTable}) library.ClearTable(table);
    // SQLite keeps the space of deleted rows inside the file, so clearing the tables alone would
    // not shrink it.
    library.VACUUM();
    DeleteOldLogs();
    ShowSize();
}

void FactoryResetScript::OnClearPanelYesClick() {
    ZorvixEventTrackManager::UploadEventWithoutValue("factory_reset");
    preferences::DeleteAll();
    // The three marks must be set after `DeleteAll`, which would erase them as well.
    PlayerPrefsSetting::SetNeedDeleteDBWhenStart(true);
    PlayerPrefsSetting::SetClearInternalStorage(true);
    PlayerPrefsSetting::SetClearYouTubUserMessage(true);
    ClearKeyStore();
    Scene::RequestQuit();
}

}  // namespace RidizuZO
