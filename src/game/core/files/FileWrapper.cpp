/*
 * Wraps one C runtime stream and turns each failed call into a report that names the file. errno
 * is cleared before an operation and saved right after it, because composing the report could
 * change it. Where a report returns after a failed open, _file stays null, and the methods treat
 * that as a failed operation instead of handing null to the runtime.
 */
#include "game/core/files/FileWrapper.h"

#include "game/core/failure/Assert.h"
#include "game/core/files/FileCheck.h"
#include "game/core/files/FileFailureText.h"
#include "platform/win32/files/FileSystem.h"

#include <cerrno>

FileWrapper::FileWrapper(std::string fileName, std::string mode) : _file(NULL), _fileName(fileName)
{
    // c_str() ends at the first zero character, so the comparison fails for a name with a zero
    // inside, which would otherwise open a shorter name.
    ASSERT(fileName.c_str() == fileName);
    ASSERT(mode.c_str() == mode);
    errno = 0;
    _file = win32::OpenFile(fileName, mode);
    int reason = errno;
    // The system's reason follows, so that a folder that cannot be written is
    // told apart from a missing file.
    if (_file == NULL)
        REPORT_ERROR(FileFailureText::Opening(fileName, mode, reason));
}

// Declared noexcept(false) because the report of a failed close may throw, which would otherwise
// terminate the program.
FileWrapper::~FileWrapper() noexcept(false)
{
    if (_file == NULL)
        return;
    // The close writes what the runtime still buffers: a full disk shows here.
    errno = 0;
    int closed = std::fclose(_file);
    int reason = errno;
    _file = NULL;
    if (closed != 0)
        REPORT_ERROR(FileFailureText::Closing(_fileName, reason));
}

void FileWrapper::Seek(long offset, int origin)
{
    // A missing file counts as -1, so it fails the same check as a failed seek.
    int result = _file ? std::fseek(_file, offset, origin) : -1;
    FILE_CHECK(result == 0, "fseek(_file, offset, origin) == 0", _fileName);
}

long FileWrapper::Tell()
{
    long answer = _file ? std::ftell(_file) : -1;
    FILE_CHECK(answer >= 0, "answer >= 0", _fileName);
    return answer;
}

void FileWrapper::Read(std::vector<char>& bytes)
{
    errno = 0;
    // An empty vector reads 0 bytes and passes the check below, even without an open file.
    std::size_t read = _file && !bytes.empty() ? std::fread(bytes.data(), 1, bytes.size(), _file) : 0;
    // A read that fails says why; one that meets the end says nothing.
    int reason = _file && std::ferror(_file) ? errno : 0;
    if (read != bytes.size())
        REPORT_ERROR(FileFailureText::Reading(_fileName, bytes.size(), read, reason));
}

void FileWrapper::Write(const std::vector<char>& bytes)
{
    errno = 0;
    std::size_t written = _file && !bytes.empty() ? std::fwrite(bytes.data(), 1, bytes.size(), _file) : 0;
    int reason = errno;
    if (written != bytes.size())
        REPORT_ERROR(FileFailureText::Writing(_fileName, bytes.size(), written, reason));
}

std::size_t FileWrapper::WriteSome(const char* data, std::size_t size)
{
    errno = 0;
    std::size_t written = _file && size > 0 ? std::fwrite(data, 1, size, _file) : 0;
    // Set only by a short write, so a later complete one leaves the earlier reason in place for
    // DescribeShortWrite.
    if (written != size)
        _writeError = errno;
    return written;
}

std::string FileWrapper::DescribeShortWrite(std::size_t wanted, std::size_t written) const
{
    return FileFailureText::Writing(_fileName, wanted, written, _writeError);
}
