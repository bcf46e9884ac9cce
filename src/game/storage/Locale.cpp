/*
 * Looks the locale up in global storage on each call; the French test is case-sensitive.
 */
#include "game/storage/Locale.h"

#include "game/storage/LocaleKeys.h"
#include "game/storage/store/PermanentStorage.h"

std::string GetLocale() { return PermanentStorage::GetGlobalString(LocaleKeys::LOCALE); }

bool IsFrenchLocale() { return GetLocale() == "French"; }
