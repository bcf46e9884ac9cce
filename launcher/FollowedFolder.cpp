/*
 * Resolves a path that may be a link, wholly in the constructor: first the link's owner is
 * checked, then where it leads, then that the target is a folder of the effective user's. The
 * first check to fail fills _problem and leaves _path as it was given, so Problem() has to be
 * asked before Path() is used.
 */
#include "launcher/FollowedFolder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace launcher {

namespace {

constexpr uid_t ROOT = 0;
constexpr char ADVICE[] = "make the link lead to a folder of this user's own, or remove it";

std::string OtherUser(uid_t owner) { return "another user (uid " + std::to_string(owner) + ")"; }

} // namespace

FollowedFolder::FollowedFolder(const std::string& path, std::string afterRemoval)
    : _link(path), _afterRemoval(std::move(afterRemoval)), _path(path)
{
    struct stat info;
    // A path that does not exist also ends here, with no problem set.
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return;
    _linked = true;
    // Set before any refusal, since Refusal puts _leads in its text.
    _leads = LeadsTo(path);
    const uid_t user = geteuid();
    // Another user's link in a folder of this user's may lead anywhere
    // that user chose.
    if (info.st_uid != user && info.st_uid != ROOT) {
        _problem = "the link " + _link + " to " + _leads + " belongs to " + OtherUser(info.st_uid) + "; " + Advice();
        return;
    }
    // Given null, realpath allocates the result, which is freed below once copied.
    char* real = realpath(path.c_str(), nullptr);
    if (!real) {
        _problem = Refusal(errno == ENOENT ? std::string(", which does not exist")
                                           : std::string(", which cannot be followed: ") + std::strerror(errno));
        return;
    }
    const std::string target = real;
    std::free(real);
    // From here on info describes the target, no longer the link.
    if (stat(target.c_str(), &info) != 0) {
        _problem = Refusal(std::string(", which cannot be looked at: ") + std::strerror(errno));
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        _problem = Refusal(", which is not a folder");
        return;
    }
    // The launcher writes its program there, and runs it.
    if (info.st_uid != user) {
        _problem = Refusal(", a folder that belongs to " + OtherUser(info.st_uid));
        return;
    }
    _path = target;
}

std::string FollowedFolder::LeadsTo(const std::string& link)
{
    char text[PATH_MAX];
    ssize_t length = readlink(link.c_str(), text, sizeof text);
    // readlink adds no closing zero, so the length bounds the text.
    return length < 0 ? std::string("?") : std::string(text, std::size_t(length));
}

std::string FollowedFolder::Refusal(const std::string& wrong) const
{
    return _link + " is a link to " + _leads + wrong + "; " + Advice();
}

std::string FollowedFolder::Advice() const
{
    // An empty _afterRemoval leaves out the brackets too.
    return ADVICE + (_afterRemoval.empty() ? std::string() : " (" + _afterRemoval + ")");
}

} // namespace launcher
