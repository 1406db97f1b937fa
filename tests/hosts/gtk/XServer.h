#pragma once

// A private X server for the tests of the GTK host, and the outside programs that talk to it.

#include <string>
#include <sys/types.h>
#include <vector>

namespace fw::gtk::test {

/// A child process with its output collected. Stops the process when it goes out of scope.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    /// Starts `args[0]` (looked up in PATH) with `input` on its standard input. False when it can't start.
    bool Start(const std::vector<std::string>& args, const std::string& input = {});
    /// Reads what is ready of the output without blocking; true once the process has ended.
    bool Poll();
    /// Kills the process if it runs, and reaps it.
    void Stop();

    pid_t Pid() const { return FPid; }
    int ExitCode() const { return FExitCode; }
    const std::string& Output() const { return FOutput; }

private:
    pid_t FPid = -1;
    int FOutputFd = -1;
    int FExitCode = -1;
    std::string FOutput;
};

/// Xvfb on a free display, made the DISPLAY of the process for as long as it runs.
class XServer {
public:
    XServer() = default;
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() { Stop(); }

    /// True when Xvfb is installed.
    static bool Installed();
    /// Starts the server and sets DISPLAY; false (with the reason in Error()) when it fails.
    bool Start(int width = 1024, int height = 768);
    void Stop();

    const std::string& Display() const { return FDisplay; }
    const std::string& Error() const { return FError; }

private:
    pid_t FPid = -1;
    std::string FDisplay;
    std::string FError;
};

/// True when the program is found in PATH.
bool ProgramInstalled(const std::string& name);

} // namespace fw::gtk::test
