#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// Files and folders with the semantics the program and its data were made for:
// "\" and "/" both separate path parts, names are found whatever their case,
// text mode reads CR LF as LF, and moves and copies can refuse to replace.
// Every call that fails sets the error that GetLastError answers.
namespace win32 {

constexpr std::size_t MAX_PATH = 260;

enum FileAttribute : std::uint32_t {
    FILE_ATTRIBUTE_READONLY = 0x1,
    FILE_ATTRIBUTE_HIDDEN = 0x2,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_NORMAL = 0x80,
};
constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// Turns a program path into one the system can open: backslashes become
// slashes, and when the name does not exist as written each part is looked up
// in its folder without regard to ASCII case (several matches: the first in
// byte order). Parts that are not found stay as written, so a path to a file
// still to be created keeps its new name inside the folder that was found.
std::string NativePath(const std::string& path);

// fopen with the C runtime's modes. Without "b", a read-only stream ("r", "rt")
// reads each CR LF pair as one LF; a lone CR stays. Writes are never translated:
// a writer that wants CR LF line ends writes them itself. Folders cannot be
// opened. Seek and tell positions are byte offsets in the file. On failure
// errno tells the system's reason besides the last error.
std::FILE* OpenFile(const std::string& path, const std::string& mode);
// The file's bytes as they are on disk; false (with the error set) when it
// cannot be opened or read, or is no regular file.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// INVALID_FILE_ATTRIBUTES when the path does not exist. A name beginning with
// "." is hidden; a file that cannot be written is read-only.
std::uint32_t GetFileAttributes(const std::string& path);

// Never replaces: fails with ERROR_ALREADY_EXISTS when the target exists.
bool MoveFile(const std::string& from, const std::string& to);
// A second name for the file, which stays under its own; fails with
// ERROR_ALREADY_EXISTS when the second name exists, and where the file system
// has no such names.
bool LinkFile(const std::string& existing, const std::string& to);
// Puts the file under the new name in one step, replacing what was there:
// the name never goes missing in between.
bool ReplaceFile(const std::string& from, const std::string& to);
// With failIfExists, fails with ERROR_FILE_EXISTS when the target exists and
// leaves it untouched. Copying a file onto itself fails.
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);
// Files only; a folder is ERROR_ACCESS_DENIED.
bool DeleteFile(const std::string& path);
// One folder; ERROR_ALREADY_EXISTS when it is there, ERROR_PATH_NOT_FOUND when
// its parent is missing.
bool CreateDirectory(const std::string& path);
bool RemoveDirectory(const std::string& path);

bool SetCurrentDirectory(const std::string& path);
// The two-call form: with a buffer too small (or none) answers the length
// needed including the terminating zero; otherwise copies and answers the
// length without it. 0 on failure. No trailing separator except for the root.
unsigned GetCurrentDirectory(unsigned bufferLength, char* buffer);
std::string GetCurrentDirectory();

// Resolves "." and ".." parts without touching the disk; both separators are
// read, "\" is written, except that a leading "/" (an absolute system path)
// stays "/". A ".." that would climb above a rooted start is dropped, one above
// a relative start is kept. An empty result is "\". Fails with
// ERROR_FILENAME_EXCED_RANGE when the path or the result is MAX_PATH long or longer.
bool PathCanonicalize(std::string& result, const std::string& path);

// The user's application-data folder, without a trailing separator:
// $XDG_DATA_HOME, else ~/.local/share. Not created.
bool GetAppDataFolderPath(std::string& path);
// The user's settings folder, likewise: $XDG_CONFIG_HOME, else ~/.config.
bool GetConfigFolderPath(std::string& path);
// $HOME, else the home folder the password database gives.
bool GetHomeFolderPath(std::string& path);

// This user's own temporary folder, with a trailing separator:
// ($TMPDIR or /tmp)/corvale-zintra-<uid>/, created mode 0700 when missing.
// Fails (ERROR_ACCESS_DENIED) when the name is taken by anything that is not a
// folder of this user, so nobody else can plant files in it.
bool GetTempPath(std::string& path);

// Creates a new empty file of a unique name in folder and answers its path.
bool GetTempFileName(const std::string& folder, const std::string& prefix, std::string& path);

} // namespace win32
