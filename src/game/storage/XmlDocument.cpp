#include "game/storage/XmlDocument.h"

#include "game/storage/XmlOutText.h"
#include "platform/win32/DiskFlush.h"
#include "platform/win32/FileSystem.h"

namespace {

XmlDocument::SaveStepHook& saveStepHook()
{
    static XmlDocument::SaveStepHook hook;
    return hook;
}

} // namespace

XmlDocument::XmlDocument() = default;

XmlDocument::XmlDocument(ObjectSmartPointer<XmlElement> root)
{
    ASSERT(root != NULL);
    _declaration = ObjectSmartPointer<XmlDeclaration>(new XmlDeclaration);
    _prolog = ObjectSmartPointer<XmlMisc>(new XmlMisc);
    _root = root;
    _epilog = ObjectSmartPointer<XmlMisc>(new XmlMisc);
}

ObjectWeakPointer<XmlElement> XmlDocument::GetRootElement() { return ObjectWeakPointer<XmlElement>(_root); }

void XmlDocument::Write(ObjectWeakPointer<XmlOutText> out)
{
    if (_declaration != NULL)
        _declaration->Write(out);
    if (_prolog != NULL)
        _prolog->Write(out);
    if (_root != NULL)
        _root->Write(out);
    if (_epilog != NULL)
        _epilog->Write(out);
}

void XmlDocument::SetSaveStepHook(SaveStepHook hook) { saveStepHook() = std::move(hook); }

bool XmlDocument::SaveStepFails(int step)
{
    const SaveStepHook& hook = saveStepHook();
    return hook && hook(step);
}

void XmlDocument::RestoreInterruptedSave(const std::string& fileName)
{
    // Fails harmlessly when N exists or there is no backup.
    win32::MoveFile(fileName + ".bak", fileName);
}

void XmlDocument::Save(const std::string& fileName)
{
    const std::string backupName = fileName + ".bak";
    const std::string newName = fileName + ".new";

    // Failures of the first three steps are expected (no file yet, no backup yet) and ignored.
    if (!SaveStepFails(SAVE_RESTORE_BACKUP))
        RestoreInterruptedSave(fileName);
    if (!SaveStepFails(SAVE_DELETE_BACKUP))
        win32::DeleteFile(backupName);
    if (!SaveStepFails(SAVE_KEEP_BACKUP))
        win32::MoveFile(fileName, backupName);

    {
        ObjectSmartPointer<XmlOutText> out(new XmlOutText(newName));
        Write(ObjectWeakPointer<XmlOutText>(out));
        out->Close();
    }

    // The rename must not reach the disk before the content does, or a power
    // cut could leave an empty file under the name.
    if (SaveStepFails(SAVE_FLUSH_NEW) || !win32::FlushFileToDisk(newName)) {
        REPORT_ERROR("Could not flush " + newName + " to disk");
        return;
    }
    if (SaveStepFails(SAVE_RENAME_NEW) || !win32::MoveFile(newName, fileName)) {
        REPORT_ERROR("\xCD\xE5\x20\xF3\xE4\xE0\xEB\xEE\xF1\xFC\x20\xEF\xE5\xF0\xE5\xE8\xEC\xE5\xED\xEE\xE2\xE0\xF2\xFC\x20" +
                     newName + "\x20\xE2\x20" + fileName);
        return;
    }
    // The new entry only; a folder that cannot be flushed still holds a complete file.
    if (!SaveStepFails(SAVE_FLUSH_FOLDER))
        win32::FlushFolderOfFile(fileName);
}
