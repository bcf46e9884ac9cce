#pragma once
#include <string>

// The path as the program writes its paths, with backslashes.
inline std::string Backslashed(std::string path)
{
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}
