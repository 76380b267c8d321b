#include "youtube/NodeRunner.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/LogHelper.h"
#include "platform/core/FileIo.h"

extern char** environ;

namespace RidizuZO::NodeRunner {
namespace {

/// The program file, made before it holds anything so that nobody else can read it.
bool WritePrivately(const std::filesystem::path& file, const std::string& program) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    std::size_t written = 0;
    while (written < program.size()) {
        const ssize_t step = ::write(fd, program.data() + written, program.size() - written);
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) break;
        written += static_cast<std::size_t>(step);
    }
    return ::close(fd) == 0 && written == program.size();
}

struct Closer {
    int fd = -1;
    ~Closer() {
        if (fd >= 0) ::close(fd);
    }
};

/// The reading end of a pipe that holds the whole secret, above the descriptors that the child is given, so that
/// moving those into place cannot overwrite it; -1 when it cannot be made.
int SecretPipe(const std::string& secret) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return -1;
    const Closer reading{ends[0]}, writing{ends[1]};
    // A secret is far smaller than a pipe's buffer, so the write never waits for a reader.
    if (secret.size() >= PIPE_BUF || ::write(ends[1], secret.data(), secret.size()) != std::ssize(secret)) return -1;
    return ::fcntl(ends[0], F_DUPFD_CLOEXEC, GivenSecret + 1);
}

}  // namespace

bool JsStart(const std::string& program, const std::filesystem::path& file,
             const std::map<std::string, std::string>& environment, const std::filesystem::path& logFile, int socket,
             const std::string& secret) {
    const Closer given{socket};
    const Closer secretPipe{secret.empty() ? -1 : SecretPipe(secret)};
    if (!secret.empty() && secretPipe.fd < 0) {
        LogHelper::Error("The YouTube server's secret cannot be handed over: {}", std::strerror(errno));
        LogHelper::Warning("NodejsStart returned: {}", "False");
        return false;
    }
    if (!WritePrivately(file, program)) {
        LogHelper::Error("The YouTube server program cannot be written to {}: {}", file.string(), std::strerror(errno));
        LogHelper::Warning("NodejsStart returned: {}", "False");
        return false;
    }

    // Everything the child needs is made before the fork, which leaves it only system calls to make.
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        const auto name = variable.substr(0, variable.find('='));
        if (!environment.contains(std::string(name))) variables.emplace_back(variable);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string script = file.string();
    char node[] = "node";
    char* argv[] = {node, script.data(), nullptr};
    const pid_t parent = ::getpid();
    const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);

    const pid_t child = ::fork();
    if (child == 0) {
        // The server ends with the thread that waits for it, and so with our process.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, STDIN_FILENO);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        // Only the standard streams, the given socket and the secret: sockets and files that libraries open
        // without close-on-exec stay here.
        if (socket >= 0) {
            if (socket != GivenSocket && ::dup2(socket, GivenSocket) < 0) ::_exit(127);
            if (socket == GivenSocket) ::fcntl(GivenSocket, F_SETFD, 0);
        } else {
            ::close(GivenSocket);
        }
        if (secretPipe.fd >= 0) {
            if (::dup2(secretPipe.fd, GivenSecret) < 0) ::_exit(127);
        } else {
            ::close(GivenSecret);
        }
        ::close_range(GivenSecret + 1, ~0U, 0);
        ::execvpe(node, argv, envp.data());
        ::_exit(127);
    }
    if (log >= 0) ::close(log);
    if (child < 0) {
        LogHelper::Error("Node.js cannot be started: {}", std::strerror(errno));
        LogHelper::Warning("NodejsStart returned: {}", "False");
        return false;
    }

    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool isSuccess = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    LogHelper::Warning("NodejsStart returned: {}", isSuccess ? "True" : "False");
    return isSuccess;
}

}  // namespace RidizuZO::NodeRunner
