#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class MovieTextSource;
class XmlElement;

// The text blocks of the movie being played, read from its text files and
// kept by id; the movie resource registry holds one and empties it with the
// rest of a movie's resources.
class MovieEditorTextTable {
public:
    // Reads one file and adds its blocks (AddText); false when a block failed.
    using FileReader = std::function<bool(const std::string& path, bool keepGoing)>;

    // Reads every file not read since the last Clear, through the reader given
    // or else as a file of text blocks. With keepGoing a block that fails is
    // left out and the answer is false; without, a failure ends the program
    // like any other.
    bool LoadTexts(const std::vector<std::string>& paths, bool keepGoing, const FileReader& reader = FileReader());
    // The id itself when free, else the id followed by the first free number
    // from 1 up: a repeated id gets a numbered twin instead of replacing the first.
    std::string MakeUniqueTextId(const std::string& id) const;
    ObjectSmartPointer<MovieTextSource> GetText(const std::string& textId) const;
    void AddText(const std::string& id, ObjectSmartPointer<MovieTextSource> text);
    bool HasText(const std::string& textId) const { return _texts.count(textId) != 0; }
    bool IsEmpty() const { return _texts.empty(); }
    void Clear();

private:
    void ReadFile(const std::string& path, bool keepGoing, bool& result);
    void AddBlock(ObjectWeakPointer<XmlElement> block);

    std::map<std::string, ObjectSmartPointer<MovieTextSource>> _texts;
    std::set<std::string> _loadedTextFiles;
};
