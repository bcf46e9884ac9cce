/*
 * Carries out file and folder operations on POSIX calls for callers that pass Windows-style paths.
 * Most operations first send their paths through NativePath, which swaps the separators and, if
 * nothing exists under that spelling, looks the parts up folder by folder without regard to case.
 * A failed system call leaves its reason in errno, and FailFromErrno turns that into the last
 * error, so cleanup in between has to save and restore errno. OpenFile wraps read-only text
 * streams in a second stream that translates line ends.
 */
#include "platform/win32/files/FileSystem.h"

#include "platform/win32/files/FileNames.h"
#include "platform/win32/process/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win32 {

namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    // lstat does not follow links, so a dangling link still counts as existing and keeps its name
    // as written.
    return lstat(path.c_str(), &info) == 0;
}

std::string Slashes(const std::string& path)
{
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// The entry of folder whose name equals part but for case; empty when none.
std::string FindIgnoringCase(const std::string& folder, const std::string& part)
{
    // An empty folder stands for the start of a relative path, which is the current folder.
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return {};
    std::string best;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        // readdir gives no fixed order, so the smallest name in byte order is taken to make the
        // choice repeatable: of "data" and "Data" it is "Data".
        if (EqualIgnoringCase(name, part) && (best.empty() || name < best))
            best = name;
    }
    closedir(dir);
    return best;
}

// Walks the path from the left; at each turn resolved is empty or ends in a slash, so a part can
// be appended directly. For "/data/MAPS/a.txt" with "/data/Maps" on disk, "data" passes as
// written, "MAPS" becomes "Maps", and "a.txt" is then looked up in "/data/Maps/".
std::string ResolveIgnoringCase(const std::string& path)
{
    std::string resolved;
    std::size_t at = 0;
    while (at < path.size() && path[at] == '/')
        resolved += path[at++];
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(at, end - at);
        // Empty parts (from doubled slashes) and dot parts need no lookup. A part that exists as
        // written is kept even when another spelling of it exists too.
        if (!part.empty() && part != "." && part != ".." && !Exists(resolved + part)) {
            std::string found = FindIgnoringCase(resolved, part);
            if (found.empty())
                return resolved + path.substr(at); // the rest as written
            part = found;
        }
        resolved += part;
        if (end < path.size())
            resolved += '/';
        // After the last part this is one past path.size(), which ends the loop as well.
        at = end + 1;
    }
    return resolved;
}

bool Fail(std::uint32_t code)
{
    SetLastError(code);
    return false;
}

// Takes errno as it is on entry, so no call that may change it can stand between the failure and
// this one. existsCode lets CopyFile ask for a different error than the other operations when a
// name is taken.
bool FailFromErrno(const std::string& path, std::uint32_t existsCode = ERROR_ALREADY_EXISTS)
{
    return Fail(ErrorFromErrno(errno, path.c_str(), existsCode));
}

// Text-mode reading: a CR directly followed by LF reads as LF.
ssize_t TextRead(void* cookie, char* buffer, size_t size)
{
    std::FILE* raw = static_cast<std::FILE*>(cookie);
    size_t count = 0;
    // size counts translated bytes, so a call may consume up to twice as many from raw.
    while (count < size) {
        int c = std::getc(raw);
        if (c == EOF)
            break;
        // Only the byte after a CR decides. One that is not LF is pushed back and examined afresh,
        // so CR CR LF reads as CR LF.
        if (c == '\r') {
            int next = std::getc(raw);
            if (next == '\n')
                c = '\n';
            else if (next != EOF)
                std::ungetc(next, raw);
        }
        buffer[count++] = char(c);
    }
    // An error counts only when no byte came before it; otherwise the bytes already read are
    // delivered. Zero without an error is the end of the file.
    if (count == 0 && std::ferror(raw))
        return -1;
    return ssize_t(count);
}

// Moves raw itself, so offsets count the CRs that TextRead drops. The cookie interface expects the
// new offset written back through position.
int TextSeek(void* cookie, off64_t* position, int whence)
{
    std::FILE* raw = static_cast<std::FILE*>(cookie);
    if (fseeko(raw, *position, whence) != 0)
        return -1;
    off_t now = ftello(raw);
    if (now < 0)
        return -1;
    *position = now;
    return 0;
}

int TextClose(void* cookie) { return std::fclose(static_cast<std::FILE*>(cookie)); }

// Takes over raw: on success closing the returned stream closes it through TextClose, on failure
// it is closed here. The caller must not close it in either case.
std::FILE* OpenTextReader(std::FILE* raw)
{
    cookie_io_functions_t functions{};
    functions.read = TextRead;
    functions.seek = TextSeek;
    functions.close = TextClose;
    std::FILE* text = fopencookie(raw, "r", functions);
    if (!text) {
        std::fclose(raw);
        return nullptr;
    }
    // Unbuffered, so that tell answers the position in the file itself.
    std::setvbuf(text, nullptr, _IONBF, 0);
    return text;
}

// write may accept fewer bytes than asked, so the loop goes on with the rest. On false, errno
// still holds the reason from write, which CopyFile reports.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// An empty HOME counts as unset. The result is empty when the password database gives no folder
// either.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    // getpwuid_r puts the strings of entry into this buffer, so pw_dir is valid only as long as it
    // lives; the return copies it.
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

} // namespace

bool EqualIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

// Compares upper-cased bytes, then length, then the bytes as they are. The last step gives names
// that differ only in case a fixed order: "a", "B", "b".
bool NameLess(const std::string& a, const std::string& b)
{
    std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        // Unsigned, so that bytes from 0x80 up sort after ASCII where char is signed.
        unsigned char x = static_cast<unsigned char>(UpperAscii(a[i]));
        unsigned char y = static_cast<unsigned char>(UpperAscii(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

std::uint32_t AttributesOf(const std::string& nativePath, const std::string& name)
{
    struct stat info;
    // stat describes what a link leads to; lstat steps in for a dangling link, which is still an
    // entry of its folder.
    if (stat(nativePath.c_str(), &info) != 0 && lstat(nativePath.c_str(), &info) != 0)
        return INVALID_FILE_ATTRIBUTES;
    std::uint32_t attributes = 0;
    if (S_ISDIR(info.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else if (access(nativePath.c_str(), W_OK) != 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    // FILE_ATTRIBUTE_NORMAL is answered only by itself, when no other bit applies.
    return attributes ? attributes : std::uint32_t(FILE_ATTRIBUTE_NORMAL);
}

std::string NativePath(const std::string& path)
{
    std::string native = Slashes(path);
    // The spelling as written wins, which also avoids reading folders when the caller has the case
    // right.
    if (native.empty() || Exists(native))
        return native;
    return ResolveIgnoringCase(native);
}

std::FILE* OpenFile(const std::string& path, const std::string& mode)
{
    if (path.empty() || mode.empty()) {
        errno = ENOENT;
        Fail(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::string native = NativePath(path);
    // Opening a pipe waits for its other end, which may never come: a pipe
    // put in a data file's place would hang its reader, signals and all.
    struct stat named;
    if (stat(native.c_str(), &named) == 0 && S_ISFIFO(named.st_mode)) {
        errno = EINVAL;
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // "t" is no mode letter of the system's fopen: "rt" opens as "r" and gets its translation
    // below.
    std::string systemMode;
    for (char c : mode)
        if (c != 't')
            systemMode += c;
    std::FILE* file = std::fopen(native.c_str(), systemMode.c_str());
    if (!file) {
        // Translating the reason may look at the folder, which must not change it.
        int reason = errno;
        FailFromErrno(native);
        errno = reason;
        return nullptr;
    }
    // fopen can succeed on a folder in a reading mode, and only the reads would fail; checking
    // here makes the open fail instead.
    struct stat info;
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        Fail(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // "r" and "rt" get the translating wrapper. "rb", "r+" and the writing modes get the plain
    // stream, so "r+" shows CRs as they are.
    bool textReadOnly = mode[0] == 'r' && mode.find('b') == std::string::npos && mode.find('+') == std::string::npos;
    if (!textReadOnly)
        return file;
    std::FILE* text = OpenTextReader(file);
    // OpenTextReader has already closed file at this point.
    if (!text)
        Fail(ERROR_NOT_ENOUGH_MEMORY);
    return text;
}

std::uint32_t GetFileAttributes(const std::string& path)
{
    std::string native = NativePath(path);
    // Without its trailing slashes "maps/.cache/" yields the name ".cache", which AttributesOf
    // needs to see the leading dot. A lone "/" stays and yields an empty name.
    std::string trimmed = native;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    auto slash = trimmed.rfind('/');
    std::uint32_t attributes = AttributesOf(native, slash == std::string::npos ? trimmed : trimmed.substr(slash + 1));
    // errno is still the one lstat left in AttributesOf.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        FailFromErrno(native);
    return attributes;
}

bool MoveFile(const std::string& from, const std::string& to)
{
    std::string source = NativePath(from);
    std::string target = NativePath(to);
    // The flag makes the check and the rename one step, so a target that appears at the last
    // moment is not overwritten.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL and ENOSYS lead on to the fallback; other errors end here. The path reported is the
    // target when its name is taken, else the source.
    if (errno != EINVAL && errno != ENOSYS)
        return FailFromErrno(errno == EEXIST ? target : source);
    // A file system without the no-replace rename: a hard link also refuses to
    // replace, and then the old name goes.
    struct stat info;
    if (lstat(source.c_str(), &info) != 0)
        return FailFromErrno(source);
    // Folders cannot be hard-linked, so the fallback has no way to move them. A link to a folder
    // passes, since lstat looks at the link itself.
    if (S_ISDIR(info.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (link(source.c_str(), target.c_str()) != 0)
        return FailFromErrno(errno == EEXIST ? target : source);
    // If the old name cannot go, the new one is taken back, so that the file does not stay under
    // both. errno is saved because the second unlink may change it.
    if (unlink(source.c_str()) != 0) {
        int error = errno;
        unlink(target.c_str());
        errno = error;
        return FailFromErrno(source);
    }
    return true;
}

bool LinkFile(const std::string& existing, const std::string& to)
{
    std::string source = NativePath(existing);
    std::string target = NativePath(to);
    if (link(source.c_str(), target.c_str()) == 0)
        return true;
    return FailFromErrno(errno == EEXIST ? target : source);
}

bool ReplaceFile(const std::string& from, const std::string& to)
{
    std::string source = NativePath(from);
    std::string target = NativePath(to);
    if (rename(source.c_str(), target.c_str()) == 0)
        return true;
    return FailFromErrno(source);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists)
{
    std::string source = NativePath(from);
    std::string target = NativePath(to);
    int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return FailFromErrno(source);
    struct stat sourceInfo;
    // open also succeeds on a folder, so the type is checked on the descriptor. The mode read here
    // serves the new file below.
    if (fstat(in, &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode)) {
        close(in);
        return Fail(ERROR_ACCESS_DENIED);
    }
    // Not truncated on open: the target may turn out to be the source itself.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    // The permission bits, less the umask, apply only to a file created here; an existing target
    // keeps its own. O_EXCL makes the failIfExists check part of the creation.
    int out = open(target.c_str(), flags, sourceInfo.st_mode & 0777);
    if (out < 0) {
        int error = errno;
        close(in);
        errno = error;
        return FailFromErrno(target, ERROR_FILE_EXISTS);
    }
    struct stat targetInfo;
    // Equal device and inode numbers mean one file, even when a hard link or symbolic link makes
    // the paths differ.
    if (fstat(out, &targetInfo) != 0 ||
        (targetInfo.st_dev == sourceInfo.st_dev && targetInfo.st_ino == sourceInfo.st_ino)) {
        close(in);
        close(out);
        return Fail(ERROR_SHARING_VIOLATION);
    }
    // The old content may go only now that source and target are known to be different files.
    bool ok = ftruncate(out, 0) == 0;
    std::vector<char> buffer(1 << 16);
    while (ok) {
        ssize_t got = read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes is the end of the source and means success; a negative count is a read error.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = WriteAll(out, buffer.data(), size_t(got));
    }
    // Saved before the closes can overwrite it; it has a meaning only when ok is false.
    int error = errno;
    close(in);
    // Some write errors show only at close, so its result belongs to the copy. It stands first in
    // the condition so that out is closed even after a failure, whose own error is then kept.
    if (close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok)
        return true;
    // A copy that stopped half-way must not pass for the file.
    if (failIfExists)
        unlink(target.c_str());
    errno = error;
    return FailFromErrno(target);
}

bool DeleteFile(const std::string& path)
{
    std::string native = NativePath(path);
    if (unlink(native.c_str()) == 0)
        return true;
    return FailFromErrno(native);
}

bool CreateDirectory(const std::string& path)
{
    std::string native = NativePath(path);
    if (mkdir(native.c_str(), 0777) == 0)
        return true;
    // Translating the reason may look at the folder, which must not change it.
    int reason = errno;
    FailFromErrno(native);
    errno = reason;
    return false;
}

bool RemoveDirectory(const std::string& path)
{
    std::string native = NativePath(path);
    // rmdir removes empty folders only, so a folder with content fails and keeps it.
    if (rmdir(native.c_str()) == 0)
        return true;
    return FailFromErrno(native);
}

bool SetCurrentDirectory(const std::string& path)
{
    std::string native = NativePath(path);
    if (chdir(native.c_str()) == 0)
        return true;
    return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno, native.c_str()));
}

std::string GetCurrentDirectory()
{
    std::vector<char> buffer(256);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()))
            return buffer.data();
        // ERANGE means the buffer is too small, and it doubles from 256 to 512 and so on; any
        // other error ends with an empty string.
        if (errno != ERANGE) {
            FailFromErrno({});
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

unsigned GetCurrentDirectory(unsigned bufferLength, char* buffer)
{
    std::string directory = GetCurrentDirectory();
    if (directory.empty())
        return 0;
    // For "/home/u" (7 characters) a length of 7 writes nothing and answers 8, while a length of 8
    // copies and answers 7.
    if (!buffer || bufferLength < directory.size() + 1)
        return unsigned(directory.size() + 1);
    std::memcpy(buffer, directory.c_str(), directory.size() + 1);
    return unsigned(directory.size());
}

bool PathCanonicalize(std::string& result, const std::string& path)
{
    if (path.size() >= MAX_PATH)
        return Fail(ERROR_FILENAME_EXCED_RANGE);
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    std::string root;
    std::size_t at = 0;
    if (!path.empty() && isSeparator(path[0])) {
        // A run of leading separators shrinks to one, in the style of the first.
        root = path[0] == '/' ? "/" : "\\";
        while (at < path.size() && isSeparator(path[at]))
            ++at;
    }
    // Used as a stack: "a\b\..\c" pushes "a" and "b", drops "b" at the ".." and ends as "a\c".
    std::vector<std::string> parts;
    bool trailingSeparator = false;
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        std::string part = path.substr(at, end - at);
        // Holds for the last part read, even one that is not kept: "a\b\.." gives "a", but
        // "a\b\..\" gives "a\".
        trailingSeparator = end < path.size();
        while (end < path.size() && isSeparator(path[end]))
            ++end;
        at = end;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // A ".." already on top cannot be cancelled by another, so "..\..\a" keeps both.
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (root.empty())
                parts.push_back(part);
            continue;
        }
        parts.push_back(part);
    }
    std::string canonical = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            canonical += '\\';
        canonical += parts[i];
    }
    // Without parts the root is itself a separator and must not get a second one.
    if (trailingSeparator && !parts.empty())
        canonical += '\\';
    if (canonical.empty())
        canonical = "\\";
    if (canonical.size() >= MAX_PATH)
        return Fail(ERROR_FILENAME_EXCED_RANGE);
    // Assigned only on success and after the last use of path, so both may be the same string.
    result = canonical;
    return true;
}

namespace {

// An XDG base folder: the variable when it holds an absolute path, else the
// folder under the home folder.
bool XdgFolderPath(const char* variable, const char* underHome, std::string& path)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        path = value;
    } else {
        std::string home = HomeFolder();
        if (home.empty())
            return Fail(ERROR_PATH_NOT_FOUND);
        path = home + underHome;
    }
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return true;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    // The "b" is needed for the check below too: the text wrapper is a cookie stream without a
    // descriptor, and fstat needs one.
    std::FILE* file = OpenFile(path, "rb");
    if (!file)
        return false;
    // A device in a file's place (a link to /dev/zero) never ends: reading it
    // whole would hang its reader while its memory grows.
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        errno = EINVAL;
        return Fail(ERROR_ACCESS_DENIED);
    }
    // Until here bytes keeps its old content; a read error later leaves the part read so far in
    // it.
    bytes.clear();
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    // fread returns 0 both at the end and on an error; ferror tells them apart and must be asked
    // before fclose.
    bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read || Fail(ERROR_GEN_FAILURE);
}

bool GetAppDataFolderPath(std::string& path) { return XdgFolderPath("XDG_DATA_HOME", "/.local/share", path); }

bool GetConfigFolderPath(std::string& path) { return XdgFolderPath("XDG_CONFIG_HOME", "/.config", path); }

bool GetHomeFolderPath(std::string& path)
{
    path = HomeFolder();
    return !path.empty() || Fail(ERROR_PATH_NOT_FOUND);
}

bool GetTempPath(std::string& path)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    std::string folder = base + (base == "/" ? "" : "/") + "corvale-zintra-" + std::to_string(getuid());
    // EEXIST is the normal case after the first call; the checks below decide whether that folder
    // will do.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return FailFromErrno(folder);
    struct stat info;
    // lstat, so that a link under this name fails the folder test even if it leads to a folder of
    // this user.
    if (lstat(folder.c_str(), &info) != 0)
        return FailFromErrno(folder);
    if (!S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return Fail(ERROR_ACCESS_DENIED);
    // A folder that was already there may carry other permission bits.
    if ((info.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0)
        return FailFromErrno(folder);
    path = folder + "/";
    return true;
}

bool GetTempFileName(const std::string& folder, const std::string& prefix, std::string& path)
{
    std::string native = NativePath(folder);
    if (!native.empty() && native.back() != '/')
        native += '/';
    // At most three characters of the prefix are used. mkostemps fills in the six X's in place,
    // and its 4 is the length of ".tmp" behind them.
    std::string pattern = native + prefix.substr(0, 3) + "XXXXXX.tmp";
    int fd = mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return FailFromErrno(native);
    // The empty file stays on disk and so keeps the name taken.
    close(fd);
    path = pattern;
    return true;
}

} // namespace win32
