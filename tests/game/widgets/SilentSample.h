#pragma once
#include <string>

// Enters a sample of that name whose file cannot be read, so that it plays as
// silence. Apart from the picture tests' headers: the sound layer's names
// clash with the JPEG library's.
void AddSilentSample(const std::string& name, const std::string& missingFile);
