#pragma once
#include <string>

// The folder of log.htm and Storage.xml: empty (the current folder) unless the
// program entry chose the application-data folder. Ends with a separator when set.
const std::string& GetDataFolderPath();
void SetDataFolderPath(const std::string& path);
