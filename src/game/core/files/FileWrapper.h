#pragma once
#include "game/core/objects/Interface.h"

#include <cstdio>
#include <string>
#include <vector>

// An open file owned by its object: opened by the constructor, closed by the
// destructor, every call checked. A file that cannot be opened is reported
// and, where the report throws, the object is not made.
class FileWrapper : public Interface {
public:
    // mode as the C runtime takes it: "rb", "wb", "r" ...
    FileWrapper(std::string fileName, std::string mode);
    ~FileWrapper() noexcept(false) override;
    FileWrapper(const FileWrapper&) = delete;
    FileWrapper& operator=(const FileWrapper&) = delete;

    void Seek(long offset, int origin);
    long Tell();
    // Reads exactly bytes.size() bytes into bytes.
    void Read(std::vector<char>& bytes);
    void Write(const std::vector<char>& bytes);
    // Writes what it can of the size bytes at data and answers how many went,
    // reporting nothing: for a caller that reports a short write itself.
    std::size_t WriteSome(const char* data, std::size_t size);
    // The report of a short write of wanted bytes of which written went,
    // with the system's reason for the last short WriteSome.
    std::string DescribeShortWrite(std::size_t wanted, std::size_t written) const;

private:
    std::FILE* _file;
    std::string _fileName;
    int _writeError = 0;
};
