// The help-desk side of the feedback form: its initialisation, the message, the log attachment and the ticket.

#include "foundation/LogHelper.h"
#include "foundation/UIThread.h"
#include "foundation/helpers/Device.h"
#include "foundation/helpers/Paths.h"
#include "foundation/settings/PlayerPrefsSetting.h"
#include "platform/core/FileIo.h"
#include "platform/core/ThreadPool.h"
#include "platform/system/Folders.h"
#include "platform/ui/text/Localization.h"
#include "shell/widgets/PopupAnimation.h"
#include "telemetry/UserFeedbackUIManager.h"
#include "telemetry/logs/LogArchive.h"

namespace RidizuZO {
namespace {

namespace fs = std::filesystem;
using platform::HelpDesk;

fs::path AttachmentFile() {
    return folders::Data() / "Log.zip";
}

/// "--" stays as it is; any other term is translated, without the size tags that some translations carry.
std::string GetTermTranslation(const Term& term) {
    if (term.Key() == "--") return "--";
    std::string text = Caption(term).Resolve();
    // Both tags are matched as exact text, so a tag with another size stays. A 6-letter word
    // wrapped in the pair loses 9 characters in front and then 7 behind, which leaves the word
    // alone.
    for (const std::string_view tag : {"<size=18>", "</size>"}) {
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag)) text.erase(at, tag.size());
    }
    return text;
}

}  // namespace

// With no detail chosen, the result reads like "The issue is about: X - -- - P(Version: 1.2-34)
// text". A language name other than the two compared here gets the English prefix. The user's text
// is an argument and not part of the format string, so braces in it come out as typed.
std::string UserFeedbackUIManager::ComposeMessage() const {
    const std::string language = localization::CurrentLanguageName();
    const char* prefix = language == "Chinese"                 ? "反馈的问题是: "
                         : language == "Chinese (Traditional)" ? "反饋的問題是: "
                                                               : "The issue is about: ";
    return fmt::format("{}{} - {} - {}(Version: {}-{}) {}", prefix, GetTermTranslation(Menu1Term(_menu1Type)),
                       GetTermTranslation(_menu2String), HelperScript::GetPlatform(), HelperScript::GetVersion(),
                       HelperScript::GetVersionCode(), _contentStr);
}

// Only a run in progress blocks a new one: after a failure a further call tries again, and after a
// success it replaces the client and fetches the settings anew.
void UserFeedbackUIManager::InitHelpDesk() {
    LogHelper::Info("Help desk initialisation status: {}", static_cast<int>(_status));
    if (_status == InitialisationStatus::InProgress) return;
    // Set before the routine is queued, so a second call in the meantime returns above instead of
    // replacing the client that `CoreInit` uses.
    _status = InitialisationStatus::InProgress;
    _helpDesk = std::make_unique<HelpDesk>(HelpDesk::Options{
        .address = PlayerPrefsSetting::GetHelpDeskAddress(),
        .appId = PlayerPrefsSetting::GetHelpDeskAppId(),
        .clientId = PlayerPrefsSetting::GetHelpDeskClientId(),
        .userAgent = fmt::format("Zorvix/{} ({})", HelperScript::GetVersion(), HelperScript::GetDeviceInfo()),
    });
    UIThread::Singleton()->Enqueue(CoreInit());
}

Routine UserFeedbackUIManager::CoreInit() {
    // The form may be destroyed while the routine waits. `self` is then empty, and the check after
    // the wait keeps the code off members that are gone.
    Ref<UserFeedbackUIManager> self(*this);
    PendingRequest request = _helpDesk->FetchSettings();
    co_await Until([&] { return request.IsDone(); });
    if (!self) co_return;
    std::string reason;
    _settings = HelpDesk::ReadSettings(request.Response(), reason);
    // `Initialised` goes together with settings being present, which lets `SendRequest` read
    // `_settings` without a test of its own.
    _status = _settings ? InitialisationStatus::Initialised : InitialisationStatus::Failed;
    if (_settings) {
        LogHelper::Info("The help desk is ready");
    } else {
        LogHelper::Info("The help desk failed to initialise: {}", reason);
    }
}

void UserFeedbackUIManager::SendRequest(const std::string& email, const std::string& userName,
                                        const std::string& message) {
    LogHelper::Info("Sending feedback, help desk status {}", static_cast<int>(_status));
    if (_status != InitialisationStatus::Initialised) {
        LogHelper::Info("The help desk is not ready, so the feedback is not sent");
        return ShowFeedBackFaildTip();
    }
    HelpDesk::Ticket ticket{.requesterName = userName, .requesterEmail = email, .subject = message, .body = message};
    ticket.tags = _settings->contactFormTags;
    // The routine takes the ticket from this member, so it must be in place before the `Enqueue`
    // below.
    _pendingTicket = std::move(ticket);
    const bool withAttachment = PlayerPrefsSetting::GetIsAddAttachment();
    LogHelper::Info("Feedback with the logs attached: {}", withAttachment);
    _isSending = true;
    UIThread::Singleton()->Enqueue(UploadMultipleAttachmentsForNewReq(withAttachment));
}

// Packing, upload and creation run in this order, each waiting for the one before. A failure shows
// the tip and returns, so no ticket is created without logs that were to be attached. Without an
// attachment the routine goes straight to the creation.
Routine UserFeedbackUIManager::UploadMultipleAttachmentsForNewReq(bool withAttachment) {
    Ref<UserFeedbackUIManager> self(*this);
    if (withAttachment) {
        // Packing a large log folder takes long, so it is done beside the frames.
        auto packing = ThreadPool::Shared().Run([] {
            // The lambda captures nothing from the form, so the packing can run to its end even if
            // the form is destroyed meanwhile.
            std::string reason;
            const bool packed =
                logarchive::Pack(HelperScript::GetLogFolderPath(), AttachmentFile(), logarchive::Layout::Flat, reason);
            if (!packed) LogHelper::Warning("The logs could not be packed for the feedback: {}", reason);
            return packed ? files::Read(AttachmentFile()) : std::nullopt;
        });
        co_await Until([&] { return IsReady(packing); });
        auto bytes = packing.get();
        if (!self) co_return;
        // A failed packing ends here: nothing half made goes out.
        if (!bytes) co_return ShowFeedBackFaildTip();
        // The settings are tested again because a new `InitHelpDesk` run may have cleared them
        // during the wait. The limit itself is refused: with a maximum of 1000, 999 bytes pass and
        // 1000 do not.
        if (!_settings || bytes->size() >= _settings->maxAttachmentSize) {
            LogHelper::Error("The logs of {} bytes are too large for the help desk", bytes->size());
            co_return ShowFeedBackFaildTip();
        }
        PendingRequest upload = _helpDesk->UploadAttachment("Log.zip", std::move(*bytes));
        co_await Until([&] { return upload.IsDone(); });
        if (!self) co_return;
        std::string reason;
        const auto token = HelpDesk::ReadUploadToken(upload.Response(), reason);
        LogHelper::Info("The logs were uploaded: {}", token.has_value());
        if (!token) {
            LogHelper::Warning("The logs could not be attached: {}", reason);
            co_return ShowFeedBackFaildTip();
        }
        _pendingTicket->uploads.push_back(*token);
    }
    // Moves the ticket out and leaves the member empty before the wait, so a sent ticket does not
    // linger there.
    PendingRequest creation = _helpDesk->CreateTicket(*std::exchange(_pendingTicket, std::nullopt));
    co_await Until([&] { return creation.IsDone(); });
    if (!self) co_return;
    std::string reason;
    const bool created = HelpDesk::ReadTicketCreated(creation.Response(), reason);
    LogHelper::Info("The feedback ticket was created: {}", created);
    if (!created) {
        LogHelper::Warning("The feedback ticket could not be created: {}", reason);
        co_return ShowFeedBackFaildTip();
    }
    _isSending = false;
    _slots.panel->SetActive(false);
    _slots.submitPanel->Require<PopupAnimation>().PopAnimation();
}

}  // namespace RidizuZO
