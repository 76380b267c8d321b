/*
 * Assembles a multipart body in one growing string: each part opens with the boundary line and
 * ends with a line break, and `Finish` adds the closing boundary and hands the string over.
 */
#include "platform/analytics/MultipartForm.h"

#include <utility>

#include "platform/core/Crypto.h"

namespace platform {
namespace {

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += "%22";
        } else if (c == '\r') {
            quoted += "%0D";
        } else if (c == '\n') {
            quoted += "%0A";
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

}  // namespace

// The random part keeps the boundary from turning up in a part's own bytes.
MultipartForm::MultipartForm() : _boundary("----ZorvixFormBoundary" + crypto::NewUuid()) {}

void MultipartForm::AddFile(std::string_view field, std::string_view fileName, std::string_view contentType,
                            std::string_view bytes) {
    _body += "--" + _boundary + "\r\n";
    _body += "Content-Disposition: form-data; name=" + Quoted(field) + "; filename=" + Quoted(fileName) + "\r\n";
    // The empty line ends the part's headers; what follows is content, appended unchanged.
    _body += "Content-Type: " + std::string(contentType) + "\r\n\r\n";
    _body += bytes;
    _body += "\r\n";
}

void MultipartForm::AddField(std::string_view field, std::string_view value) {
    _body += "--" + _boundary + "\r\n";
    _body += "Content-Disposition: form-data; name=" + Quoted(field) + "\r\n\r\n";
    _body += value;
    _body += "\r\n";
}

std::string MultipartForm::Finish() {
    _body += "--" + _boundary + "--\r\n";
    // Only the body is emptied; the boundary stays, so `ContentType` still matches the returned
    // body.
    return std::exchange(_body, {});
}

}  // namespace platform
