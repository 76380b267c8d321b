#pragma once

#include <string>
#include <string_view>

namespace platform {

/// A body of the type "multipart/form-data", built one part at a time.
///
///     MultipartForm form;
///     form.AddFile("file", "logs.zip", "text/plain", bytes);
///     request.headers.emplace_back("Content-Type", form.ContentType());
///     request.body = form.Finish();
class MultipartForm {
public:
    MultipartForm();

    /// Quotes and line breaks in the names are escaped, so that a name cannot start a part of its own.
    void AddFile(std::string_view field, std::string_view fileName, std::string_view contentType,
                 std::string_view bytes);
    void AddField(std::string_view field, std::string_view value);

    std::string ContentType() const { return "multipart/form-data; boundary=" + _boundary; }

    /// The body, closed. The form is empty afterwards.
    std::string Finish();

private:
    std::string _boundary;
    std::string _body;
};

}  // namespace platform
