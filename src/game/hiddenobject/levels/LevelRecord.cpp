/*
 * Writes one line of statistics per finished level to a file named after the player. FileName is
 * asked when the level starts and its answer is handed to Write when the level ends. FileName
 * builds on FileStem, which builds on SafeName and adds a hash where the plain name would not do.
 * Write gathers its columns from the counts, the player's storage, the mode queries and the
 * scripts, and also carries two running sums forward in the storage.
 */
#include "game/hiddenobject/levels/LevelRecord.h"

#include "game/app/scripts/ScriptMap.h"
#include "game/core/files/DataFolder.h"
#include "game/core/failure/HtmlLog.h"
#include "game/hiddenobject/levels/LevelModeSource.h"
#include "game/gui/factory/BetaLogKey.h"
#include "game/hiddenobject/LevelRunKeys.h"
#include "game/hiddenobject/LevelStoreKeys.h"
#include "game/storage/CsvFile.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/widgets/PlayerRecordKeys.h"

#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

const char* const SWITCH = BetaLogKey::BETA_LOG;
const char* const EXTENSION = ".csv";
const char REPLACEMENT = '_';
// The tail of a file name changed from the player's name: a mark and the
// whole name's hash, so that players whose names make the same file name
// (cut to one head, or alike but for the characters replaced) keep theirs apart.
const char HASH_MARK = '-';
const std::size_t HASH_DIGITS = 16;
const std::uint64_t FNV_OFFSET = 14695981039346656037ULL;
const std::uint64_t FNV_PRIME = 1099511628211ULL;
// The longest file name when the file system does not say: that of the common ones.
const long COMMON_LONGEST_NAME = 255;
const int SECONDS_AN_HOUR = 3600;
const int SECONDS_A_MINUTE = 60;
const int YEAR_BASE = 1900;
const int MULTIPLIER_DECIMALS = 2;
const char* const ALL_MONEY = LevelStoreKeys::ALL_MONEY_FROM_START;
const char* const IDEAL_MONEY = LevelStoreKeys::IDEAL_MONEY;

// The modes' columns, the level's own money and its hint bonus, and the
// items left: short titles, as the other columns have.
const char* const SUBMERSION_TITLE = "Sub";
const char* const COLLECTOR_TITLE = "Coll";
const char* const GOLD_RUSH_TITLE = "Gold";
const char* const DIVER_TITLE = "Dive";
const char* const LEVEL_MONEY_TITLE = "M(L)";
const char* const HINT_BONUS_TITLE = "M(H)";
const char* const NOT_FOUND_TITLE = "Not found (or by hint)";

// The ranges are spelled out so that the C locale has no say. Bytes from 0x80 up are kept, so
// characters of several UTF-8 bytes stay whole; the parameter must be unsigned for that comparison
// to work.
bool IsKept(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '_' || c >= 0x80;
}

std::string NameHash(const std::string& name)
{
    // This is 64-bit FNV-1a: each byte is mixed in first and multiplied after. The product wraps
    // round, which is well defined for an unsigned type. File names already on disk depend on this
    // result, so another hash would give those players new files.
    std::uint64_t hash = FNV_OFFSET;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= FNV_PRIME;
    }
    char digits[HASH_DIGITS + 1];
    // Leading zeros are kept, so the hash has sixteen digits for each name, the fixed length
    // EndsAsHashed looks for.
    std::snprintf(digits, sizeof digits, "%016" PRIx64, hash);
    return digits;
}

// Whether a name ends as a changed name's file name does.
bool EndsAsHashed(const std::string& name)
{
    // The size is tested first, since the index of the mark would wrap below zero for a short
    // name.
    if (name.size() <= HASH_DIGITS || name[name.size() - HASH_DIGITS - 1] != HASH_MARK)
        return false;
    // Capital digits count as well, although NameHash writes small ones.
    for (std::size_t i = name.size() - HASH_DIGITS; i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// The text's head of at most the bytes, never ending inside a character of UTF-8.
std::string Head(const std::string& text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t end = bytes;
    const unsigned char continuationMask = 0xC0, continuation = 0x80;
    // The byte at the cut is looked at, not the one before it. For a two-byte character C3 A9 and
    // a limit of 1, text[1] is A9, a continuation byte, so the cut moves back to 0 and the
    // character goes as a whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & continuationMask) == continuation)
        --end;
    return text.substr(0, end);
}

int RoundedSeconds(float seconds) { return static_cast<int>(std::lround(seconds)); }

std::string Format(const char* format, int a, int b, int c)
{
    char buffer[64];
    // A longer text would be cut to the buffer, not written past it.
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

std::string Now()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return Format("%2d.%2d.%4d", local.tm_mday, local.tm_mon + 1, local.tm_year + YEAR_BASE) + " " +
           Format("%2d:%2d:%2d", local.tm_hour, local.tm_min, local.tm_sec);
}

std::string HoursMinutesSeconds(float seconds)
{
    // Rounding comes before the split, so 59.6 seconds become one minute and not 60 seconds. For
    // 3725 seconds the parts are 1, 62 % 60 = 2 and 5, written " 1: 2: 5".
    int s = RoundedSeconds(seconds);
    return Format("%2d:%2d:%2d", s / SECONDS_AN_HOUR, s / SECONDS_A_MINUTE % SECONDS_A_MINUTE, s % SECONDS_A_MINUTE);
}

bool HasCup(const std::string& cup) { return cup == "Silver" || cup == "Gold"; }

std::string Cup(int tank) { return PermanentStorage::GetLocalStringOrDef(PlayerRecordKeys::Cup(tank), "None"); }

std::string ItemList(const LevelRecordCounts& counts)
{
    // The items not found come first, then the hinted ones, with nothing to mark the border. Each
    // id brings its own comma, so a list that is not empty ends with one.
    std::string list;
    for (const auto* items : {&counts.notFoundItems, &counts.hintedItems})
        for (const std::string& id : *items)
            list += id + ",";
    return list;
}

} // namespace

std::string LevelRecord::SafeName(const std::string& playerName)
{
    if (playerName.empty() || playerName == "." || playerName == "..")
        return "";
    std::string safe = playerName;
    for (char& c : safe)
        if (!IsKept(static_cast<unsigned char>(c)))
            c = REPLACEMENT;
    return safe;
}

std::string LevelRecord::FileStem(const std::string& playerName, std::size_t longestFileName)
{
    std::string safe = SafeName(playerName);
    if (safe.empty())
        return "";
    // The sizes are unsigned, so a limit no longer than the extension has to be caught before the
    // subtraction.
    const std::size_t room = longestFileName > std::strlen(EXTENSION) ? longestFileName - std::strlen(EXTENSION) : 0;
    // A name that already looks hashed gets a hash of its own even if it fits; otherwise a player
    // could bear exactly the name made for another.
    if (safe == playerName && safe.size() <= room && !EndsAsHashed(safe))
        return safe;
    // The hash is taken of the name as given, not of the safe one: "a/b" and "a:b" both become
    // "a_b" and differ just in this tail.
    const std::string tail = HASH_MARK + NameHash(playerName);
    if (room <= tail.size())
        return "";
    // With a limit of 255 bytes the room is 251 and the tail takes 17, which leaves 234 for the
    // head.
    return Head(safe, room - tail.size()) + tail;
}

std::string LevelRecord::FileName()
{
    if (!PermanentStorage::GetGlobalBoolOrDef(SWITCH, false))
        return "";
    std::string player = PermanentStorage::GetActivePlayerName();
    const std::string folder = GetDataFolderPath();
    // An empty folder stands for the current one. The call gives -1 on an error or when there is
    // no limit, and the common length is used then.
    long longest = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    std::string stem = FileStem(player, std::size_t(longest > 0 ? longest : COMMON_LONGEST_NAME));
    if (stem.empty()) {
        LogError("Level record off for this level: the player's name \"" + player + "\" makes no file name");
        return "";
    }
    return folder + stem + EXTENSION;
}

bool LevelRecord::Write(const std::string& fileName, const LevelRecordCounts& counts)
{
    if (!PermanentStorage::GetGlobalBoolOrDef(SWITCH, false))
        return true;
    LevelModeSource& mode = GetLevelMode();
    CsvFile::Row row;
    row.Add("D", Now());
    row.Add("T", HoursMinutesSeconds(PermanentStorage::GetLocalFloat(PlayerRecordKeys::IN_GAME_TIME)));
    // The stage and the number below are stored from 0 and written from 1.
    row.Add("++", PermanentStorage::GetLocalIntOrDef(LevelStoreKeys::CURRENT_STAGE, 0) + 1);
    row.Add("N", PermanentStorage::GetLocalIntOrDef(LevelStoreKeys::CURRENT_N, 0) + 1);
    row.Add("Loc", PermanentStorage::GetLocalString(LevelStoreKeys::CURRENT_LOCATION));
    row.Add(SUBMERSION_TITLE, mode.IsSubmersion());
    row.Add(COLLECTOR_TITLE, mode.IsCollector());
    row.Add(GOLD_RUSH_TITLE, mode.IsGoldRush());
    row.Add(DIVER_TITLE, mode.IsDiver());
    row.Add("Timed", !PermanentStorage::GetLocalBoolOrDef(LevelStoreKeys::IS_RELAXED_MODE, false));
    row.Add("?0", counts.startHints);
    row.Add("?+", counts.hintHits);
    // Hints found during the level are counted as gained: with 5 at the start, 2 found and 4 left,
    // the column holds 5 - 4 + 2 = 3.
    row.Add("?-", counts.startHints - PermanentStorage::GetLocalInt(LevelStoreKeys::HINTS) + counts.hintHits);
    row.Add("Time", RoundedSeconds(counts.playClock));
    row.Add("Hit", counts.hits);
    float multiplier = ScriptMap::CallLuaFunction<float>("GetBaseMultiplier");
    float reference = ScriptMap::CallLuaFunction<float>("GetEtalonBaseMultiplier");
    row.Add("M*", multiplier / reference, MULTIPLIER_DECIMALS);
    int total = PermanentStorage::GetLocalInt(LevelRunKeys::LEVEL_MONEY_TOTAL);
    row.Add("M", total);
    row.Add(LEVEL_MONEY_TITLE, PermanentStorage::GetLocalInt(LevelRunKeys::LEVEL_MONEY));
    row.Add(HINT_BONUS_TITLE, PermanentStorage::GetLocalInt(LevelRunKeys::HINT_BONUS));
    row.Add("M(T)", PermanentStorage::GetLocalInt(LevelRunKeys::THIRD_BONUS));
    // The level's total is put on top of the stored money, so this column fits only while the
    // total has not been paid in yet.
    row.Add("Cash", PermanentStorage::GetLocalInt(PlayerRecordKeys::MONEY) + total);

    // The sums are stored before the file is tried, so they grow even when the line cannot be
    // written. A second call for the same level would count its money twice.
    int allMoney = PermanentStorage::GetLocalIntOrDef(ALL_MONEY, 0) + total;
    PermanentStorage::SetLocalInt(ALL_MONEY, allMoney);
    // Whole units of each, as the sum has always been kept.
    int ideal = static_cast<int>(ScriptMap::CallLuaFunction<float>("GetBasePrice")) * static_cast<int>(multiplier);
    // Both factors lose their fractions before the product: a price of 100.9 and a multiplier of
    // 2.7 add 100 * 2 = 200.
    PermanentStorage::SetLocalInt(IDEAL_MONEY, PermanentStorage::GetLocalIntOrDef(IDEAL_MONEY, 0) + ideal);

    row.Add("MMM", allMoney);
    // A cup that is not stored reads as "None". The S columns are true for silver or gold, the C
    // columns for gold alone.
    std::string cups[] = {Cup(1), Cup(2), Cup(3)};
    row.Add("S1", HasCup(cups[0]));
    row.Add("S2", HasCup(cups[1]));
    row.Add("S3", HasCup(cups[2]));
    row.Add("C1", cups[0] == "Gold");
    row.Add("C2", cups[1] == "Gold");
    row.Add("C3", cups[2] == "Gold");
    row.Add(NOT_FOUND_TITLE, ItemList(counts));

    if (!PermanentStorage::GetGlobalBool(SWITCH))
        return true;
    // The name is also empty when the switch was off at the start of the level and was turned on
    // during it.
    if (fileName.empty()) {
        LogError("Level record not written: no file was chosen when the level started");
        return false;
    }
    return CsvFile::AppendRow(fileName, row);
}
