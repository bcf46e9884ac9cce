#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

// Where a JPEG or PNG picture's bytes come from: a member of the texture pack,
// read in place, or a file on the disk.
struct PictureSource {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* file = nullptr;
    // Why the file did not open (an errno value); 0 when it did.
    int openError = 0;

    PictureSource() = default;
    PictureSource(PictureSource&& other) noexcept
        : bytes(other.bytes), size(other.size), file(other.file), openError(other.openError)
    {
        other.file = nullptr;
    }
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;
    PictureSource& operator=(PictureSource&&) = delete;
    // A file still open is closed, also when a failure report unwinds the decode.
    ~PictureSource() { Close(); }

    bool IsOpen() const { return bytes != nullptr || file != nullptr; }

    // The pack's member when the pack holds the name, otherwise the file opened
    // with mode "rb"; neither: not open.
    static PictureSource Open(const std::string& name);
    static PictureSource FromMemory(const unsigned char* bytes, std::size_t size);
    // Closes the file, when one was opened; false when that failed.
    bool Close();
    // The report of a source that did not open, naming the file and the system's reason.
    std::string OpenFailure(const std::string& name) const;
};
