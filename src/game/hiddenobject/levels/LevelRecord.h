#pragma once
#include "game/hiddenobject/levels/LevelRecordCounts.h"

#include <cstddef>
#include <string>

// The optional record of finished levels: with the global switch "betaLog" on,
// every finished level adds a line to a ";"-separated file per player in the
// log folder (who played what, in which mode, how long, the hints, hits, money
// and cups). The record is for the developers: a record that cannot be written
// is logged and the level's exit goes on.
class LevelRecord {
public:
    // The file the level started now writes to: the log folder, the file
    // stem of the active player's name for that folder's file system, and
    // ".csv"; "" when "betaLog" is off or the name makes no file name (logged).
    static std::string FileName();

    // The player's own file name without ".csv", at most longestFileName
    // bytes with it: the safe name as it stands when it is the player's name
    // unchanged and fits; otherwise its head (whole characters) and "-" with
    // sixteen hexadecimal digits of the whole name's hash, so that two players
    // never share one file. "" for a name that makes no file name.
    static std::string FileStem(const std::string& playerName, std::size_t longestFileName);

    // The player's name as a file name: letters, digits, blanks, "-" and "_"
    // stay (as do the bytes of characters beyond ASCII), anything else becomes
    // "_", so the name can neither leave the folder nor name another's file;
    // "" for an empty name, "." and "..".
    static std::string SafeName(const std::string& playerName);

    // Adds the finished level's line to the file and updates the player's sums
    // "All money from start" and "Ideal money". Nothing happens while "betaLog"
    // is off. False only when the line was due and could not be written.
    static bool Write(const std::string& fileName, const LevelRecordCounts& counts);
};
