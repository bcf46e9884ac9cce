/*
 * Keeps the names of open files as a stack: construction pushes and destruction pops the last
 * name, whichever it is, so contexts must end in reverse order of creation.
 */
#include "game/core/failure/FailureContext.h"

#include <vector>

namespace {

std::vector<std::string>& OpenFiles()
{
    static std::vector<std::string> files;
    return files;
}

} // namespace

FailureContext::FailureContext(const std::string& fileName) { OpenFiles().push_back(fileName); }

FailureContext::~FailureContext() { OpenFiles().pop_back(); }

std::string FailureContext::Describe()
{
    std::string text;
    const std::vector<std::string>& files = OpenFiles();
    for (auto i = files.rbegin(); i != files.rend(); ++i)
        text += "\nwhile reading " + *i;
    return text;
}
