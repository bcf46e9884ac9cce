// Each test starts with no store loaded, as the program does.
#include "game/storage/store/PermanentStorage.h"
#include "support/TestIsolation.h"

namespace {

void UnloadStore()
{
    if (PermanentStorage::IsLoaded())
        PermanentStorage::Unload();
}

[[maybe_unused]] const bool registered = testisolation::Add(testisolation::Layer::STORAGE, UnloadStore);

} // namespace
