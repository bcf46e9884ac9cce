#include "game/storage/Locale.h"

#include "game/storage/store/PermanentStorage.h"

std::string GetLocale() { return PermanentStorage::GetGlobalString("temp:locale"); }

bool IsFrenchLocale() { return GetLocale() == "French"; }
