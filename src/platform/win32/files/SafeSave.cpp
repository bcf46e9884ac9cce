#include "platform/win32/files/SafeSave.h"

#include "platform/win32/files/DiskFlush.h"
#include "platform/win32/files/FileSystem.h"
#include "platform/win32/files/SaveLock.h"
#include "platform/win32/process/LastError.h"

#include <cerrno>
#include <sys/stat.h>
#include <cstdio>

namespace win32 {

namespace {

bool Fails(const SafeSaveStepFails& stepFails, int step) { return stepFails && stepFails(step); }

// Keeps the reason of a failed step (errno and the last error) for the caller
// across the clean-up after it.
class KeepError {
public:
    KeepError() : _errno(errno), _lastError(GetLastError()) {}
    ~KeepError()
    {
        errno = _errno;
        SetLastError(_lastError);
    }
    KeepError(const KeepError&) = delete;
    KeepError& operator=(const KeepError&) = delete;

private:
    int _errno;
    std::uint32_t _lastError;
};

// After a failed step: the new content goes, and the old one is the file's
// again where it had to be moved aside (no second names on the file system).
void KeepTheOld(const std::string& fileName, const std::string& backupName, const std::string& newName)
{
    // Only a file of ours goes: a name that links elsewhere (a device put in
    // its place, as a full disk's stand-in) stays, so that it fails the next
    // save as it failed this one.
    struct stat entry {};
    if (lstat(newName.c_str(), &entry) != 0 || S_ISREG(entry.st_mode))
        DeleteFile(newName);
    // Fails harmlessly when the file is still in place.
    MoveFile(backupName, fileName);
}

} // namespace

std::string SafeSaveNewName(const std::string& fileName) { return fileName + ".new"; }

void RestoreInterruptedSave(const std::string& fileName)
{
    // Not in the middle of another process's save, whose N is missing while
    // it writes N.new.
    SaveLock lock(fileName);
    // Fails harmlessly when N exists or there is no backup.
    MoveFile(fileName + ".bak", fileName);
}

SafeSaveResult SaveFileSafely(const std::string& fileName,
                              const std::function<bool(const std::string& newName)>& writeNew,
                              const SafeSaveStepFails& stepFails)
{
    const std::string backupName = fileName + ".bak";
    const std::string newName = SafeSaveNewName(fileName);
    // One save of the file at a time, whichever process makes it: another's
    // steps would move this one's backup, or write into its N.new.
    SaveLock lock(fileName);

    if (!Fails(stepFails, SAFE_SAVE_RESTORE_BACKUP))
        RestoreInterruptedSave(fileName);
    if (!Fails(stepFails, SAFE_SAVE_DELETE_BACKUP))
        DeleteFile(backupName);
    // The backup is a second name of the old content, which stays under its
    // own until the new content replaces it in one step: there is never a
    // moment without the file. A file system without such names has the old
    // content moved aside instead.
    if (!Fails(stepFails, SAFE_SAVE_KEEP_BACKUP) && !LinkFile(fileName, backupName) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
        MoveFile(fileName, backupName);

    // What cannot be written whole (a full disk) is not kept: the old content
    // stays the file's.
    if (!writeNew(newName)) {
        KeepError kept;
        KeepTheOld(fileName, backupName, newName);
        return SAFE_SAVE_WRITE_FAILED;
    }

    // The rename must not reach the disk before the content does, or a power
    // cut could leave an empty file under the name.
    if (Fails(stepFails, SAFE_SAVE_FLUSH_NEW) || !FlushFileToDisk(newName)) {
        KeepError kept;
        KeepTheOld(fileName, backupName, newName);
        return SAFE_SAVE_FLUSH_FAILED;
    }
    // A rename refused by the step hook has no reason of its own: none that
    // an earlier step left may pass for one.
    errno = 0;
    if (Fails(stepFails, SAFE_SAVE_RENAME_NEW) || !ReplaceFile(newName, fileName)) {
        KeepError kept;
        KeepTheOld(fileName, backupName, newName);
        return SAFE_SAVE_RENAME_FAILED;
    }
    // The new entry only; a folder that cannot be flushed still holds a complete file.
    if (!Fails(stepFails, SAFE_SAVE_FLUSH_FOLDER))
        FlushFolderOfFile(fileName);
    return SAFE_SAVE_DONE;
}

SafeSaveResult WriteFileSafely(const std::string& fileName, const std::string& content,
                               const SafeSaveStepFails& stepFails)
{
    return SaveFileSafely(
        fileName,
        [&](const std::string& newName) {
            // What fails below leaves its reason for the caller; the ignored
            // failures of the steps before must not pass for it.
            errno = 0;
            std::FILE* file = OpenFile(newName, "wb");
            if (!file)
                return false;
            // A failing write step writes half, as a full disk would.
            std::size_t size = Fails(stepFails, SAFE_SAVE_WRITE_NEW) ? content.size() / 2 : content.size();
            bool written = std::fwrite(content.data(), 1, size, file) == size && size == content.size();
            return std::fclose(file) == 0 && written;
        },
        stepFails);
}

} // namespace win32
