/*
 * Runs fish controls in a small tank made of generated pictures, empty effects, a template and a
 * script. SetUp writes the files, loads them, registers the template and creates the scene; a test
 * then makes a fish with MakeFish and steps it with Run. The scene is the fish's parent and its
 * owner: it answers the fish from public fields that the test sets, and records requests in others
 * that the test reads. TearDown releases the fish before the pictures and then checks that no
 * depth slot is still taken.
 */
#pragma once
#include "game/app/resources/MediaResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/geometry/Random.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/gui/tree/Control.h"
#include "game/media/DeviceFixture.h"
#include "game/media/PictureWriters.h"
#include "game/media/particles/EffectLibrary.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/tank/fish/FishControl.h"
#include "game/tank/scene/DepthSlotTable.h"
#include "game/tank/scene/FishScene.h"
#include "game/tank/scene/NoTankScene.h"
#include "platform/win32/files/FileSystem.h"
#include "support/RenderDeviceInside.h"
#include "support/XmlTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A tank scene with the bounds of the shipped data (swim range -200..1000,
// water from y 60 to 500, out of view beyond -80 and 880, as in NoTankScene)
// that holds its fish and writes down what they ask of it.
class FishTestScene : public Control, public NoTankScene {
public:
    FishTestScene(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe) : Control(parent, xe) {}

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    // Drawing and updating do nothing and are not passed on to the clients, so a test has to step
    // its fish itself, as Run does.
    void Draw() override {}
    void Update(float) override {}

    std::vector<Vector3> GetInterestPoints() const override { return interestPoints; }
    bool IsTutorial() const override { return tutorial; }

    std::vector<ObjectWeakPointer<ZOrderClientControl>> GetClients() const override
    {
        std::vector<ObjectWeakPointer<ZOrderClientControl>> clients;
        // The local list hides the field of the same name, hence this->. The list is built anew
        // for each call and holds weak pointers, so it shows the current clients without keeping
        // them alive.
        for (const auto& client : this->clients)
            clients.push_back(client);
        return clients;
    }
    // The tank files its fish by kind as they come; here every client of the kind.
    std::vector<ObjectWeakPointer<ZOrderClientControl>> GetFishOfKind(const std::string& kind) const override
    {
        std::vector<ObjectWeakPointer<ZOrderClientControl>> fish;
        // Kinds are told apart by template name: "Guppy" matches a client made from
        // "GuppyControlTemplate". A fish asking for its own kind finds itself in the list too.
        for (const auto& client : clients)
            if (client->GetTemplateName() == kind + "ControlTemplate")
                fish.push_back(client);
        return fish;
    }
    // Only the request is noted. The fish stays in clients and so lives on, which matters when it
    // asks for this from within its own Update. The noted pointers own nothing and must not be
    // followed once clients is cleared.
    void RemoveFish(ZOrderClientControl* fish) override { removed.push_back(fish); }
    ObjectWeakPointer<ZOrderClientControl> GetMarkedFish() const override { return marked; }
    void SetMarkedFish(ObjectWeakPointer<ZOrderClientControl> fish) override { marked = fish; }
    Color GetTankColor() const override { return tankColor; }
    void SendToTank(const std::string& message) override { messages.push_back(message); }
    bool IsDepthChangeFree(ZOrderClientControl&, float fromDepth, float toDepth) override
    {
        // The question is recorded before it is answered, as the pair from and to. The answer is
        // the same for every fish and depth: whatever the test put in depthChangeFree.
        depthChecks.push_back({fromDepth, toDepth});
        return depthChangeFree;
    }

    // These are the owning pointers; the weak pointers given out by the scene and by MakeFish
    // depend on them.
    std::vector<ObjectSmartPointer<ZOrderClientControl>> clients;
    std::vector<Vector3> interestPoints;
    bool tutorial = false;
    std::vector<ZOrderClientControl*> removed;
    ObjectWeakPointer<ZOrderClientControl> marked;
    Color tankColor;
    std::vector<std::string> messages;
    bool depthChangeFree = true;
    std::vector<std::pair<float, float>> depthChecks;
};

// Fish of the kind "Guppy" in a test tank: a 40x20 picture whose left half
// (the head: the pictures face left) is red and right half blue, two swim
// frames, green turn frames, a grey shadow and the net's pictures; empty
// effects; the behaviour script "fish.s" of the test in the working folder.
class FishTest : public DeviceTest {
protected:
    static constexpr int FRAME_WIDTH = 40;
    static constexpr int FRAME_HEIGHT = 20;
    static constexpr unsigned SEED = 4242;

    ~FishTest() noexcept override {}

    void SetUp() override
    {
        DeviceTest::SetUp();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        PermanentStorage::SetLocalString("Current Tank", "1");
        RenderDeviceInside::Pow2Textures(device) = false;
        RegisterMediaResourceBuilders(resources);
        // Remembered before the change below, so that TearDown can go back. The test folder
        // becomes the working folder because the script is looked up there by its bare name.
        previousDirectory = win32::GetCurrentDirectory();
        win32::SetCurrentDirectory(folder.Folder());

        // With a width of 40, columns 0 to 19 are red and 20 to 39 blue, so a frame shows which
        // way the fish faces.
        auto halves = [](int x, int) { return x < FRAME_WIDTH / 2 ? Rgba(255, 0, 0) : Rgba(0, 0, 255); };
        WritePicture("swim0.png", FRAME_WIDTH, FRAME_HEIGHT, halves);
        WritePicture("swim1.png", FRAME_WIDTH, FRAME_HEIGHT, halves);
        WritePicture("turn0.png", FRAME_WIDTH, FRAME_HEIGHT, [](int, int) { return Rgba(0, 255, 0); });
        WritePicture("shadow.png", 20, 6, [](int, int) { return Rgba(128, 128, 128); });
        for (const char* net : {"sa4ok", "sa4ok_up", "net", "net_up"})
            WritePicture(std::string(net) + ".png", 4, 4, [](int, int) { return Rgba(255, 255, 0); });
        std::string dir = folder.Folder() + "/";
        // The number in [frameId] follows from start, step and count: guppySide reads swim0.png
        // and swim1.png, guppyTurn just turn0.png. A larger count needs more pictures written
        // above.
        TempDir::Write(folder.File("list.xml"), R"(<Resources>
          <Textures storage="disk-preload" filter="point">
            <texture id="guppyShadow" path=")" + dir +
                                                    R"(shadow.png" upload="refcount"/>
            <texture id="sa4ok" path=")" + dir + R"(sa4ok.png" upload="refcount"/>
            <texture id="sa4ok_up" path=")" + dir + R"(sa4ok_up.png" upload="refcount"/>
            <texture id="net" path=")" + dir + R"(net.png" upload="refcount"/>
            <texture id="net_up" path=")" + dir + R"(net_up.png" upload="refcount"/>
          </Textures>
          <Animations>
            <TextureSetAnimation id="guppySide" start="0" step="1" count="2">
              <texture path=")" + dir + R"(swim[frameId].png" upload="refcount" storage="disk-preload" filter="point"/>
            </TextureSetAnimation>
            <TextureSetAnimation id="guppyTurn" start="0" step="1" count="1">
              <texture path=")" + dir + R"(turn[frameId].png" upload="refcount" storage="disk-preload" filter="point"/>
            </TextureSetAnimation>
          </Animations>
        </Resources>)");
        // The pictures have to be on disk by now, as the list refers to them by path.
        resources.LoadResourceFile(folder.File("list.xml"));

        TempDir::Write(folder.File("effects.xml"),
                       "<Effects><Effect name='BubblesFishPath'/><Effect name='BreafBubbles'/>"
                       "<Effect name='FastHearts'/><Effect name='LoveIsEffect'/></Effects>");
        GetEffectLibrary().LoadEffects(folder.File("effects.xml"));

        // Templates outlive a test, and TearDown leaves this one registered. Dropping it first
        // gives each test the plain template, even if the one before registered its own variant.
        if (TemplateLib::IsTemplateRegistered("GuppyControlTemplate"))
            TemplateLib::UnregisterTemplate("GuppyControlTemplate");
        TemplateLib::RegisterTemplate("GuppyControlTemplate", TemplateXml(""));
        WriteScript("swim 10\r\n");

        ObjectSmartPointer<XmlElement> sceneXml(new XmlElement("Scene"));
        scene = ObjectSmartPointer<FishTestScene>(new FishTestScene(ObjectWeakPointer<Control>(), sceneXml));
        // Seeded last, so that nothing in SetUp uses up random numbers and a fish made by the test
        // starts from the same point of the sequence each time.
        Random::Srand(SEED);
    }

    void TearDown() override
    {
        // The fish go first, while their scene and pictures still exist.
        scene->clients.clear();
        scene = ObjectSmartPointer<FishTestScene>();
        // Windows does not delete a folder that is a process's working directory, so the test
        // leaves it before the base class cleans up.
        win32::SetCurrentDirectory(previousDirectory);
        resources.Clear();
        DeviceTest::TearDown();
        // Counted after fish and scene are gone, so anything but 0 means that a slot was taken and
        // not given back.
        EXPECT_EQ(DepthSlotTable::CountTaken(), 0);
    }

    // Red is in the top byte and the opaque alpha in the lowest: Rgba(0, 0, 255) gives 0x0000FFFF.
    static int Rgba(int r, int g, int b) { return (r << 24) | (g << 16) | (b << 8) | 255; }

    template <class Pixel>
    void WritePicture(const std::string& name, int width, int height, Pixel pixel)
    {
        pictures::PngSpec spec{width, height, PNG_COLOR_TYPE_RGBA, 8, false, {}, {}, {}, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // A red of 128 or more makes the packed int negative. As unsigned, v >> 24 gives
                // 255 for full red, where the signed shift would give -1.
                unsigned v = static_cast<unsigned>(pixel(x, y));
                spec.samples.insert(spec.samples.end(),
                                    {int(v >> 24), int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)});
            }
        pictures::WritePng(folder.File(name), spec);
    }

    // The template, with extra attributes on the template element.
    static ObjectSmartPointer<XmlElement> TemplateXml(const std::string& extra)
    {
        // The extra text is pasted into the opening tag, so it must be whole attributes such as
        // name="value", or empty.
        std::string text = "<FishControlTemplate " + extra + R"(>
          <fishInfo maxAngle="30" turnTime="1.0" distPerAnimation="30" acceleration="20" accTime="1.0"
                    maxPause="4" minPause="2" minAction="1" minSpeed="40" emotionX="10" emotionY="5"
                    mouthX="2" mouthY="10" mouseAction="look" school="0" race="0" curiosity="0.5"/>
          <animations side="guppySide" front="guppyTurn" back="guppyTurn" shadow="guppyShadow"/>
        </FishControlTemplate>)";
        auto doc = ReadText(text);
        // The result is a new element made from the root, since doc is local and goes away on
        // return.
        return ObjectSmartPointer<XmlElement>(new XmlElement(doc->GetRootElement()));
    }

    void WriteScript(const std::string& text) { TempDir::Write(folder.File("fish.s"), text); }

    // A fish made in the scene from the element text, which the scene then holds.
    ObjectWeakPointer<FishControl> MakeFish(const std::string& element)
    {
        auto doc = ReadText(element);
        ObjectSmartPointer<FishControl> fish(new FishControl(scene, doc->GetRootElement()));
        scene->clients.push_back(fish);
        // The caller gets a weak pointer; the fish lives as long as the scene keeps it in clients.
        return fish;
    }

    // A saved fish of the given state at the given place on a segment.
    static std::string SavedFish(int stateId, float x, float y, int z, float fromX, float toX, int toZ,
                                 const std::string& extra = "")
    {
        // The path is level: y serves the place and both ends, and z both the place and the old
        // end. With x 300, fromX 100 and toX 700, the fish is a third of the way along. The extra
        // text goes into the state tag as attributes.
        auto n = [](float v) { return std::to_string(v); };
        return R"(<FishControl name="Guppy"><state fishSize="0.9" isObject="false" stateId=")" +
               std::to_string(stateId) + "\" " + extra + R"(>
                 <position x=")" +
               n(x) + "\" y=\"" + n(y) + "\" z=\"" + std::to_string(z) + R"("/>
                 <currentDest x=")" +
               n(toX) + "\" y=\"" + n(y) + "\" z=\"" + std::to_string(toZ) + R"(" angle="0"/>
                 <oldDest x=")" +
               n(fromX) + "\" y=\"" + n(y) + "\" z=\"" + std::to_string(z) + R"(" angle="0"/>
               </state></FishControl>)";
    }

    // Updates the fish for seconds in steps of dt.
    static void Run(ObjectWeakPointer<FishControl> fish, float seconds, float dt = 0.02f)
    {
        // Whole steps only, so the fish may get more time than asked: 0.05 seconds in steps of
        // 0.02 make three updates, 0.06 in all. No update happens for 0 seconds, and dt must be
        // positive or the loop does not end.
        for (float t = 0; t < seconds; t += dt)
            fish->Update(dt);
    }

    // The program's shared manager, not one of the test's own, which is why TearDown clears it.
    ResourceManager& resources = GetResourceManager();
    ObjectSmartPointer<FishTestScene> scene;
    std::string previousDirectory;
};
