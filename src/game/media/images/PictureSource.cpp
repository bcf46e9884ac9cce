/*
 * Settles where a picture's bytes come from, trying the texture pack in memory before the disk,
 * and wraps the answer in one source that closes its own file.
 */
#include "game/media/images/PictureSource.h"

#include "game/media/images/PackLoader.h"
#include "platform/win32/files/FileSystem.h"

#include <cerrno>
#include <cstring>

PictureSource PictureSource::Open(const std::string& name)
{
    PackLoader& pack = PackLoader::Instance();
    if (pack.IsLoaded() && pack.Find(name))
        return FromMemory(pack.CurrentData(), std::size_t(pack.CurrentSize()));
    PictureSource source;
    source.file = win32::OpenFile(name, "rb");
    // Taken at once, before another library call can overwrite errno; OpenFailure turns it into
    // text later.
    if (!source.file)
        source.openError = errno;
    return source;
}

PictureSource PictureSource::FromMemory(const unsigned char* bytes, std::size_t size)
{
    PictureSource source;
    source.bytes = bytes;
    source.size = size;
    return source;
}

bool PictureSource::Close()
{
    if (!file)
        return true;
    bool closed = std::fclose(file) == 0;
    // Cleared even when fclose fails, so the destructor's own Close finds nothing left to close.
    file = nullptr;
    return closed;
}

std::string PictureSource::OpenFailure(const std::string& name) const
{
    return "Cannot open file " + name + ": " + std::strerror(openError);
}
