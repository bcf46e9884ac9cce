#pragma once
#include <string>

// The locale the program entry stores from settings.ini as the global
// "temp:locale" (for instance "English"); pictures, particle files, the string
// table and movie texts pick their locale's files or columns by it.
std::string GetLocale();
bool IsFrenchLocale();
