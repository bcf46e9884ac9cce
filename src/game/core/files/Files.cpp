/*
 * Gathers the helpers for the working folder, text lines, directory listings, paths and bracketed
 * tokens. Apart from CurrentDirectory, which is filled once before main, they keep no state
 * between calls. Many checks are followed by a plain return, because a report can come back while
 * another exception is propagating; the code after a check must therefore cope with the failed
 * case.
 */
#include "game/core/files/Files.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/files/FileCheck.h"
#include "platform/win32/files/FileSystem.h"
#include "platform/win32/files/FindFile.h"
#include "platform/win32/process/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Made while the globals are made, before main, in every process of this
// program image (a box's process too): nothing here may end the program or
// show a box. A folder removed under the program, or moved between the two
// calls, is logged with the reason, and the program goes on without it.
std::string ReadCurrentDirectory()
{
    errno = 0;
    // The first call asks for the size including the closing zero, the second returns the length
    // without it: a folder of 5 characters gives 6, then 5. Any other second answer means that the
    // folder changed in between.
    unsigned size = win32::GetCurrentDirectory(0, nullptr);
    if (size == 0) {
        int reason = errno;
        LogError(std::string("The working folder cannot be read: ") +
                 (reason != 0 ? std::strerror(reason) : "no reason given"));
        return {};
    }
    std::string directory(size, '\0');
    unsigned length = win32::GetCurrentDirectory(unsigned(directory.size()), &directory[0]);
    if (length != directory.size() - 1) {
        LogError("The working folder changed while it was read");
        return {};
    }
    directory.resize(length);
    return directory;
}

} // namespace

const std::string CurrentDirectory = ReadCurrentDirectory();

// A blank line and the end of the file both give an empty string, so a caller that must tell them
// apart has to ask the stream.
std::string String::ReadLine(FILE* f)
{
    ASSERT(f != NULL);
    if (f == NULL)
        return {};
    std::string ans(64, '\0');
    std::size_t pos = 0;
    for (;;) {
        int c = std::fgetc(f);
        if (c == EOF)
            break;
        ASSERT(0 <= c && c <= 255);
        ASSERT(c != 13);
        if (c == 10)
            break;
        // The buffer doubles when full: a line of 100 characters grows it from 64 to 128, and the
        // final resize cuts it back to 100.
        if (pos == ans.size())
            ans.resize(ans.size() * 2);
        ASSERT(pos < ans.size());
        ans[pos++] = char(c);
    }
    ans.resize(pos);
    return ans;
}

std::vector<std::string> GetDirectoryListing(const std::string& mask, FileAttributesCondition condition)
{
    using namespace win32;
    std::vector<std::string> ans;
    FindData data;
    FindHandle searchHandle = FindFirstFile(mask, data);
    if (searchHandle == INVALID_FIND_HANDLE) {
        // Finding no entry is an ordinary empty result; any other error is reported with the mask.
        FILE_CHECK(GetLastError() == ERROR_FILE_NOT_FOUND, "GetLastError() == ERROR_FILE_NOT_FOUND", mask);
        return ans;
    }
    do {
        if (condition.Matches(data.fileAttributes))
            ans.push_back(data.fileName);
    } while (FindNextFile(searchHandle, data));
    // Closed before the checks, so a check that throws leaves nothing open.
    std::uint32_t lastError = GetLastError();
    // The search's last error is saved before this call, since closing may overwrite it.
    bool closed = FindClose(searchHandle);
    FILE_CHECK(lastError == ERROR_NO_MORE_FILES, "GetLastError() == ERROR_NO_MORE_FILES", mask);
    FILE_CHECK(closed, "FindClose(searchHandle) != 0", mask);
    return ans;
}

std::string CanonicalizePath(std::string path)
{
    std::string result;
    bool canonical = win32::PathCanonicalize(result, path);
    FILE_CHECK(canonical, "PathCanonicalize(result, path.c_str())", path);
    // Reached only when the report returned; the caller then gets its path back unchanged.
    if (!canonical)
        return path;
    // Only one backslash goes: "\a\b" becomes "a\b".
    if (!result.empty() && result[0] == '\\')
        result.erase(0, 1);
    return result;
}

std::string SlashesFromBackslashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void ReplaceBracketedToken(std::string& text, const std::string& token, const std::string& value, bool& changed)
{
    ReplaceBracketedTokens(text, {{token, value}}, changed);
}

// Scans from left to right, with pos marking the end of the text already dealt with. An unpaired
// bracket stops the scan, but replacements made before it stay in text.
void ReplaceBracketedTokens(std::string& text, const std::map<std::string, std::string>& values, bool& changed)
{
    std::size_t pos = 0;
    for (;;) {
        std::size_t openPos = text.find('[', pos);
        std::size_t closePos = text.find(']', pos);
        if (openPos == std::string::npos) {
            if (closePos == std::string::npos)
                return;
            ASSERT(openPos != std::string::npos);
            return;
        }
        ASSERT(closePos != std::string::npos);
        if (closePos == std::string::npos)
            return;
        ASSERT(openPos < closePos);
        if (openPos >= closePos)
            return;
        // The key includes both brackets, so the map must hold "[x]", not "x".
        auto value = values.find(text.substr(openPos, closePos - openPos + 1));
        if (value != values.end()) {
            text.replace(openPos, closePos - openPos + 1, value->second);
            changed = true;
            // Continues behind the inserted value: in "a[x]b" with "[y]z" for "[x]", the token
            // starts at 1 and the scan goes on at 5, so "[y]" is not looked up.
            pos = openPos + value->second.size();
        } else {
            // An unknown token stays in the text, brackets included.
            pos = closePos + 1;
        }
    }
}
