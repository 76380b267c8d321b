#include "peers/sink/Sink.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace test {

Sink::Sink(std::size_t maxAttachment) {
    _process = std::make_unique<Process>(
        fmt::format("python3 {}/sink.py {} --max-attachment {}", SINK_FOLDER, _folder.Path().string(), maxAttachment));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (_port == 0) {
        const std::string output = _process->Output();
        if (output.find('\n') != std::string::npos) {
            _port = std::stoi(output);
        } else if (!_process->IsRunning() || std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the sink did not start: " + _process->Errors());
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
}

Sink::~Sink() {
    if (_refusalsExpected) return;
    for (const Json& refused : Refusals()) ADD_FAILURE() << "the sink refused " << refused.dump();
}

std::vector<Sink::Json> Sink::Refusals() const {
    std::vector<Json> refused;
    for (Json& request : Requests()) {
        if (request.contains("refused")) refused.push_back(std::move(request));
    }
    return refused;
}

std::string Sink::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", _port, path);
}

void Sink::SetMode(const std::string& prefix, const std::string& mode) {
    _modes = prefix + " " + mode + "\n" + _modes;
    WriteFile(_folder / "modes.tmp", _modes);
    std::filesystem::rename(_folder / "modes.tmp", _folder / "modes");
}

std::vector<Sink::Json> Sink::Requests(std::string_view prefix) const {
    std::vector<Json> requests;
    std::ifstream records(_folder / "records.jsonl");
    if (!records) return requests;
    for (std::string line; std::getline(records, line);) {
        Json record = Json::parse(line, nullptr, false);
        if (record.is_object() && record["path"].get<std::string>().starts_with(prefix)) {
            requests.push_back(std::move(record));
        }
    }
    return requests;
}

int Sink::Connections() const {
    if (!std::filesystem::exists(_folder / "connections")) return 0;
    return std::stoi(ReadFile(_folder / "connections"));
}

bool Sink::WaitFor(std::string_view prefix, std::size_t count, std::chrono::seconds patience) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (Requests(prefix).size() < count) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace test
