#pragma once
#include "launcher/PackageFiles.h"
#include "launcher/UnpackRecord.h"

#include <functional>
#include <set>
#include <sys/stat.h>
#include <string>
#include <vector>

// What of a game folder is the screensaver's own: the files the package
// lists, those the folder's whole completion record lists (an earlier
// package's among them), the launcher's markers and the picture it writes,
// what the program stores in its data folder, and the folders on their way.
// A folder its user linked in the game folder's place (or in the place of the
// launcher's folder that holds it) may hold anything else besides: only these
// are ever removed from there, and the folder is taken for the screensaver's
// only on proof, never on a name.
namespace launcher {

class OwnEntries {
public:
    // The entries of the game folder at the path (with its trailing "/"), by
    // the package's list (empty without one) and the folder's record.
    OwnEntries(const PackageFiles& package, std::string folder);

    // The path inside the game folder (with "/") is a file of ours, or a
    // folder on the way to one.
    bool IsFile(const std::string& path) const;
    bool IsFolder(const std::string& path) const;
    // What the program stores in its data folder, by its name there.
    static bool IsStoredByTheProgram(const std::string& name);

    // Why the folder is not shown to be a game folder of the screensaver's,
    // as a refusal says it (", which ..."); "" when it is: it is empty, it
    // holds the launcher's record of an unpack or of a stopped one, whole as
    // the launcher writes them, or it holds nothing but entries of ours, a
    // file of the package whole by the package's list among them.
    std::string WhyNotShownOurs() const;
    // ", which holds what is not the screensaver's: ..." for the entries.
    static std::string NotOurs(const std::vector<std::string>& strays);
    // Removes the entries of ours, but the program's stored files where
    // keepStored, and then the folders of ours that are left empty; the
    // folder itself stays. What is not ours is left, and returned: top-most
    // (a folder not ours is named, not what it holds), a folder with a
    // trailing "/", in the order of their paths.
    std::vector<std::string> RemoveOurs(bool keepStored) const;

private:
    // Whether the entry at the path inside the folder, as lstat found it, is ours.
    using Judge = std::function<bool(const std::string& path, const struct stat& info)>;
    // Ours by IsFile and IsFolder.
    Judge Ours() const;
    // Goes through the entries under the path inside the folder ("" or with
    // a trailing "/"), into the folders of ours; names the others in strays.
    void Walk(const std::string& inside, std::vector<std::string>& strays, bool remove, bool keepStored,
              const Judge& ours) const;
    bool HoldsWholeRecord() const;

    std::string _folder;
    const PackageFiles& _package;
    std::set<std::string> _files;
    std::set<std::string> _folders;
};

} // namespace launcher
