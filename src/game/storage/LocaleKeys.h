#pragma once

// The language and code page the program was started in, kept for this run
// only.
namespace LocaleKeys {

inline constexpr char LOCALE[] = "temp:locale";
inline constexpr char CODEPAGE[] = "temp:codepage";
inline constexpr char USE_UTF8[] = "Use UTF-8";

} // namespace LocaleKeys
