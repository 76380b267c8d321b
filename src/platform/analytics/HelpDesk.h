#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"

namespace platform {

/// The help desk's side of a support ticket: its settings, the upload of an attachment and the ticket itself.
///
/// Each call starts one request and returns at once; the caller polls it (`PendingRequest::IsDone`) and reads its
/// answer with the matching `Read` function. On the wire, below the address:
///
///     GET  settings    ?app=APP&locale=LOCALE  -> {"contact_form_tags": [...], "max_attachment_size": BYTES}
///     POST uploads     multipart, one part "attachment"  -> {"token": TEXT}
///     POST tickets     {"requester": {"name", "email"}, "subject", "comment": {"body", "uploads": [...]}, "tags"}
///
/// Every request carries the headers "X-App-Id", "X-Client-Id" and "User-Agent". Any thread.
class HelpDesk {
public:
    struct Options {
        std::string address;  ///< Such as "https://desk.example/api/"; empty: every call fails at once.
        std::string appId;
        std::string clientId;
        std::string locale = "en-US";
        std::string userAgent;
    };

    struct Settings {
        std::vector<std::string> contactFormTags;
        std::uint64_t maxAttachmentSize = 0;
    };

    struct Ticket {
        std::string requesterName;
        std::string requesterEmail;
        std::string subject;
        std::string body;
        std::vector<std::string> uploads;  ///< The tokens of the attachments.
        std::vector<std::string> tags;
    };

    explicit HelpDesk(Options options);

    const std::string& UserAgent() const { return _options.userAgent; }
    const std::string& ClientId() const { return _options.clientId; }

    [[nodiscard]] PendingRequest FetchSettings();
    [[nodiscard]] PendingRequest UploadAttachment(const std::string& fileName, std::string bytes);
    [[nodiscard]] PendingRequest CreateTicket(const Ticket& ticket);

    /// Absent, with the reason in `error`, when the request failed or its answer is not what the help desk sends.
    static std::optional<Settings> ReadSettings(const HttpResponse& response, std::string& error);
    static std::optional<std::string> ReadUploadToken(const HttpResponse& response, std::string& error);
    static bool ReadTicketCreated(const HttpResponse& response, std::string& error);

private:
    HttpRequest Request(const std::string& path, std::string method) const;

    const Options _options;
    HttpClient _client{std::chrono::seconds(20)};
};

}  // namespace platform
