/*
 * Keeps a stack of file names, shared by all scopes, to complete fault messages.
 */
#include "game/gui/SourceFileScope.h"

#include <vector>

namespace {

std::vector<std::string>& Files()
{
    static std::vector<std::string> files;
    return files;
}

} // namespace

SourceFileScope::SourceFileScope(const std::string& fileName) { Files().push_back(fileName); }

// Removes the newest name, so scopes must end in reverse order of creation.
SourceFileScope::~SourceFileScope() { Files().pop_back(); }

std::string SourceFileScope::InFile(const std::string& text)
{
    return Files().empty() ? text : text + " in " + Files().back();
}
