#include "launcher/GameFolder.h"

#include "launcher/ChildProcess.h"
#include "launcher/WholeWrites.h"
#include "platform/win32/files/FileSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

// The self-extracting module: written beside the game folder, run, and
// removed, and what a killed launcher leaves of it.
namespace launcher {

namespace {

constexpr char MODULE_TEMPLATE[] = "module-XXXXXX";
constexpr mode_t PRIVATE_PROGRAM = 0700;

// Removes the file when it goes out of scope.
class RemovedAtEnd {
public:
    explicit RemovedAtEnd(std::string path) : _path(std::move(path)) {}
    ~RemovedAtEnd() { unlink(_path.c_str()); }
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
    std::string _path;
};

std::string HowItEnded(const ChildRun& run)
{
    if (run.exitedNormally)
        return "it ended with exit code " + std::to_string(run.exitCode) + " and said nothing";
    return "it was ended by signal " + std::to_string(run.signal) + " (" + strsignal(run.signal) + ")";
}

// The file's bytes are the start of the package's, or all of them.
bool HoldsStartOf(const std::string& path, const std::string& package)
{
    struct stat info;
    std::string bytes;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && std::size_t(info.st_size) <= package.size() &&
           win32::ReadWholeFile(path, bytes) && package.compare(0, bytes.size(), bytes) == 0;
}

bool IsPlainFile(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

bool GameFolder::IsLeftOverModule(const std::string& name, const std::string& path) const
{
    constexpr std::size_t NAME_LENGTH = sizeof MODULE_TEMPLATE - 1;
    constexpr std::size_t PREFIX_LENGTH = NAME_LENGTH - (sizeof "XXXXXX" - 1);
    // A name proves nothing in a folder its user linked: a file of theirs may
    // bear it.
    return name.size() == NAME_LENGTH && name.compare(0, PREFIX_LENGTH, MODULE_TEMPLATE, PREFIX_LENGTH) == 0 &&
           IsPlainFile(path) && (!_linked || HoldsStartOf(path, _package));
}

// A module's file is removed as soon as it has run, unless its launcher was
// killed meanwhile (a screensaver is, when its host gives up waiting). Under
// the lock no module runs, so any module's file in the folder is such a
// left-over, of several megabytes each time.
void GameFolder::RemoveLeftOverModules() const
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_parent, error))
        if (IsLeftOverModule(entry.path().filename().string(), entry.path().string()))
            unlink(entry.path().c_str());
}

bool GameFolder::UnpackAlone(const std::vector<std::string>& names)
{
    // The module's "x" takes the names to unpack after "--" (none is read
    // as a switch); a name it does not find is no failure, but stays missing.
    std::vector<std::string> arguments = {"x", "-y", "-o" + _path, "--"};
    arguments.insert(arguments.end(), names.begin(), names.end());
    return RunModule(arguments);
}

bool GameFolder::RunModule(const std::vector<std::string>& arguments)
{
    _moduleSignal = 0;
    std::string module = _parent + "/" + MODULE_TEMPLATE;
    int fd = mkstemp(module.data());
    if (fd < 0)
        return Fail("cannot make the module's file in " + _parent + ": " + std::strerror(errno));
    // Gone however this ends, an exception (out of memory) included: several
    // megabytes each time, in a cache nobody looks into.
    RemovedAtEnd removed(module);
    errno = 0;
    bool written = WriteAll(fd, _package) && fchmod(fd, PRIVATE_PROGRAM) == 0;
    written = close(fd) == 0 && written;
    int writeError = errno;
    ChildRun run;
    std::vector<std::string> command = {module};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // A stop ends the module at once: what it had not made whole the next
    // start finds (by the list of the package's files) and unpacks, or a
    // stopped unpack without that list is cleared. The module's own end on
    // SIGTERM waits for its next check and cleans up after it: tens of
    // milliseconds of work, seconds at a screensaver's nice 10 on a busy
    // machine.
    if (written && !IsStopRequested())
        run = RunChild(command, _parent, CurrentEnvironment(), true, SIGKILL);

    if (!written)
        return Fail("cannot write the module's file " + module + ": " + WriteFailureReason(writeError));
    if (!run.started)
        return Fail("cannot start the module");
    if (!run.exitedNormally)
        _moduleSignal = run.signal;
    if (!run.exitedNormally || run.exitCode != 0) {
        // The module's own last word says why: a full disk, a damaged archive.
        // One that said nothing (killed, or ended by a limit) is named by how
        // it ended.
        std::vector<std::string> why = LastErrorLines(run, 1);
        return Fail("the module failed to unpack into " + _path + ": " + (why.empty() ? HowItEnded(run) : why.back()));
    }
    return true;
}

bool GameFolder::KeepAfterSignal()
{
    _problem += "; the next start goes on from what it made whole";
    return false;
}

} // namespace launcher
