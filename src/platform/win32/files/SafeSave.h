#pragma once
#include <functional>
#include <string>

// Replacing a file so that a crash or power cut at any moment leaves either the
// old or the new content under the name, never a part of one: the new content
// goes to N.new, is flushed, and replaces N in one rename after the old N has
// been kept as N.bak (a second name of it). A save that stopped half-way is
// repaired by the next. Saves of one file by several processes run one after
// the other (SaveLock).
namespace win32 {

// The steps of a safe save, in order.
enum SafeSaveStep {
    SAFE_SAVE_RESTORE_BACKUP = 1,
    SAFE_SAVE_DELETE_BACKUP,
    SAFE_SAVE_KEEP_BACKUP,
    SAFE_SAVE_WRITE_NEW,
    SAFE_SAVE_FLUSH_NEW,
    SAFE_SAVE_RENAME_NEW,
    SAFE_SAVE_FLUSH_FOLDER,
};

enum SafeSaveResult {
    SAFE_SAVE_DONE,
    SAFE_SAVE_WRITE_FAILED,
    SAFE_SAVE_FLUSH_FAILED,
    SAFE_SAVE_RENAME_FAILED,
};

// For tests: called before each step; answering true makes the step fail as a
// failing system call would. Empty: every step runs.
using SafeSaveStepFails = std::function<bool(int step)>;

// Where the new content is written before it replaces the file.
std::string SafeSaveNewName(const std::string& fileName);

// Puts N.bak back as N when N is missing (a save stopped after moving N
// aside). Whoever would otherwise treat a missing N as a first run calls this
// first; a safe save does it as its own first step.
void RestoreInterruptedSave(const std::string& fileName);

// Runs the sequence; writeNew writes the whole new content into the file it is
// given and answers whether that worked. The failures of the first three steps
// are expected (no file yet, no backup yet) and ignored; the writer checks the
// write step's hook itself. The old content stays as N.bak in every case, and
// under N too when a step fails (N.new is then removed).
SafeSaveResult SaveFileSafely(const std::string& fileName,
                              const std::function<bool(const std::string& newName)>& writeNew,
                              const SafeSaveStepFails& stepFails = nullptr);

// The sequence with these bytes as the new content.
SafeSaveResult WriteFileSafely(const std::string& fileName, const std::string& content,
                               const SafeSaveStepFails& stepFails = nullptr);

} // namespace win32
