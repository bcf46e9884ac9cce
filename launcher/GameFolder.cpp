#include "launcher/GameFolder.h"

#include "launcher/ChildProcess.h"
#include "launcher/ContentHash.h"
#include "launcher/FileLock.h"
#include "launcher/FollowedFolder.h"
#include "launcher/NewFolders.h"
#include "launcher/OwnEntries.h"
#include "launcher/PrivateFolder.h"
#include "launcher/WholeWrites.h"
#include "platform/win32/files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace launcher {

const char* const GAME_FOLDER_NAME = "4A8CEB0C-FC4B-4c41-B9E0-53F6AEA9834F";
const char* const PROGRAM_FILE_NAME = "corvale-zintra";
const char* const COMPLETION_MARKER_NAME = ".unpacked";
const char* const STOPPED_UNPACK_MARKER_NAME = ".unpacking";
const char* const DATA_FOLDER_NAME = "base";
const char* const LOADER_PICTURE_NAME = "loader.jpg";

namespace {

constexpr char CACHE_FOLDER[] = "/.cache";
constexpr char APP_FOLDER[] = "corvale-zintra";
constexpr char DATA_FOLDER[] = "base/";
// Beside the game folder, the file its lock is held on.
constexpr char LOCK_SUFFIX[] = ".lock";
constexpr mode_t PRIVATE_FOLDER = 0700;
constexpr mode_t FOLDER_AS_UNPACKED = 0777;

// $XDG_CACHE_HOME when it is an absolute path (the rule for these
// variables), else ~/.cache.
bool CacheFolder(std::string& path)
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') {
        path = cache;
        return true;
    }
    if (!win32::GetHomeFolderPath(path))
        return false;
    path += CACHE_FOLDER;
    return true;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A real folder, not a link to one.
bool IsFolder(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// What the program stored in the folder, each file's name and bytes.
std::vector<std::pair<std::string, std::string>> StoredIn(const std::string& folder)
{
    std::vector<std::pair<std::string, std::string>> stored;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        std::string bytes;
        if (OwnEntries::IsStoredByTheProgram(name) && IsRegularFile(entry.path().string()) &&
            win32::ReadWholeFile(entry.path().string(), bytes))
            stored.emplace_back(name, std::move(bytes));
    }
    return stored;
}

// The launcher's markers, and what a write of one that was cut short leaves.
bool IsMarker(const std::string& path)
{
    for (const char* marker : {COMPLETION_MARKER_NAME, STOPPED_UNPACK_MARKER_NAME})
        if (path == marker || path == std::string(marker) + ".new")
            return true;
    return false;
}

} // namespace

GameFolder::GameFolder(std::string package, const std::string& packageFiles) : _package(std::move(package))
{
    if (!PackageFiles::Parse(packageFiles, _files))
        _files = PackageFiles();
}

std::string GameFolder::PackageHash(const std::string& package) { return ContentHash(package); }

std::string GameFolder::WhyCacheFolderNotOurs(const std::string& folder) const
{
    std::error_code error;
    if (std::filesystem::is_empty(folder, error))
        return "";
    if (error)
        return ", which cannot be read: " + error.message();
    std::vector<std::string> strays;
    std::string gameFolder; // why the game folder in it is not shown ours
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            continue;
        if (name == GAME_FOLDER_NAME && S_ISLNK(info.st_mode))
            continue; // judged where it leads, as the game folder
        if (name == GAME_FOLDER_NAME && S_ISDIR(info.st_mode)) {
            gameFolder = OwnEntries(_files, path + "/").WhyNotShownOurs();
            continue;
        }
        // The lock's file holds nothing; the launcher never writes into it.
        const bool lock =
            name == std::string(GAME_FOLDER_NAME) + LOCK_SUFFIX && S_ISREG(info.st_mode) && info.st_size == 0;
        if (!lock && !IsLeftOverModule(name, path))
            strays.push_back(name + (S_ISDIR(info.st_mode) ? "/" : ""));
    }
    if (!strays.empty())
        return OwnEntries::NotOurs(strays);
    return gameFolder.empty() ? "" : ", which holds " + std::string(GAME_FOLDER_NAME) + gameFolder;
}

bool GameFolder::Fail(const std::string& problem)
{
    _problem = problem;
    return false;
}

std::string GameFolder::LockPath() const { return _parent + "/" + GAME_FOLDER_NAME + LOCK_SUFFIX; }

bool GameFolder::Prepare()
{
    std::string cache;
    if (!CacheFolder(cache))
        return Fail("no home folder");
    // The cache folder is the user's; only ours inside it must be private.
    // XDG_CACHE_HOME may name one not made yet, nor the folders above it.
    const NewFolders made = NewFolders::Make(cache);
    if (!made.Made())
        return Fail("cannot make " + made.Failed() + ": " + std::strerror(made.Error()));
    // Either of ours may have been moved elsewhere by its user, a link left
    // in its place: it is used where it is.
    // Where the link leads is taken for the screensaver's on proof alone:
    // the folder would be closed to others, and emptied for an unpack.
    const FollowedFolder app(cache + "/" + APP_FOLDER);
    _linked = app.Linked();
    if (!app.Problem().empty())
        return Fail(app.Problem());
    std::string notOurs = _linked ? WhyCacheFolderNotOurs(app.Path()) : "";
    if (!notOurs.empty())
        return Fail(app.Refusal(notOurs));
    _parent = app.Path();
    std::string why;
    PrivateFolder::Found parent = PrivateFolder::Make(_parent, why);
    if (parent == PrivateFolder::Refused)
        return Fail(why);
    const FollowedFolder game(_parent + "/" + GAME_FOLDER_NAME);
    if (!game.Problem().empty())
        return Fail(game.Problem());
    notOurs = game.Linked() ? OwnEntries(_files, game.Path() + "/").WhyNotShownOurs() : "";
    if (!notOurs.empty())
        return Fail(game.Refusal(notOurs));
    _linked = _linked || game.Linked();
    // Checked and removed by its name without the trailing "/", which would
    // follow a link put in its place.
    _path = game.Path() + "/";
    PrivateFolder::Found check = PrivateFolder::Check(FolderName(), why);
    if (check == PrivateFolder::Refused)
        return Fail(why);
    // What an open folder holds may have been put there by anyone.
    _trusted = parent == PrivateFolder::Private && check != PrivateFolder::MadePrivate;
    return true;
}

bool GameFolder::IsComplete(const std::string& hash, UnpackRecord& record, std::string& unusable) const
{
    unusable.clear();
    if (!_trusted)
        return false;
    const std::string path = _path + COMPLETION_MARKER_NAME;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        // A missing record is news beside a program only: without one there
        // is no earlier unpack (a first start, or one stopped and cleared).
        if (errno != ENOENT)
            unusable = std::string("cannot be read: ") + std::strerror(errno);
        else if (IsRegularFile(ProgramPath()))
            unusable = "is missing";
        return false;
    }
    std::string marker;
    if (!S_ISREG(info.st_mode)) {
        unusable = "is not a file";
        return false;
    }
    errno = 0;
    if (!win32::ReadWholeFile(path, marker)) {
        unusable = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    if (marker.empty()) {
        unusable = "is empty";
        return false;
    }
    if (!UnpackRecord::IsWhole(marker)) {
        unusable = "is not whole (cut short, written over, or of an older launcher)";
        return false;
    }
    if (!UnpackRecord::Parse(marker, hash, record)) {
        // A whole record of another package is the launcher's own update, no
        // news; one of this package with lines no unpack writes is.
        if (marker.compare(0, hash.size() + 1, hash + "\n") == 0)
            unusable = "lists what no unpack makes";
        return false;
    }
    // A record of the files (the program among them) leaves them to Mend; one
    // of the hash alone (a tree put together by hand) has the program at least.
    if (record.Files().empty() && !IsRegularFile(ProgramPath())) {
        unusable = "lists no files, and there is no program";
        return false;
    }
    return true;
}

bool GameFolder::EnsureUnpacked()
{
    std::string hash = PackageHash(_package);
    UnpackRecord record;
    FileLock lock(LockPath(), IsStopRequested);
    // Asked to stop while another start held the folder (unpacking it, on a
    // busy machine for many seconds): nothing has been done here.
    if (lock.Error() == ECANCELED)
        return Fail("stopped while another start held the game folder");
    if (!lock.IsHeld()) {
        // Where not even a lock can be had (a read-only home), no launcher can
        // unpack either: a complete unpack there is run as it is.
        std::string unusable;
        if (IsComplete(hash, record, unusable))
            return true;
        return Fail("cannot lock the game folder " + _path + ": " + std::strerror(lock.Error()));
    }
    RemoveLeftOverModules();
    // Another launcher may have unpacked while this one waited for the lock.
    std::string unusable;
    if (IsComplete(hash, record, unusable)) {
        // Left by a launcher killed between writing the one and removing the
        // other: the completion marker holds.
        unlink((_path + STOPPED_UNPACK_MARKER_NAME).c_str());
        return Mend(hash, record);
    }
    if (HoldsStoppedUnpack(hash))
        return GoOn(hash);
    // A stopped unpack has no completion record: no news, even when it is
    // of another package and is unpacked whole.
    if (!unusable.empty() && !IsRegularFile(_path + STOPPED_UNPACK_MARKER_NAME))
        _wholeUnpackReason = "its completion record " + unusable;
    return Unpack(hash);
}

bool GameFolder::HoldsStoppedUnpack(const std::string& hash) const
{
    std::string marker;
    return _trusted && _files.Count() > 0 && IsRegularFile(_path + STOPPED_UNPACK_MARKER_NAME) &&
           win32::ReadWholeFile(_path + STOPPED_UNPACK_MARKER_NAME, marker) &&
           marker == UnpackRecord::Sealed(hash + "\n");
}

bool GameFolder::GoOn(const std::string& hash)
{
    // A launcher stopped while it waited for another's unpack reads nothing.
    if (IsStopRequested())
        return Fail("the unpack was stopped");
    // Only the files read whole are kept: one that the stop cut short (the
    // module, stopped, gives it its time all the same), or that was written
    // but not yet given its permissions, is unpacked again.
    std::vector<std::string> left = _files.NotWhole(_path);
    ClearPlaces(left);
    bool ran = left.empty() || UnpackAlone(left);
    if (ran && _files.NotAsListed(_path).empty() && IsRegularFile(ProgramPath()) && Complete(hash)) {
        _wentOn = true;
        _keptWhole = _files.Count() - left.size();
        _unpackedAfterStop = left.size();
        return true;
    }
    // Stopped again: what is whole now waits for the next start.
    if (IsStopRequested())
        return Fail("the unpack was stopped");
    if (!ran && _moduleSignal != 0)
        return KeepAfterSignal();
    _wholeUnpackReason = ran ? "the unpack stopped before could not be completed as the package lists its files"
                             : "the unpack stopped before could not be gone on with: " + _problem;
    return Unpack(hash);
}

void GameFolder::ClearPlaces(const std::vector<std::string>& names)
{
    std::error_code ignored;
    const OwnEntries ours(_files, _path);
    for (const std::string& name : names) {
        bool blocked = false;
        for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
            const std::string place = _path + name.substr(0, slash);
            if (IsFolder(place))
                continue;
            // What its user keeps in a folder of theirs, where one of ours
            // should be, stays: the module then cannot put the file back,
            // and says so.
            struct stat info;
            if (_linked && lstat(place.c_str(), &info) == 0 && !S_ISLNK(info.st_mode) &&
                !ours.IsFile(name.substr(0, slash))) {
                LeaveAlone({name.substr(0, slash)});
                blocked = true;
                break;
            }
            // The player's progress, stored through a link in the data
            // folder's place (its user moved the folder elsewhere), goes on
            // in the real folder that takes the link's place: it is read
            // through the link, and the folder behind it is left as it is.
            std::vector<std::pair<std::string, std::string>> stored;
            if (name.compare(0, slash + 1, DATA_FOLDER) == 0)
                stored = StoredIn(place);
            std::filesystem::remove(place, ignored);
            // Made as the module makes the folders of the files it puts
            // back (the user's umask decides), not closed to others as the
            // game folder is: the tree is as a whole unpack leaves it.
            if (!stored.empty() && mkdir(place.c_str(), FOLDER_AS_UNPACKED) == 0)
                for (const auto& [file, bytes] : stored)
                    WriteFileAtomically(place + "/" + file, bytes);
        }
        if (blocked)
            continue;
        // A folder in a file's place holds none of ours.
        if (_linked && IsFolder(_path + name)) {
            LeaveAlone({name + "/"});
            continue;
        }
        std::filesystem::remove_all(_path + name, ignored);
    }
}

bool GameFolder::Mend(const std::string& hash, const UnpackRecord& record)
{
    std::vector<std::string> differing = record.Differing(_path);
    if (differing.empty())
        return true;
    ClearPlaces(differing);
    bool ran = UnpackAlone(differing);
    if (ran && record.Differing(_path).empty()) {
        _mended = differing;
        return true;
    }
    // A stop leaves the rest to the next start, which finds them missing.
    if (IsStopRequested())
        return Fail("the unpack was stopped");
    // Only what was done is said: these files are not put back, and a module
    // that could not even be written (a read-only or full home) is no proof
    // that the record is wrong. A whole unpack is tried all the same: clearing
    // the old tree may free the room the module needs.
    _notMended = differing;
    // A module ended by a signal (the out-of-memory killer's) leaves the rest
    // as a stop does: that says nothing against the record, and a whole
    // unpack would need the memory again and lose what is still as unpacked.
    if (!ran && _moduleSignal != 0) {
        _mendProblem = _problem;
        return false;
    }
    if (ran) {
        _wholeUnpackReason = "its completion record names what the package cannot put back";
    } else {
        _mendProblem = _problem;
        _wholeUnpackReason = "what was no longer as unpacked could not be put back alone";
    }
    return Unpack(hash);
}

void GameFolder::LeaveAlone(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        if (std::find(_leftAlone.begin(), _leftAlone.end(), path) == _leftAlone.end())
            _leftAlone.push_back(path);
}

void GameFolder::Clear()
{
    // Whatever else its user keeps where the link leads stays, and is named;
    // the folder too, which the link needs.
    if (_linked) {
        LeaveAlone(OwnEntries(_files, _path).RemoveOurs(_trusted));
        return;
    }
    std::error_code ignored;
    if (!_trusted) {
        std::filesystem::remove_all(FolderName(), ignored);
        return;
    }
    const std::filesystem::path data = _path + DATA_FOLDER;
    std::vector<std::filesystem::path> doomed;
    for (const auto& entry : std::filesystem::directory_iterator(FolderName(), ignored))
        if (entry.path() != data.parent_path() || !IsFolder(entry.path().string()))
            doomed.push_back(entry.path());
    // Never through a link in the data folder's place: what lies behind it is
    // not the game folder's to remove.
    if (IsFolder(data.parent_path().string()))
        for (const auto& entry : std::filesystem::directory_iterator(data, ignored))
            if (!OwnEntries::IsStoredByTheProgram(entry.path().filename().string()) ||
                !IsRegularFile(entry.path().string()))
                doomed.push_back(entry.path());
    for (const auto& path : doomed)
        std::filesystem::remove_all(path, ignored);
    // Folders that kept nothing go too; one that kept a store fails and stays.
    rmdir(data.c_str());
    rmdir(FolderName().c_str());
}

bool GameFolder::Unpack(const std::string& hash)
{
    // Nothing of an earlier, partial or other unpack stays.
    Clear();
    if (mkdir(_path.c_str(), PRIVATE_FOLDER) != 0 && errno != EEXIST)
        return Fail("cannot make " + _path + ": " + std::strerror(errno));
    // A stop (the user back before the module is done, which on a busy
    // machine may take longer than a screensaver runs) leaves the next start
    // what the module has made whole so far, when the package's list of files
    // can tell it: otherwise no start might ever get past the unpack.
    const bool resumable = _files.Count() > 0 &&
                           WriteFileAtomically(_path + STOPPED_UNPACK_MARKER_NAME, UnpackRecord::Sealed(hash + "\n"));
    if (UnpackInto(hash))
        return true;
    if (resumable && IsStopRequested())
        return false;
    // The module ended by a signal (the kernel's out-of-memory killer ends
    // the largest process, which the module is while it decodes) leaves
    // what it made whole as a stop does: clearing it would have every later
    // start begin again, and meet the same end.
    if (resumable && _moduleSignal != 0)
        return KeepAfterSignal();
    // A partial unpack that failed is of no use to any later start, which
    // unpacks again; on a full disk it would only keep the space that start
    // needs.
    Clear();
    return false;
}

bool GameFolder::UnpackInto(const std::string& hash)
{
    if (!RunModule({"-y", "-o" + _path}))
        return false;
    if (!IsRegularFile(ProgramPath()))
        return Fail("the package holds no program");
    return Complete(hash);
}

bool GameFolder::Complete(const std::string& hash)
{
    _trusted = true;
    // What the program stored, kept from before, is none of the package's;
    // nor is what else the folder holds where the package's list tells (its
    // user's, where a link of theirs leads): a record of it would have it
    // put back, and removed for a whole unpack.
    const std::vector<std::string> paths = _files.Paths();
    const std::set<std::string> listed(paths.begin(), paths.end());
    UnpackRecord record = UnpackRecord::OfFolder(_path, hash, [&](const std::string& path) {
        return IsMarker(path) || (!listed.empty() && listed.count(path) == 0) ||
               (path.rfind(DATA_FOLDER, 0) == 0 &&
                OwnEntries::IsStoredByTheProgram(path.substr(std::strlen(DATA_FOLDER))));
    });
    errno = 0;
    if (!WriteFileAtomically(_path + COMPLETION_MARKER_NAME, record.Text()))
        return Fail("cannot write the completion marker " + _path + COMPLETION_MARKER_NAME + ": " +
                    WriteFailureReason(errno));
    unlink((_path + STOPPED_UNPACK_MARKER_NAME).c_str());
    return true;
}

bool GameFolder::WriteDataFile(const std::string& name, const std::string& bytes)
{
    // Launchers started together, one per screen, write the same file: one at
    // a time, since the new content goes to one name beside it first. Without
    // the lock (a read-only home) the write goes on and says why it failed.
    FileLock lock(LockPath(), IsStopRequested);
    if (lock.Error() == ECANCELED)
        return Fail("stopped while another start held the game folder");
    std::string path = _path + DATA_FOLDER + name;
    // A file that already holds the bytes is left as it is: the usual case
    // after the first start, and the only one a read-only data folder allows.
    std::string old;
    if (IsRegularFile(path) && win32::ReadWholeFile(path, old) && old == bytes)
        return true;
    // Replaced whole or not at all: a write cut short by a full disk would
    // leave the program a broken file where it had a good one.
    errno = 0;
    if (!WriteFileAtomically(path, bytes))
        return Fail("cannot write " + path + ": " + WriteFailureReason(errno));
    return true;
}

} // namespace launcher
