/*
 * Starts outside programs with their standard streams on pipes, collects their output without
 * blocking, and runs a private Xvfb whose display becomes that of this process. SpawnWithPipes
 * does the starting for both classes. ChildProcess is then driven by repeated calls of Poll until
 * the child has ended, while XServer waits in Start until the server has named its display. In
 * both, a process id of -1 means that no child is held, which lets Stop be called at any time.
 */
#include "XServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fw::gtk::test {

namespace {

// Feeds `input` to the child's standard input from a pipe that is closed once written; the pipe holds
// far more than the tests hand over, so the write never blocks.
bool SpawnWithPipes(
    const std::vector<std::string>& args, const std::string& input, int extraFd, pid_t& pid, int& outputFd)
{
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0)
        return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both pipes are close-on-exec, but the copies made by dup2 are not, so the child keeps just
    // the ends placed on its standard descriptors.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (extraFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // The current environment is passed on, so programs started after XServer::Start find the
    // DISPLAY it has set.
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    // The parent must drop its copy of the write end, or reading the output would never come to an
    // end of file.
    close(out[1]);
    if (rc == 0 && !input.empty())
        (void)!write(in[1], input.data(), input.size());
    // Closing the write end is what tells the child that its input is complete.
    close(in[1]);
    if (rc != 0) {
        close(out[0]);
        return false;
    }
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    outputFd = out[0];
    return true;
}

} // namespace

bool ChildProcess::Start(const std::vector<std::string>& args, const std::string& input)
{
    Stop();
    FOutput.clear();
    FExitCode = -1;
    return SpawnWithPipes(args, input, -1, FPid, FOutputFd);
}

bool ChildProcess::Poll()
{
    // Output is drained before the exit is checked, since a child blocked on a full pipe would
    // never end. A negative result means that nothing is ready now; zero means that the child's
    // side is closed.
    if (FOutputFd >= 0) {
        char buffer[4096];
        for (;;) {
            ssize_t n = read(FOutputFd, buffer, sizeof buffer);
            if (n > 0) {
                FOutput.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0) {
                close(FOutputFd);
                FOutputFd = -1;
            }
            break;
        }
    }
    if (FPid < 0)
        return true;
    int status = 0;
    if (waitpid(FPid, &status, WNOHANG) == FPid) {
        FPid = -1;
        // A normal exit keeps its code, and a death by signal follows the shell's custom: signal 9
        // gives 137.
        FExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        // What the process wrote just before it ended.
        if (FOutputFd >= 0) {
            // Clearing the flags makes the reads block again, so the loop runs to the end of file
            // and not just to a momentary gap.
            fcntl(FOutputFd, F_SETFL, 0);
            char buffer[4096];
            ssize_t n;
            while ((n = read(FOutputFd, buffer, sizeof buffer)) > 0)
                FOutput.append(buffer, static_cast<std::size_t>(n));
            close(FOutputFd);
            FOutputFd = -1;
        }
        return true;
    }
    return false;
}

void ChildProcess::Stop()
{
    if (FPid > 0) {
        kill(FPid, SIGTERM);
        int status = 0;
        // Waiting after the signal reaps the child, so no zombie is left. The output collected so
        // far is kept.
        waitpid(FPid, &status, 0);
        FPid = -1;
    }
    if (FOutputFd >= 0) {
        close(FOutputFd);
        FOutputFd = -1;
    }
}

bool ProgramInstalled(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // With "/usr/bin:/bin" the entries start at 0 and 9; after the second, start is 14, past the
    // size of 13, and the loop ends.
    while (start <= paths.size()) {
        std::size_t end = paths.find(':', start);
        if (end == std::string::npos)
            end = paths.size();
        std::string candidate = paths.substr(start, end - start) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

bool XServer::Installed()
{
    return ProgramInstalled("Xvfb");
}

bool XServer::Start(int width, int height)
{
    Stop();
    // Xvfb picks a free display itself and writes its number to descriptor 3.
    int ready[2];
    if (pipe(ready) != 0) {
        FError = "no pipe";
        return false;
    }
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    int outputFd = -1;
    // With -noreset the server doesn't reset itself when its last client leaves, which matters as
    // short-lived tools connect and go.
    bool started = SpawnWithPipes({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"},
        {}, ready[1], FPid, outputFd);
    // With this copy closed, the read below meets an end of file if Xvfb dies early, and the wait
    // is cut short.
    close(ready[1]);
    if (outputFd >= 0)
        close(outputFd);
    if (!started) {
        close(ready[0]);
        FError = "Xvfb did not start";
        return false;
    }
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (poll(&wait, 1, 200) <= 0)
            continue;
        char c;
        // The number is read byte by byte up to the line break: "12" and a break give the display
        // ":12".
        ssize_t n = read(ready[0], &c, 1);
        if (n <= 0 || c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        FError = "Xvfb gave no display number";
        Stop();
        return false;
    }
    FDisplay = ":" + number;
    setenv("DISPLAY", FDisplay.c_str(), 1);
    // Keeps programs that prefer Wayland from going to the desktop's own session.
    unsetenv("WAYLAND_DISPLAY");
    return true;
}

void XServer::Stop()
{
    if (FPid > 0) {
        kill(FPid, SIGTERM);
        int status = 0;
        waitpid(FPid, &status, 0);
        FPid = -1;
        unsetenv("DISPLAY");
    }
}

} // namespace fw::gtk::test
