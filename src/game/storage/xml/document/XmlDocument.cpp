#include "game/storage/xml/document/XmlDocument.h"

#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/core/files/FileFailureText.h"
#include "game/storage/xml/document/XmlOutText.h"

#include <cerrno>

namespace {

XmlDocument::SaveStepHook& saveStepHook()
{
    static XmlDocument::SaveStepHook hook;
    return hook;
}

// What the writer's report says failed and why (the file and the system's
// reason), without its title and the place in the code.
std::string WriteFailureHead(const std::string& report)
{
    static const std::string ERROR_TITLE = "Error: ";
    std::string head = report.substr(0, report.find("\n\n"));
    return head.rfind(ERROR_TITLE, 0) == 0 ? head.substr(ERROR_TITLE.size()) : head;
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

void XmlDocument::RestoreInterruptedSave(const std::string& fileName) { win32::RestoreInterruptedSave(fileName); }

void XmlDocument::Save(const std::string& fileName)
{
    const std::string newName = win32::SafeSaveNewName(fileName);
    // The writer's failure (a full disk) is taken here, so that the new file
    // is gone and the old one still in place when it is reported.
    std::string writeFailure;
    auto writeNew = [this, &writeFailure](const std::string& name) {
        try {
            AssertionThrowScope scope;
            ObjectSmartPointer<XmlOutText> out(new XmlOutText(name));
            Write(ObjectWeakPointer<XmlOutText>(out));
            out->Close();
            return true;
        } catch (const AssertionFailedException& failure) {
            writeFailure = failure.GetText();
            return false;
        }
    };
    win32::SafeSaveResult result = win32::SaveFileSafely(fileName, writeNew, &XmlDocument::SaveStepFails);
    // The failed step's reason, which the save keeps across its clean-up.
    int reason = errno;
    switch (result) {
    case win32::SAFE_SAVE_FLUSH_FAILED: REPORT_ERROR("Could not flush " + newName + " to disk"); break;
    case win32::SAFE_SAVE_RENAME_FAILED: REPORT_ERROR(FileFailureText::Renaming(newName, fileName, reason)); break;
    case win32::SAFE_SAVE_WRITE_FAILED:
        REPORT_ERROR(fileName + " cannot be saved and keeps what it held: " + WriteFailureHead(writeFailure));
        break;
    case win32::SAFE_SAVE_DONE: break;
    }
}
