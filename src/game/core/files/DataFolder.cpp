/*
 * Holds one process-wide path in a function-local static, which is made on first use.
 */
#include "game/core/files/DataFolder.h"

namespace {
std::string& DataFolderPath()
{
    static std::string path;
    return path;
}
} // namespace

const std::string& GetDataFolderPath() { return DataFolderPath(); }

void SetDataFolderPath(const std::string& path) { DataFolderPath() = path; }
