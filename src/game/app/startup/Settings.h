#pragma once
#include <cstdio>
#include <string>

// The seven lines that settings.ini must start with, in this order.
struct Settings {
    std::string path;
    bool useAppData = false;
    bool recreateLog = false;
    bool dev = false;
    bool useCompressedData = false;
    std::string locale;
    int codepage = 0;

    // Reads the seven lines from the open file; every line must hold the name
    // that is due. The path is made the current directory as soon as it is read.
    static Settings Read(std::FILE* f);
};

// A decimal integer (blanks around it allowed, an optional sign); anything
// else, or a number that does not fit an int, is reported naming what the value
// is ("The codepage in settings.ini") and the value itself.
int ReadDecimalValue(const std::string& text, const std::string& what);
// Exactly "true" or "false"; anything else is reported, naming what and the
// accepted values, and reads false.
bool ReadBoolValue(const std::string& text, const std::string& what);
