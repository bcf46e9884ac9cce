/*
 * Loads movie texts from XML files and hands them out by id. LoadTexts passes each path not loaded
 * yet either to the caller's reader or to ReadFile, which walks the root's text blocks and gives
 * them to AddBlock; AddBlock picks a free id and stores a MovieEditorTextResource built from the
 * block. The map of texts and the set of loaded paths are emptied together by Clear, after which
 * the same files can be read again.
 */
#include "game/movies/resources/MovieEditorTextTable.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/movies/resources/MovieEditorTextResource.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"

#include <algorithm>

namespace {

const char* const BLOCK = "text";

} // namespace

bool MovieEditorTextTable::LoadTexts(const std::vector<std::string>& paths, bool keepGoing, const FileReader& reader)
{
    bool result = true;
    for (const std::string& path : paths) {
        // The path is recorded before the file is read, so a file that failed is skipped too until
        // Clear, and a later call no longer reports its failure.
        if (!_loadedTextFiles.insert(path).second)
            continue;
        if (reader) {
            if (!reader(path, keepGoing))
                result = false;
        } else {
            ReadFile(path, keepGoing, result);
        }
    }
    return result;
}

void MovieEditorTextTable::ReadFile(const std::string& path, bool keepGoing, bool& result)
{
    ObjectSmartPointer<XmlDocumentRead> document;
    if (keepGoing) {
        // A broken file is one more failure to go on after.
        AssertionThrowScope scope;
        try {
            document = ObjectSmartPointer<XmlDocumentRead>(new XmlDocumentRead(path));
        } catch (const AssertionFailedException&) {
            result = false;
            return;
        }
    } else {
        document = ObjectSmartPointer<XmlDocumentRead>(new XmlDocumentRead(path));
    }
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    if (root == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> block = root->GetFirstChildElement(BLOCK); block != NULL;
         block = block->GetNextElement(BLOCK)) {
        if (!keepGoing) {
            AddBlock(block);
            continue;
        }
        // The entry is stored last, so a failed block leaves nothing behind.
        AssertionThrowScope scope;
        try {
            AddBlock(block);
        } catch (const AssertionFailedException&) {
            result = false;
        }
    }
}

void MovieEditorTextTable::AddBlock(ObjectWeakPointer<XmlElement> block)
{
    std::string id = block->GetStringAttribute("id");
    // Blanks become underscores before the uniqueness test, so "my title" and "my_title" compete
    // for one id and the second is stored as my_title1.
    std::replace(id.begin(), id.end(), ' ', '_');
    ObjectSmartPointer<MovieTextSource> text(new MovieEditorTextResource(block));
    _texts[MakeUniqueTextId(id)] = text;
}

std::string MovieEditorTextTable::MakeUniqueTextId(const std::string& id) const
{
    if (_texts.count(id) == 0)
        return id;
    // With n entries, one of them being id itself, at most n - 1 numbered names are taken, so one
    // of 1 to n is free. With a and a1 stored, n is 2 and a2 is returned.
    const std::size_t n = _texts.size();
    for (std::size_t number = 1; number <= n; ++number) {
        std::string candidate = id + std::to_string(number);
        if (_texts.count(candidate) == 0)
            return candidate;
    }
    ASSERT(false);
    return id;
}

ObjectSmartPointer<MovieTextSource> MovieEditorTextTable::GetText(const std::string& textId) const
{
    auto found = _texts.find(textId);
    ASSERT(_texts.count(textId) > 0);
    return found == _texts.end() ? ObjectSmartPointer<MovieTextSource>() : found->second;
}

void MovieEditorTextTable::AddText(const std::string& id, ObjectSmartPointer<MovieTextSource> text)
{
    _texts[id] = text;
}

void MovieEditorTextTable::Clear()
{
    _texts.clear();
    _loadedTextFiles.clear();
}
