#pragma once
#include "game/core/ObjectSmartPointer.h"
#include "game/core/ObjectWeakPointer.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class MovieEditorTextResource;
class XmlElement;

// The text blocks of the movie being played, read from its text files and
// kept by id; the movie resource registry holds one and empties it with the
// rest of a movie's resources.
class MovieEditorTextTable {
public:
    // Reads every file not read since the last Clear. With keepGoing a block
    // that fails is left out and the answer is false; without, a failure ends
    // the program like any other.
    bool LoadTexts(const std::vector<std::string>& paths, bool keepGoing);
    // The id itself when free, else the id followed by the first free number
    // from 1 up: a repeated id gets a numbered twin instead of replacing the first.
    std::string MakeUniqueTextId(const std::string& id) const;
    ObjectSmartPointer<MovieEditorTextResource> GetText(const std::string& textId) const;
    bool HasText(const std::string& textId) const { return _texts.count(textId) != 0; }
    void Clear();

private:
    void ReadFile(const std::string& path, bool keepGoing, bool& result);
    void AddBlock(ObjectWeakPointer<XmlElement> block);

    std::map<std::string, ObjectSmartPointer<MovieEditorTextResource>> _texts;
    std::set<std::string> _loadedTextFiles;
};
