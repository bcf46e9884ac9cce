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
// game folder with "/"), then the seal "end <files> <hash>": the count of the
// file lines and the hash of every byte before the seal. A later start
// compares the files with it, which costs a look at each file's attributes and
// reads none: a file damaged, replaced or removed since (a picture cut short,
// a screen's XML written over, the program itself) shows by its size, its time
// or its kind. The seal is what shows the record itself whole: a record cut
// after any of its lines reads as a shorter record, which would leave the
// files it no longer lists unchecked for ever.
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
    // text is not whole, is of another package or is no record. A record with
    // the hash alone (a tree put together by hand) lists nothing to compare.
    static bool Parse(const std::string& text, const std::string& hash, UnpackRecord& record);
    // True when the text ends with the seal that its lines before it match
    // (a record written by an earlier launcher has none).
    static bool IsWhole(const std::string& text);
    // The text of the package's hash and the file lines (each with its line
    // end) with the seal after them.
    static std::string Sealed(const std::string& lines);
    // The regular files under the folder (with its trailing "/") as they are
    // now, but for those the filter leaves out (given their paths). A link is
    // no file of it, nor what lies behind a linked folder.
    static UnpackRecord OfFolder(const std::string& folder, const std::string& hash,
                                 const std::function<bool(const std::string&)>& leaveOut);

    // A path that stays inside the folder it is taken in: not absolute, no
    // step up out of it.
    static bool IsInsideFolder(const std::string& path);

    std::string Text() const;
    // The recorded files that are not as recorded under the folder: missing,
    // behind a link (LinkFreePaths), of another kind, size, time or
    // permissions. In the record's order.
    std::vector<std::string> Differing(const std::string& folder) const;
    const std::vector<UnpackedFile>& Files() const { return _files; }

private:
    std::string _hash;
    std::vector<UnpackedFile> _files;
};

} // namespace launcher
