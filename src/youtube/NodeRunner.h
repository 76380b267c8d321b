#pragma once

#include <filesystem>
#include <map>
#include <string>

/// Runs a JavaScript program with Node.js in a child process that dies with ours: the stand-in for a runner library
/// that would run it inside this process. Any thread.
namespace RidizuZO::NodeRunner {

/// Writes the program to `file` (readable by this user alone), runs it with these variables added to our
/// environment, and returns only when it ends: true when it exited with 0. "NodejsStart returned: {0}" is logged.
/// What the program prints goes to `logFile`.
bool JsStart(const std::string& program, const std::filesystem::path& file,
             const std::map<std::string, std::string>& environment, const std::filesystem::path& logFile);

}  // namespace RidizuZO::NodeRunner
