// The player store's reader on arbitrary bytes as Storage.xml. A file it
// refuses is reported and left as it was; a file it takes must be saved and
// loaded again, and the saved file must settle after one more round.
#include "FuzzFiles.h"
#include "FuzzSupport.h"

#include "game/core/files/DataFolder.h"
#include "game/storage/store/PermanentStorage.h"

#include <string>

namespace {

// The store and the game's log live in the data folder: a folder of the
// scratch folder, emptied of the log after each input.
void UseScratchDataFolder()
{
    static bool done = [] {
        SendLogNowhere(); // first, so that it does not undo what follows
        std::string folder = ScratchFolder() + "data/";
        std::filesystem::create_directories(folder);
        SetDataFolderPath(folder);
        return true;
    }();
    (void)done;
}

// Load under a throw scope: the failure's text, or "" when the store loaded.
std::string TryLoad()
{
    try {
        AssertionThrowScope scope;
        PermanentStorage::Load();
    } catch (const AssertionFailedException& failure) {
        ShowReport(failure.GetText());
        return failure.GetText().empty() ? std::string("(a failure without a text)") : failure.GetText();
    }
    return PermanentStorage::IsLoaded() ? std::string() : std::string("(not loaded and nothing reported)");
}

std::string SavedText()
{
    try {
        AssertionThrowScope scope;
        PermanentStorage::Save();
    } catch (const AssertionFailedException& failure) {
        FuzzFault("saving a loaded store fails: " + failure.GetText());
    }
    return ReadScratchFile(PermanentStorage::GetFileName());
}

void Clean()
{
    PermanentStorage::Unload();
    std::error_code ignored;
    for (const char* name : {"Storage.xml", "Storage.xml.bak", "Storage.xml.new", "log.htm"})
        std::filesystem::remove(GetDataFolderPath() + name, ignored);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseScratchDataFolder();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string fileName = PermanentStorage::GetFileName();
    WriteScratchFile(fileName, input);
    std::string failure = TryLoad();
    if (!failure.empty()) {
        if (failure.find(fileName) == std::string::npos)
            FuzzFault("the failure does not name the file:\n" + failure);
        if (ReadScratchFile(fileName) != input)
            FuzzFault("a refused store file was changed");
        Clean();
        return 0;
    }
    std::string first = SavedText();
    PermanentStorage::Unload();
    failure = TryLoad();
    if (!failure.empty())
        FuzzFault("the saved form of a loaded store is refused:\n" + failure + "\nsaved:\n" + first);
    std::string second = SavedText();
    if (first != second) {
        // Floats are read from their decimal part, to seven digits: a value
        // given more exactly (by hand, or in the bits of the stored form)
        // changes once, and must stay as it is from then on.
        PermanentStorage::Unload();
        failure = TryLoad();
        if (!failure.empty())
            FuzzFault("the saved form of a loaded store is refused:\n" + failure + "\nsaved:\n" + second);
        std::string third = SavedText();
        if (second != third)
            FuzzFault("saving a loaded store again changed it\nsecond:\n" + second + "\nthird:\n" + third);
    }
    Clean();
    return 0;
}
