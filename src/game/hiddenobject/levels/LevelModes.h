#pragma once

// The mode words of the hidden-object levels, in the order the mode draw
// tries them, and the words the stored play counters use instead.
namespace LevelModes {

constexpr const char* SUBMERSION = "submersion";
constexpr const char* DIVER = "diver";
constexpr const char* COLLECTOR = "collector";
constexpr const char* GOLDRUSH = "goldrush";
// The first mode, also what a draw that cannot settle falls back to.
constexpr const char* FIRST = SUBMERSION;

constexpr const char* STORED_CLASSIC = "classic";
constexpr const char* STORED_GOLD = "gold";

} // namespace LevelModes
