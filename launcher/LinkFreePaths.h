#pragma once
#include <string>
#include <utility>

// Whether a path inside a folder reaches its file through real folders only.
// A folder of the unpack replaced by a link (to a copy a user moved elsewhere)
// shows its files as whole for as long as the copy lasts: a tree counted
// whole through it breaks every start once the copy is gone, with nothing on
// record to put back. Only the folders on the path's way are looked at; the
// file itself is the caller's to look at, without following a link.
namespace launcher {

class LinkFreePaths {
public:
    // The folder with its trailing "/"; it is not looked at itself.
    explicit LinkFreePaths(std::string folder) : _folder(std::move(folder)) {}

    // Every folder on the path's way (the path inside the folder, with "/")
    // is there and a real folder, no link to one.
    bool IsLinkFree(const std::string& path);

private:
    std::string _folder;
    // The last path's folder found real: files come sorted by their paths,
    // so that most share it and a start looks at each folder about once.
    std::string _lastFolder;
    bool _known = false;
};

} // namespace launcher
