#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/storage/xml/nodes/XmlDeclaration.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "game/storage/xml/nodes/XmlMisc.h"
#include "platform/win32/files/SafeSave.h"

#include <functional>
#include <string>

class XmlOutText;

// A root element with its declaration and the runs of comments before and after it.
class XmlDocument : public virtual Interface {
public:
    explicit XmlDocument(ObjectSmartPointer<XmlElement> root);

    ObjectWeakPointer<XmlElement> GetRootElement();
    void Write(ObjectWeakPointer<XmlOutText> out);

    // Writes the file as N.new beside N and renames it into place, keeping the
    // previous N as N.bak. A save that stopped half-way is repaired by the next.
    void Save(const std::string& fileName);

    // Puts N.bak back as N when N is missing (a save stopped after moving N
    // aside). Whoever would otherwise treat a missing N as a first run calls this
    // first; Save does it as its own first step.
    static void RestoreInterruptedSave(const std::string& fileName);

    // The steps of Save, in order.
    enum SaveStep {
        SAVE_RESTORE_BACKUP = win32::SAFE_SAVE_RESTORE_BACKUP,
        SAVE_DELETE_BACKUP = win32::SAFE_SAVE_DELETE_BACKUP,
        SAVE_KEEP_BACKUP = win32::SAFE_SAVE_KEEP_BACKUP,
        SAVE_WRITE_NEW = win32::SAFE_SAVE_WRITE_NEW,
        SAVE_FLUSH_NEW = win32::SAFE_SAVE_FLUSH_NEW,
        SAVE_RENAME_NEW = win32::SAFE_SAVE_RENAME_NEW,
        SAVE_FLUSH_FOLDER = win32::SAFE_SAVE_FLUSH_FOLDER,
    };
    // For tests: called before each step; answering true makes the step fail as
    // a failing system call would. An empty hook leaves every step alone.
    using SaveStepHook = std::function<bool(int step)>;
    static void SetSaveStepHook(SaveStepHook hook);
    static bool SaveStepFails(int step);

protected:
    // For the reader, which builds the four parts itself.
    XmlDocument();

    ObjectSmartPointer<XmlDeclaration> _declaration;
    ObjectSmartPointer<XmlMisc> _prolog;
    ObjectSmartPointer<XmlElement> _root;
    ObjectSmartPointer<XmlMisc> _epilog;
};
