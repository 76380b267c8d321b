/*
 * Builds the HTTP requests for a support ticket and checks their answers. `Request` gives each one
 * its address and shared headers, and the `Read` functions all go through `ReadAnswer`, which
 * accepts only a successful answer that holds a JSON object. A ticket with an attachment needs an
 * order: upload, read the token, put it in `Ticket::uploads`, then create the ticket. Results are
 * not kept here, so the caller carries them from step to step.
 */
#include "platform/analytics/HelpDesk.h"

#include <cctype>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/analytics/MultipartForm.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Percent-encodes the other bytes, so that a value cannot end its query parameter: "a&b c" becomes
// "a%26b%20c". The bytes are taken as unsigned because `isalnum` is undefined for negative values.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += fmt::format("%{:02X}", c);
        }
    }
    return escaped;
}

/// The answer's JSON object, or null with the reason.
std::optional<Json> ReadAnswer(const HttpResponse& response, std::string& error) {
    if (response.outcome != HttpResponse::Outcome::Answered) {
        error = response.error.empty() ? "no answer" : response.error;
        return std::nullopt;
    }
    if (!response.IsSuccess()) {
        error = fmt::format("status {}", response.status);
        return std::nullopt;
    }
    // Malformed text gives a discarded value instead of an exception, and the test below rejects
    // it along with arrays and plain values.
    Json answer = Json::parse(response.body, nullptr, false);
    if (!answer.is_object()) {
        error = "the answer is no JSON object";
        return std::nullopt;
    }
    return answer;
}

}  // namespace

HelpDesk::HelpDesk(Options options) : _options(std::move(options)) {}

// The address may end in a slash or not; the URL is the same. An empty address leaves the URL
// empty, so the path is never sent as a URL by itself.
HttpRequest HelpDesk::Request(const std::string& path, std::string method) const {
    std::string base = _options.address;
    if (!base.empty() && base.back() != '/') base += '/';
    HttpRequest request{.url = base.empty() ? std::string() : base + path, .method = std::move(method)};
    // This assigns the whole list, so callers append their Content-Type to the returned request.
    request.headers = {
        {"X-App-Id", _options.appId}, {"X-Client-Id", _options.clientId}, {"User-Agent", _options.userAgent}};
    return request;
}

PendingRequest HelpDesk::FetchSettings() {
    return _client.Start(
        Request(fmt::format("settings?app={}&locale={}", Escaped(_options.appId), Escaped(_options.locale)), "GET"));
}

PendingRequest HelpDesk::UploadAttachment(const std::string& fileName, std::string bytes) {
    HttpRequest request = Request("uploads", "POST");
    MultipartForm form;
    form.AddFile("attachment", fileName, "application/zip", bytes);
    // The header names the boundary written between the parts, so it must come from the same form
    // as the body.
    request.headers.emplace_back("Content-Type", form.ContentType());
    request.body = form.Finish();
    return _client.Start(std::move(request));
}

PendingRequest HelpDesk::CreateTicket(const Ticket& ticket) {
    // The doubled braces matter: a list of pairs that begin with a string becomes an object,
    // whereas {"body", text} alone would become an array of two strings.
    Json body = {{"requester", {{"name", ticket.requesterName}, {"email", ticket.requesterEmail}}},
                 {"subject", ticket.subject},
                 {"comment", {{"body", ticket.body}}}};
    // An empty list is left out of the request altogether.
    if (!ticket.uploads.empty()) body["comment"]["uploads"] = ticket.uploads;
    if (!ticket.tags.empty()) body["tags"] = ticket.tags;
    HttpRequest request = Request("tickets", "POST");
    request.headers.emplace_back("Content-Type", "application/json");
    request.body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
    return _client.Start(std::move(request));
}

std::optional<HelpDesk::Settings> HelpDesk::ReadSettings(const HttpResponse& response, std::string& error) {
    const auto answer = ReadAnswer(response, error);
    if (!answer) return std::nullopt;
    Settings settings;
    // A missing, negative or fractional size leaves the default 0, so 0 can mean that no usable
    // size was given.
    if (const auto size = answer->find("max_attachment_size"); size != answer->end() && size->is_number_unsigned()) {
        settings.maxAttachmentSize = size->get<std::uint64_t>();
    }
    if (const auto tags = answer->find("contact_form_tags"); tags != answer->end() && tags->is_array()) {
        for (const Json& tag : *tags) {
            // Entries of other types are skipped: ["a", 3, "b"] gives "a" and "b".
            if (tag.is_string()) settings.contactFormTags.push_back(tag.get<std::string>());
        }
    }
    return settings;
}

std::optional<std::string> HelpDesk::ReadUploadToken(const HttpResponse& response, std::string& error) {
    const auto answer = ReadAnswer(response, error);
    if (!answer) return std::nullopt;
    const auto token = answer->find("token");
    // An empty token counts as missing, so a returned token always has text.
    if (token == answer->end() || !token->is_string() || token->get<std::string>().empty()) {
        error = "the answer holds no token";
        return std::nullopt;
    }
    return token->get<std::string>();
}

// Nothing inside the answer is examined; a successful status with any JSON object counts as
// created.
bool HelpDesk::ReadTicketCreated(const HttpResponse& response, std::string& error) {
    return ReadAnswer(response, error).has_value();
}

}  // namespace platform
