#pragma once
#include "launcher/PackageFiles.h"
#include "launcher/UnpackRecord.h"

#include <string>
#include <vector>

// The folder the program and its data are unpacked into, once: per user,
// under $XDG_CACHE_HOME (default ~/.cache), mode 0700 and checked to be this
// user's own, so nobody else can plant a program there. Where its user moved
// it (or the launcher's folder that holds it) elsewhere and left a link in
// its place, it is used where the link leads (FollowedFolder).
namespace launcher {

extern const char* const GAME_FOLDER_NAME;
extern const char* const PROGRAM_FILE_NAME;
// Written into the game folder last, holding the unpacked package's hash and
// the record of the files it made (UnpackRecord): a partial unpack, or one of
// another package, has no such file.
extern const char* const COMPLETION_MARKER_NAME;
// Written into the game folder before a whole unpack's module runs, and
// removed once the completion marker is written: the package's hash, sealed
// as a record that lists no files. A folder with it and without a completion
// marker holds an unpack of that package that was stopped, whose whole files
// the next start keeps.
extern const char* const STOPPED_UNPACK_MARKER_NAME;
// The program's data folder in the game folder, and the picture the launcher
// writes there at every start (WriteDataFile).
extern const char* const DATA_FOLDER_NAME;
extern const char* const LOADER_PICTURE_NAME;

class GameFolder {
public:
    // For the package (the self-extracting module with its archive) and the
    // list of its files (PackageFiles), which may be empty.
    explicit GameFolder(std::string package = "", const std::string& packageFiles = "");

    // Finds (and creates, privately) the folders, with the folders above
    // them; false when they cannot be made, are not this user's own, or are
    // links that cannot be followed, or lead to a folder that is not shown to
    // be the screensaver's (OwnEntries). Problem() says why.
    bool Prepare();

    // Unpacks the package unless
    // the folder already holds a complete unpack of it. Two launchers never
    // unpack at once: the second waits, then finds the first one's unpack.
    // An unpack of the package that was stopped goes on where it was: the
    // files that are whole by the list of the package's files are kept, the
    // others unpacked; without such a list the package is unpacked whole.
    // In a folder reached through a link only what is the screensaver's is
    // ever removed (LeftAlone() names what else was found there).
    // The files of a complete unpack that are no longer as it made them are
    // unpacked again, alone (Mended() names them): one damaged file would
    // otherwise break every start; those that cannot be put back so are put
    // back by a whole unpack. A complete unpack where nothing can be
    // written is used as it is. False when the module could not be run or
    // did not succeed.
    bool EnsureUnpacked();
    // The files EnsureUnpacked put back alone, in the game folder.
    const std::vector<std::string>& Mended() const { return _mended; }
    // The files that were no longer as unpacked and that could not be put
    // back alone, and why when it was the module that failed ("" when it ran,
    // but the package did not give them back as recorded).
    const std::vector<std::string>& NotMended() const { return _notMended; }
    const std::string& MendProblem() const { return _mendProblem; }
    // Why EnsureUnpacked unpacked (or tried to unpack) whole over an earlier
    // unpack: its record could not be used ("its completion record is
    // missing", ...), or files could not be put back alone; "" when it did
    // not, or the folder held nothing to keep it from (a first start, an
    // unpack of another package).
    const std::string& WholeUnpackReason() const { return _wholeUnpackReason; }
    // What EnsureUnpacked found in the way of what it removed, in a folder
    // its user linked, and left there: none of the screensaver's.
    const std::vector<std::string>& LeftAlone() const { return _leftAlone; }
    // When EnsureUnpacked went on with a stopped unpack: how many of the
    // package's files were whole and kept, and how many it unpacked.
    bool WentOn() const { return _wentOn; }
    std::size_t KeptWhole() const { return _keptWhole; }
    std::size_t UnpackedAfterStop() const { return _unpackedAfterStop; }

    // Replaces a file of the data folder "base" whole, or leaves it as it was
    // (Problem says why); nothing when the folder is missing. A file that
    // already holds the bytes is not written. Two launchers write one at a time.
    bool WriteDataFile(const std::string& name, const std::string& bytes);

    // With a trailing "/".
    const std::string& Path() const { return _path; }
    std::string ProgramPath() const { return _path + PROGRAM_FILE_NAME; }
    const std::string& Problem() const { return _problem; }

    // The package's hash as the completion marker holds it.
    static std::string PackageHash(const std::string& package);

private:
    // A complete unpack of the package, with its record; otherwise why its
    // record cannot be used, where that is worth saying.
    bool IsComplete(const std::string& hash, UnpackRecord& record, std::string& unusable) const;
    // Why the launcher's folder that holds the game folder, reached through
    // a link, is not shown to be the screensaver's; "" when it is.
    std::string WhyCacheFolderNotOurs(const std::string& folder) const;
    // A module's file that a launcher killed while it ran left in the folder:
    // by its name, and where the folder is reached through a link, by its
    // bytes, the package's or the start of them.
    bool IsLeftOverModule(const std::string& name, const std::string& path) const;
    // Removes the files of left-over modules from the folder.
    void RemoveLeftOverModules() const;
    bool Unpack(const std::string& hash);
    // Unpacks again the recorded files that differ from the record; what a
    // partial unpack cannot put right is unpacked whole.
    bool Mend(const std::string& hash, const UnpackRecord& record);
    // A stopped unpack of the package is in the folder, and the list of the
    // package's files tells which of them are whole.
    bool HoldsStoppedUnpack(const std::string& hash) const;
    // Unpacks the files of a stopped unpack that are not whole, and completes
    // it; what cannot be put right so is unpacked whole. A stop leaves what
    // is whole to the next start.
    bool GoOn(const std::string& hash);
    // Removes whatever stands in the files' places (a folder, a pipe, a link,
    // a part of a file), and a file or a link where a folder on their way
    // should be; never what lies behind a link.
    void ClearPlaces(const std::vector<std::string>& names);
    // Runs the module for the files alone.
    bool UnpackAlone(const std::vector<std::string>& names);
    // Writes the package as the module's file and runs it with the arguments;
    // false (Problem says why) when it could not be run or failed.
    bool RunModule(const std::vector<std::string>& arguments);
    // Empties the folder for an unpack, but for what the program stored in its
    // data folder (the player's progress goes on with a new package); an
    // untrusted folder loses everything, since anyone may have put it there.
    // A folder reached through a link loses only what is the screensaver's.
    void Clear();
    // Adds what was found and left where it was to LeftAlone().
    void LeaveAlone(const std::vector<std::string>& paths);
    // Unpack's steps in the fresh folder; a failure leaves that folder to Unpack.
    bool UnpackInto(const std::string& hash);
    // Writes the completion marker with the record of what the folder now
    // holds, then removes the stopped unpack's marker.
    bool Complete(const std::string& hash);
    bool Fail(const std::string& problem);
    // The failure of a module ended by a signal, whose unpack of the package
    // is kept for the next start to go on with.
    bool KeepAfterSignal();
    std::string FolderName() const { return _path.substr(0, _path.size() - 1); }
    // Held while the folder is checked, unpacked or written.
    std::string LockPath() const;

    std::string _package;
    std::string _parent; // the folder that holds the game folder, its lock and the module while it runs
    std::string _path;
    // The game folder, or the folder that holds it, is a link of its user's:
    // what it leads to may hold what is theirs.
    bool _linked = false;
    std::vector<std::string> _leftAlone;
    bool _trusted = false; // false when the folder was open to others: unpack again
    std::string _problem;
    std::vector<std::string> _mended;
    std::vector<std::string> _notMended;
    std::string _mendProblem;
    std::string _wholeUnpackReason;
    PackageFiles _files;   // empty without a list of the package's files
    int _moduleSignal = 0; // the signal that ended the module's last run, or 0
    bool _wentOn = false;
    std::size_t _keptWhole = 0;
    std::size_t _unpackedAfterStop = 0;
};

} // namespace launcher
