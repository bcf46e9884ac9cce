#pragma once
#include <string>
#include <vector>

// One picture's size as the image-size cache keeps it.
struct GfxFileInfoEntry {
    std::string fileName;
    int width = 0;
    int height = 0;
    int origWidth = 0;
    int origHeight = 0;
    int components = 0;
    bool alphaChannel = false;
};

// The image-size cache: PNG sizes by the exact name callers use, read at start
// from GfxFileInfo.xml and grown by every PNG size read from a header.
std::vector<GfxFileInfoEntry>& GfxFileInfo();

// "local/" + locale + "/GfxFileInfo.xml", relative to the current folder.
std::string GfxFileInfoPath();
// Fills the cache from the file; a missing or broken file leaves it empty.
void LoadGfxFileInfo();
// Writes the cache back (developer mode); a failed save is ignored.
void SaveGfxFileInfo();
