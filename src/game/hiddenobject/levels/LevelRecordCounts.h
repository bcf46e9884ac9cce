#pragma once
#include <string>
#include <vector>

// What the level's statistics tell the record of a finished level.
struct LevelRecordCounts {
    int startHints = 0;                     // hints the player had when the level started
    int hintHits = 0;                       // hint items found in the picture
    float playClock = 0;                    // seconds played
    int hits = 0;                           // items found
    std::vector<std::string> notFoundItems; // as the level exit collected them
    std::vector<std::string> hintedItems;   // in the order of the hints
};
