#pragma once
#include "game/hiddenobject/levels/LevelTextureFixture.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/RecordingReceiver.h"
#include "game/app/scripts/ScriptMap.h"
#include "game/app/scripts/ScriptMapLuaFunctionCaller.h"
#include "game/core/failure/AssertionFailedException.h"
#include "game/core/failure/AssertionThrowScope.h"
#include "game/hiddenobject/items/ISpyGroups.h"
#include "game/hiddenobject/items/ISpyItemCommon.h"
#include "game/hiddenobject/items/ISpyItems.h"
#include "game/hiddenobject/levels/ObjectsVisibility.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/storage/GameplayConst.h"
#include "game/storage/StoreTestSupport.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "support/Failures.h"

#include <functional>
#include <memory>
#include <string>

// The item levels of the test data (levels/items) in a game folder: their
// visibilities from a level script, their effects, the gameplay constants,
// and recorders standing in for the search field, the seahorses' container,
// the hint vessel's cover and the targets panel.
class ItemLevelTest : public LevelTextureTest {
public:
    ~ItemLevelTest() noexcept override {}

    // Pulse 0.5 s over the keys 1, 1.3, 1; flight 0.2 s plus 1000 px/s.
    static constexpr const char* COMMON = "<itemCommon><pulse><time value='0.5'/><addKey value='1'/>"
                                          "<addKey value='1.3'/><addKey value='1'/></pulse>"
                                          "<fly><baseTime value='0.2'/><speed value='1000'/></fly></itemCommon>";

protected:
    void SetUp() override
    {
        LevelTextureTest::SetUp();
        std::filesystem::create_directories(folder.File("textures/Particles"));
        std::filesystem::copy_file(folder.File("levels/pictures/pearl.png"),
                                   folder.File("textures/Particles/pearl.png"));
        Run([this] {
            // Once per program, as the level script's own tests do; each
            // test then runs the script again over what is there.
            // Another test may have closed the program's one state since.
            if (!FailureText([] { ScriptMap::GetLuaState(); }).empty()) {
                ScriptMap::OpenLuaState();
                ScriptMap::RegisterLuaBindings();
            }
            MessageServer::SetLuaFunctionCaller(&caller);
            ScriptMap::RunFile("levels/items/ItemScript.lua");
            GameplayConst::LoadFromFile("levels/items/Constants.xml");
            GetEffectLibrary().LoadEffects("levels/items/Effects.xml");
            locations = MakeLocations("levels/items/Levels.xml");
            visibility = MakeVisibility(false, "levels/items/Visibility.xml");
            common = ObjectSmartPointer<ISpyItemCommon>(new ISpyItemCommon(ParseXml(COMMON)));
        });
        for (const char* name : {"GameField", "FishContainerControl", "HintVesselCoverControl", "ISpyTargetsControl"})
            receivers.push_back(std::make_unique<RecordingReceiver>(name, heard));
        LevelResourceManager::SetFramePump([] {});
    }

    void TearDown() override
    {
        MessageServer::ProcessPostedMessages();
        receivers.clear();
        items = ObjectSmartPointer<ISpyItems>();
        groups = ObjectSmartPointer<ISpyGroups>();
        visibility = ObjectSmartPointer<ObjectsVisibility>();
        common = ObjectSmartPointer<ISpyItemCommon>();
        document.reset();
        MessageServer::SetLuaFunctionCaller(nullptr);
        LevelTextureTest::TearDown();
    }

    // Runs a step whose every check must pass; a failure becomes the test's.
    static void Run(const std::function<void()>& step)
    {
        AssertionThrowScope scope;
        try {
            step();
        } catch (const AssertionFailedException& failure) {
            ADD_FAILURE() << failure.GetText();
        }
    }

    // The pictures' centres of the item levels: read from the cache, or
    // computed into it.
    static ObjectSmartPointer<ObjectsVisibility> MakeVisibility(bool computing, const std::string& cache)
    {
        PermanentStorage::SetGlobalBool("ComputeObjectsVisibility", computing);
        return ObjectSmartPointer<ObjectsVisibility>(new ObjectsVisibility(
            ParseXml("<ObjectsVisibility variable='global:ComputeObjectsVisibility' "
                     "pathToLocations='levels/items/Levels.xml'><CacheFile value='" +
                     cache + "'/><messageReceiver name='ObjectsVisibility'/><TopTextures/></ObjectsVisibility>")));
    }

    // The level of the mode ("submersion", "diver", "collector", "goldrush")
    // becomes the current one; its items and groups are built.
    void Load(const std::string& mode)
    {
        PermanentStorage::SetLocalString("CurrentMode", mode);
        Run([this] { LoadFile(Locations::GetCurrentLevelFile()); });
    }

    // Builds the items and groups of a level file, letting failures through.
    void LoadFile(const std::string& file)
    {
        items = ObjectSmartPointer<ISpyItems>();
        groups = ObjectSmartPointer<ISpyGroups>();
        document = std::make_unique<XmlDocumentRead>(file);
        ObjectWeakPointer<XmlElement> root = document->GetRootElement();
        items = ObjectSmartPointer<ISpyItems>(new ISpyItems(root->GetFirstChildElement("objects"), common));
        groups = ObjectSmartPointer<ISpyGroups>(new ISpyGroups(root));
    }

    // A level file of the current location's mode written from its objects
    // and groups; answers the failure of building it.
    std::string FailureOfLevel(const std::string& objects, const std::string& groupsXml = "<groups/>")
    {
        std::string file = Locations::GetCurrentLevelFile();
        std::string text = TempDir::Read(folder.File(file));
        std::string head = text.substr(0, text.find("<objects>"));
        TempDir::Write(folder.File(file), head + "<objects>" + objects + "</objects>" + groupsXml + "</level>");
        return FailureText([&] { LoadFile(file); });
    }

    ObjectWeakPointer<ISpyItem> Item(const std::string& id) const
    {
        for (const auto& item : items->GetItems())
            if (item->GetId() == id)
                return item;
        ADD_FAILURE() << "no item " << id;
        return ObjectWeakPointer<ISpyItem>();
    }

    // What the recorders heard, and forgets it.
    Lines Heard()
    {
        MessageServer::ProcessPostedMessages();
        Lines lines;
        lines.swap(heard);
        return lines;
    }

    ScriptMapLuaFunctionCaller caller;
    ObjectSmartPointer<ISpyItemCommon> common;
    std::unique_ptr<XmlDocumentRead> document;
    ObjectSmartPointer<ISpyItems> items;
    ObjectSmartPointer<ISpyGroups> groups;
    ObjectSmartPointer<ObjectsVisibility> visibility;
    Lines heard;
    std::vector<std::unique_ptr<RecordingReceiver>> receivers;
};
