#pragma once
#include <string>

// A folder of the launcher's (its cache folder, the game folder) that its
// user moved elsewhere, short of room, leaving a link in its place: it is
// used where the link leads, as a real one, when the link is this user's (or
// root's) and leads to a folder of this user's own. A link that cannot be
// followed so is named as a link, with where it leads and what to do: a
// start refused for a reason nobody can see ends every start after it.
namespace launcher {

class FollowedFolder {
public:
    // Looks at the path (without a trailing "/"); a path that is no link is
    // left to the caller to look at, as it stands. What is to be done is
    // said with what the link's removal brings, when that is given ("the
    // next start then unpacks anew").
    explicit FollowedFolder(const std::string& path, std::string afterRemoval = UNPACKED_ANEW);

    static constexpr const char* UNPACKED_ANEW = "the next start then unpacks anew";

    // Where the folder is: the path itself, or the folder the link leads to.
    const std::string& Path() const { return _path; }
    bool Linked() const { return _linked; }
    // Why the link cannot be followed; "" when it can, or there is none.
    const std::string& Problem() const { return _problem; }

    // Where the link at the path leads, as it says; "?" when it cannot be read.
    static std::string LeadsTo(const std::string& link);

    // The link named with where it leads, what is wrong with that (", which
    // ..."), and what to do.
    std::string Refusal(const std::string& wrong) const;

private:
    // What to do, and what the link's removal brings.
    std::string Advice() const;

    std::string _link;
    std::string _afterRemoval;
    std::string _leads; // as the link says it
    std::string _path;
    bool _linked = false;
    std::string _problem;
};

} // namespace launcher
