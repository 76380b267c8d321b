#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Files.h"
#include "support/Process.h"

namespace test {

/// The HTTP sink of sink.py, in a process of its own: it records what the app sends and answers as it is told.
///
///     Sink sink;
///     sink.SetMode("/upload", "500");
///     ...the app sends to sink.Url("/upload")...
///     EXPECT_EQ(sink.Requests("/upload").size(), 1);
class Sink {
public:
    using Json = nlohmann::ordered_json;

    /// `maxAttachment` is the help desk's largest attachment, in bytes.
    explicit Sink(std::size_t maxAttachment = 50 << 20);
    /// A request that no service would take fails the test, unless the test sends such itself.
    ~Sink();
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    std::string Url(std::string_view path) const;

    /// From now on a path that starts with the prefix is answered by the mode: "ok", "500", "hang", "close" or
    /// "garbage". The first prefix set wins.
    void SetMode(const std::string& prefix, const std::string& mode);

    /// Every request so far whose path starts with the prefix, in order of arrival.
    std::vector<Json> Requests(std::string_view prefix = "") const;
    /// A recorded file: a body or a part.
    std::string Content(const std::string& file) const { return ReadFile(_folder / file); }
    /// The requests that it refused, each with its reason as "refused".
    std::vector<Json> Refusals() const;
    void ExpectRefusals() { _refusalsExpected = true; }
    /// The connections that the sink has accepted.
    int Connections() const;

    /// Waits, in real time, until there are at least so many such requests; false when they do not come.
    bool WaitFor(std::string_view prefix, std::size_t count,
                 std::chrono::seconds patience = std::chrono::seconds(30)) const;

private:
    TempFolder _folder;
    std::string _modes;
    std::unique_ptr<Process> _process;
    int _port = 0;
    bool _refusalsExpected = false;
};

}  // namespace test
