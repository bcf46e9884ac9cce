#include "game/core/files/FileWrapper.h"

#include "game/core/failure/Assert.h"
#include "game/core/files/FileCheck.h"
#include "game/core/text/Int.h"
#include "platform/win32/files/FileSystem.h"

#include <cerrno>
#include <cstring>

namespace {

// The messages are code page 1251 text.
const char* const CANNOT_OPEN = "\xCD\xE5 \xF3\xE4\xE0\xEB\xEE\xF1\xFC \xEE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB ";
const char* const IN_MODE = " \xE2 \xF0\xE5\xE6\xE8\xEC\xE5 ";
const char* const WANTED_TO_READ = "\xD5\xEE\xF2\xE5\xEB\xE8 \xEF\xF0\xEE\xF7\xE8\xF2\xE0\xF2\xFC ";
const char* const WANTED_TO_WRITE = "\xD5\xEE\xF2\xE5\xEB\xE8 \xE7\xE0\xEF\xE8\xF1\xE0\xF2\xFC ";
const char* const MANAGED = ", \xF3\xE4\xE0\xEB\xEE\xF1\xFC ";

std::string Count(std::size_t count) { return IntToString(static_cast<int>(count)); }

// The file's name with the system's reason, when there is one: a full disk
// and a file grown past its limit fail the same write.
std::string NameWithReason(const std::string& fileName, int error)
{
    return error != 0 ? fileName + ": " + std::strerror(error) : fileName;
}

} // namespace

FileWrapper::FileWrapper(std::string fileName, std::string mode) : _file(NULL), _fileName(fileName)
{
    ASSERT(fileName.c_str() == fileName);
    ASSERT(mode.c_str() == mode);
    errno = 0;
    _file = win32::OpenFile(fileName, mode);
    int reason = errno;
    // The system's reason follows, so that a folder that cannot be written is
    // told apart from a missing file.
    if (_file == NULL)
        REPORT_ERROR(CANNOT_OPEN + fileName + IN_MODE + mode +
                     (reason != 0 ? std::string(": ") + std::strerror(reason) : ""));
}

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
        REPORT_ERROR("The end of " + _fileName + " cannot be written" +
                     (reason != 0 ? std::string(": ") + std::strerror(reason) : ""));
}

void FileWrapper::Seek(long offset, int origin)
{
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
    std::size_t read = _file && !bytes.empty() ? std::fread(bytes.data(), 1, bytes.size(), _file) : 0;
    if (read != bytes.size())
        REPORT_ERROR(WANTED_TO_READ + Count(bytes.size()) + MANAGED + Count(read) + " (" + _fileName + ")");
}

void FileWrapper::Write(const std::vector<char>& bytes)
{
    errno = 0;
    std::size_t written = _file && !bytes.empty() ? std::fwrite(bytes.data(), 1, bytes.size(), _file) : 0;
    int reason = errno;
    if (written != bytes.size())
        REPORT_ERROR(WANTED_TO_WRITE + Count(bytes.size()) + MANAGED + Count(written) + " (" +
                     NameWithReason(_fileName, reason) + ")");
}

std::size_t FileWrapper::WriteSome(const char* data, std::size_t size)
{
    errno = 0;
    std::size_t written = _file && size > 0 ? std::fwrite(data, 1, size, _file) : 0;
    if (written != size)
        _writeError = errno;
    return written;
}

std::string FileWrapper::NameWithWriteFailure() const { return NameWithReason(_fileName, _writeError); }
