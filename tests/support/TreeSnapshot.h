#pragma once
#include "support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

// A folder's tree as lstat sees it, one line an entry (the folder itself
// first, then the others by path): kind and permissions, owner, size, the
// time it was written and, for a file, a hash of its bytes, for a link its
// target. Two snapshots are equal when nothing in the tree was made, removed,
// written (a folder's time tells of entries made and removed again) or given
// to another owner in between. Links are not followed.
class TreeSnapshot {
public:
    static std::string Of(const std::string& root)
    {
        namespace fs = std::filesystem;
        std::vector<std::string> lines;
        std::error_code error;
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
            lines.push_back(Line(it->path().string(), it->path().string().substr(root.size())));
        std::sort(lines.begin(), lines.end());
        std::string text = Line(root, ".") + "\n";
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }

private:
    static std::string Line(const std::string& path, const std::string& name)
    {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            return name + " gone";
        char attributes[128];
        std::snprintf(attributes, sizeof attributes, " %o %u:%u %lld %lld.%09ld", unsigned(info.st_mode),
                      unsigned(info.st_uid), unsigned(info.st_gid), static_cast<long long>(info.st_size),
                      static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec);
        std::string line = name + attributes;
        if (S_ISREG(info.st_mode))
            line += " bytes " + std::to_string(std::hash<std::string>()(TempDir::Read(path)));
        if (S_ISLNK(info.st_mode)) {
            std::error_code error;
            line += " -> " + std::filesystem::read_symlink(path, error).string();
        }
        return line;
    }
};
