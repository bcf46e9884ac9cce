#pragma once
#include <ctime>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// What a complete unpack made, kept in the game folder's completion marker:
// the package's hash on the first line, then a line for each file the
// package put there, "<size> <seconds>.<nanoseconds> <mode> <path>" (the
// time it was last written, the permission bits in octal, the path inside the
// game folder with "/"). A later start compares the files with it, which
// costs a look at each file's attributes and reads none: a file damaged,
// replaced or removed since (a picture cut short, a screen's XML written
// over, the program itself) shows by its size, its time or its kind.
namespace launcher {

struct UnpackedFile {
    std::string path;
    off_t size = 0;
    timespec written{};
    mode_t permissions = 0;
};

class UnpackRecord {
public:
    // The record of the marker's text for the package's hash; false when the
    // text is of another package or not a record (cut short, written over).
    // A record with the hash alone lists nothing to compare.
    static bool Parse(const std::string& text, const std::string& hash, UnpackRecord& record);
    // The regular files under the folder (with its trailing "/") as they are
    // now, but for those the filter leaves out (given their paths).
    static UnpackRecord OfFolder(const std::string& folder, const std::string& hash,
                                 const std::function<bool(const std::string&)>& leaveOut);

    std::string Text() const;
    // The recorded files that are not as recorded under the folder: missing,
    // of another kind, size, time or permissions. In the record's order.
    std::vector<std::string> Differing(const std::string& folder) const;
    const std::vector<UnpackedFile>& Files() const { return _files; }

private:
    std::string _hash;
    std::vector<UnpackedFile> _files;
};

} // namespace launcher
