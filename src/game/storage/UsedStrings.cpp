/*
 * Gathers string names over many development runs. The constructor loads the earlier list,
 * AddString extends it in memory, and only Save writes it back, so names added after the last Save
 * are lost. The set drops duplicates and keeps the names sorted in the file.
 */
#include "game/storage/UsedStrings.h"

#include "game/core/failure/Assert.h"
#include "game/storage/store/DevelopmentModeKey.h"
#include "game/storage/xml/document/XmlDocument.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "platform/win32/files/FileSystem.h"

#include <cstdio>

UsedStrings::UsedStrings(const std::string& fileName)
    : _fileName(fileName), _isDev(new PermanentVariableOrDef<Global, bool>(DevelopmentModeKey::DEV, false))
{
    if (!_isDev->GetValue())
        return;
    // A save cut short leaves the list only in its backup; taken for a first run,
    // the next saves would drop it.
    XmlDocument::RestoreInterruptedSave(_fileName);
    // Only tests that the file can be opened: without one the list starts empty and no reader is
    // made. The handle is closed before the reader takes the same file.
    std::FILE* file = win32::OpenFile(_fileName, "rb");
    if (file == nullptr)
        return;
    std::fclose(file);

    ObjectSmartPointer<XmlDocumentRead> document(new XmlDocumentRead(_fileName));
    ObjectWeakPointer<XmlElement> rootXml = document->GetRootElement();
    ASSERT(rootXml != NULL);
    for (ObjectWeakPointer<XmlElement> stringXml = rootXml->GetFirstChildElement("string"); stringXml != NULL;
         stringXml = stringXml->GetNextElement("string"))
        _strings.insert(stringXml->GetStringAttribute("id"));
}

void UsedStrings::AddString(const std::string& name)
{
    if (_isDev->GetValue())
        _strings.insert(name);
}

void UsedStrings::Save()
{
    if (!_isDev->GetValue())
        return;
    ObjectSmartPointer<XmlElement> rootXml(new XmlElement("strings"));
    // Writes the complete set, not just the new names, so the names loaded at the start must still
    // be in it.
    for (const std::string& name : _strings) {
        ObjectSmartPointer<XmlElement> stringXml(new XmlElement("string"));
        stringXml->SetAttribute("id", name);
        rootXml->AddChildNode(stringXml);
    }
    ObjectSmartPointer<XmlDocument> document(new XmlDocument(rootXml));
    document->Save(_fileName);
}
