#pragma once
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

// The files the package holds, as the build lists them beside it: a line for
// each, "<size> <CRC-32 in hex> <permissions in octal> <path>" (the path
// inside the game folder, with "/"). An unpack that was stopped has no
// completion record; this list tells which of its files are whole, so that
// the next start unpacks only the rest. That costs reading them: it is done
// for a stopped unpack only, never at the start of a complete one.
namespace launcher {

struct PackedFile {
    std::string path;
    off_t size = 0;
    std::uint32_t crc = 0;
    mode_t permissions = 0;
};

class PackageFiles {
public:
    // False when the text is no such list, or lists nothing.
    static bool Parse(const std::string& text, PackageFiles& files);

    // The listed files that are not whole under the folder (with its
    // trailing "/"): missing, behind a link (LinkFreePaths), of another kind,
    // size or permissions, or with other bytes, which reads every file that
    // is not found wanting before.
    // In the list's order.
    std::vector<std::string> NotWhole(const std::string& folder) const;
    // The listed files behind a link, or whose kind, size or permissions
    // differ; reads none.
    std::vector<std::string> NotAsListed(const std::string& folder) const;
    // The listed file (by its path) is whole under the folder, as NotWhole
    // judges; false too when it is not listed.
    bool IsWhole(const std::string& folder, const std::string& path) const;
    std::size_t Count() const { return _files.size(); }
    std::vector<std::string> Paths() const;

private:
    std::vector<PackedFile> _files;
};

} // namespace launcher
