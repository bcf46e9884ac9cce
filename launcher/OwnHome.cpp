#include "launcher/OwnHome.h"

#include "launcher/FollowedFolder.h"
#include "platform/win32/files/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace launcher {

namespace {

constexpr char APP_FOLDER[] = "/corvale-zintra";
constexpr uid_t ROOT = 0;

// The folders the launcher writes in (each holds a folder of its own): the
// XDG variable that may name it, else where it is under the home.
// A link on the way to the cache, once removed, has the next start unpack
// anew.
struct BaseFolder {
    const char* variable;
    const char* underHome;
    const char* afterRemoval;
};
constexpr BaseFolder BASE_FOLDERS[] = {
    {"XDG_STATE_HOME", "/.local/state", ""},                      // the log
    {"XDG_CONFIG_HOME", "/.config", ""},                          // the settings
    {"XDG_CACHE_HOME", "/.cache", FollowedFolder::UNPACKED_ANEW}, // the unpacked program and what it stores
};

// A start and the folders below it to the launcher's own.
struct Way {
    std::string start;
    std::string below;
    std::string afterRemoval;
    bool startIsHome;
};

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Belongs(const std::string& what, uid_t owner)
{
    return what + " belongs to another user (uid " + std::to_string(owner) + ")";
}

// Said after a folder of another user's: which one the launcher keeps out of.
constexpr char NOT_INTO_HOME[] = "; nothing is written into a home that is not this user's own";
constexpr char NOT_INTO_FOLDER[] = "; nothing is written into a folder that is not this user's own";

// Why the entry at the path keeps the launcher from writing there; "" when it
// is this user's (or, with rootToo, root's), or missing (missing is set) or
// cannot be looked at: a write there then fails and says why itself. A link
// is the user's (or root's, who may have put a home elsewhere), and so is
// what it leads to; one that is not is named as the link it is, with where
// it leads and what to do (with what its removal brings, afterRemoval). A
// folder is named with what is kept from it (notInto).
std::string Judge(const std::string& path, bool rootToo, bool& missing, const std::string& afterRemoval,
                  const char* notInto)
{
    const uid_t user = geteuid();
    auto allowed = [&](uid_t owner) { return owner == user || (rootToo && owner == ROOT); };
    missing = false;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        missing = errno == ENOENT;
        return "";
    }
    if (S_ISLNK(info.st_mode)) {
        if (info.st_uid != user && info.st_uid != ROOT)
            return FollowedFolder(path, afterRemoval).Problem();
        if (stat(path.c_str(), &info) != 0) {
            missing = errno == ENOENT;
            return "";
        }
        // The folder it leads to is the one to see to; the home is this user's.
        if (!allowed(info.st_uid))
            return FollowedFolder(path, afterRemoval).Problem();
        return "";
    }
    return allowed(info.st_uid) ? "" : Belongs(path, info.st_uid) + notInto;
}

// A start that does not exist yet would be made by the launcher, in the
// nearest folder above it that does: that one is the user's, or root's (as
// /home and /tmp are), never another user's.
std::string JudgeAbove(std::string path)
{
    for (;;) {
        std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || path == "/")
            return "";
        path = slash == 0 ? "/" : path.substr(0, slash);
        bool missing = false;
        std::string reason = Judge(path, true, missing, "", NOT_INTO_FOLDER);
        if (!missing)
            return reason;
    }
}

// The start (the home, or the folder a variable names) and each folder from
// it down to start + below, as far as they exist. A link's removal brings
// afterRemoval.
std::string JudgeWay(const std::string& start, const std::string& below, const std::string& afterRemoval,
                     bool startIsHome)
{
    bool missing = false;
    std::string reason = Judge(start, false, missing, afterRemoval, startIsHome ? NOT_INTO_HOME : NOT_INTO_FOLDER);
    if (!reason.empty())
        return reason;
    if (missing)
        return JudgeAbove(start);
    std::string path = start == "/" ? "" : start;
    for (std::size_t from = 0; from < below.size();) {
        std::size_t slash = below.find('/', from + 1);
        std::string part = below.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        from = slash == std::string::npos ? below.size() : slash;
        if (part == "/")
            continue;
        path += part;
        reason = Judge(path, false, missing, afterRemoval, NOT_INTO_FOLDER);
        if (!reason.empty() || missing)
            return reason;
    }
    return "";
}

} // namespace

std::string ForeignHomeReason()
{
    std::string home;
    if (win32::GetHomeFolderPath(home))
        home = WithoutTrailingSlashes(home);
    else
        home.clear();
    // The home first: when it is another's, it is the one to name.
    std::vector<Way> ways;
    if (!home.empty())
        ways.push_back({home, "", "", true});
    for (const BaseFolder& base : BASE_FOLDERS) {
        const char* value = std::getenv(base.variable);
        if (value && value[0] == '/')
            ways.push_back({WithoutTrailingSlashes(value), APP_FOLDER, base.afterRemoval, false});
        else if (!home.empty())
            ways.push_back({home, std::string(base.underHome) + APP_FOLDER, base.afterRemoval, true});
    }
    for (const Way& way : ways) {
        std::string reason = JudgeWay(way.start, way.below, way.afterRemoval, way.startIsHome);
        if (!reason.empty())
            return reason;
    }
    return "";
}

} // namespace launcher
