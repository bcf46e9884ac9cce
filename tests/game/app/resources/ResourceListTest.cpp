/*
 * Feeds XML resource lists to the resource manager and checks what it registers, loads, releases
 * or refuses. Fake builders stand in for the media layer: they log calls in order and count the
 * textures held on the device, so a test can compare the log, the counter or an object found by
 * id. Failures are compared as text, and an assertion's text names the source file that refused,
 * which shows how far a list got. Lists loaded in one test add to the same manager, so later steps
 * depend on earlier ones.
 */
#include "game/app/ResourceTestSupport.h"
#include "game/app/FakeResourceBuilders.h"
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CZ_TEST_FILE {

namespace {

class ResourceListTest : public ResourceTest {
protected:
    // Loads a list from text, as if read from a file of that name.
    void Load(const std::string& text, const std::string& name = "list.xml")
    {
        resources.LoadResourceFile(WriteFile(name, text));
    }
    // Writing stays outside the guarded call, so the text returned comes from loading the list.
    // With the default name it overwrites the list.xml of an earlier Load.
    std::string LoadFailure(const std::string& text, const std::string& name = "list.xml")
    {
        std::string file = WriteFile(name, text);
        return Refusal([&] { resources.LoadResourceFile(file); });
    }
};

// Entries that leave optional attributes out stand beside entries that give them, so the expected
// log shows defaults as well as values. The first Models section has a path but no entries, which
// is accepted; an entry with its own path inside it would be refused.
const char* const EVERY_SECTION = R"(<Resources>
  <Fonts path="local/[locale]/fonts">
    <font name="boom" track="2"/>
    <font name="small" track="-1" spaceSize="4"/>
    <font name="title" aliasOf="boom"/>
  </Fonts>
  <Textures>
    <texture id="fish" path="local/[locale]/fish.png" upload="always"/>
    <texture id="fish2" aliasOf="fish"/>
  </Textures>
  <Textures2D>
    <texture2D id="bg" path="bg.jpg"/>
    <texture2D id="level" path="level.jpg" upload="false" group="Level"/>
  </Textures2D>
  <FrameAnimations>
    <animation id="bubbles" path="bubbles" group="Level" upload="false"/>
  </FrameAnimations>
  <OldAnimations>
    <animation id="crab" texture="crab.png"/>
  </OldAnimations>
  <Animations>
    <TextureSetAnimation id="swim"><frame path="s0.png"/><frame path="s1.png"/></TextureSetAnimation>
  </Animations>
  <Models path="ignored-by-nobody">
  </Models>
  <Models>
    <model id="rock" path="models\rock.ase"/>
    <model id="shell" path="models\shell.bin"/>
  </Models>
  <Music>
    <track id="theme" path="music/theme.ogg"/>
    <track id="shop" path="music/shop.ogg" tag="Shop"/>
  </Music>
  <Sounds>
    <sample id="click" path="click.ogg" mix="3"/>
    <sampleEx id="splash" path="splash.ogg" mix="1" volume="80" pan="20" panFactor="0.5"/>
    <sample id="tap" aliasOf="click"/>
  </Sounds>
</Resources>)";

} // namespace

TEST_F(ResourceListTest, EverySectionKindRegistersItsEntries)
{
    Load(EVERY_SECTION);
    // The log fixes order as well as content: entries are built in list order, and a texture
    // loaded at once logs its load straight away. Attributes left out arrive as defaults, such as
    // -1 for a font's spaceSize and -1, -101 and 1 for a sample's volume, pan and panFactor. The
    // font folder gains its locale and a closing slash. The texture alias is absent, since nothing
    // is made for it.
    EXPECT_EQ(builders.calls, (Lines{
                                  "font boom 2 -1 local/English/fonts/",
                                  "font small -1 4 local/English/fonts/",
                                  "fontAlias title boom",
                                  "load local/English/fish.png",
                                  "texture2D bg",
                                  "load2D bg.jpg",
                                  "texture2D level",
                                  "frames bubbles",
                                  "old crab",
                                  "TextureSetAnimation swim",
                                  "mesh models\\rock.ase",
                                  "mesh models\\shell.bin",
                                  "track theme Common music/theme.ogg",
                                  "track shop Shop music/shop.ogg",
                                  "sample click click.ogg 3 -1 -101 1.000000e+000",
                                  "sample splash splash.ogg 1 80 20 5.000000e-001",
                                  "sampleAlias tap click",
                              }));
    // An alias is the same texture under a second id.
    EXPECT_EQ(resources.FindTexture("fish2").GetLinkInfo(), resources.FindTexture("fish").GetLinkInfo());
    EXPECT_TRUE(Counted(resources.FindTexture("fish"))->IsLoaded());

    // With upload="false" the record waits for its group to be uploaded. Bg gives neither
    // attribute, so it is loaded with the list and falls under the group Common.
    const ResourceRecord* level = resources.FindTexture2DRecord("level");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->loaded);
    EXPECT_EQ(level->group, "Level");
    EXPECT_TRUE(resources.FindTexture2DRecord("bg")->loaded);
    EXPECT_EQ(resources.FindTexture2DRecord("bg")->group, "Common");
    EXPECT_EQ(resources.GetResource("bg").DynamicCast<FakeResourceBuilders::Made>()->what, "texture2D bg");
    EXPECT_EQ(resources.FindFrameAnimationRecord("bubbles")->path, "bubbles");
    // An old animation names a texture instead of a path, and its record holds the word None in
    // that place.
    EXPECT_EQ(resources.FindOldAnimationRecord("crab")->path, "None");
    EXPECT_EQ(resources.FindOldAnimationRecord("crab")->group, "Common");
    EXPECT_EQ(resources.GetAnimation("swim")->GetFramesCount(), 2);
    EXPECT_EQ(resources.GetModel("shell").DynamicCast<FakeResourceBuilders::Made>()->what, "mesh models\\shell.bin");
    // Fonts, textures, animations, frame animations and models keep the loading screen moving.
    EXPECT_EQ(builders.loadScreenUpdates, 7);
}

TEST_F(ResourceListTest, SectionAttributesAreDefaultsNoResourceCanOverride)
{
    Load(R"(<Resources>
      <Textures upload="refcount" storage="memory-keeping">
        <texture id="coral" path="coral.png"/>
      </Textures>
      <Textures upload="manual">
        <texture id="reef" path="reef.png" groups="Level;Shop"/>
      </Textures>
    </Resources>)");
    ObjectWeakPointer<CountingTexture> coral = Counted(resources.FindTexture("coral"));
    // Coral gives no policy itself, so this one comes from its section; a refcount texture stays
    // off the device until it is used.
    EXPECT_EQ(coral->GetUpload(), "refcount");
    EXPECT_FALSE(coral->IsLoaded());
    // The cast also checks which class upload="manual" selects. The group names stay one text,
    // parted by semicolons.
    EXPECT_EQ(resources.FindTexture("reef").DynamicCast<GroupLoadingTexture<CountingTexture>>()->GetGroups(),
              "Level;Shop");

    // An attribute may stand in the section or in the entry, but not in both.
    EXPECT_EQ(LoadFailure(R"(<Resources><Textures upload="refcount">
                               <texture id="x" path="x.png" upload="always"/></Textures></Resources>)"),
              "Assertion failed in ResourceLists.cpp");
    // Both paths are the same here, and the list is still refused: the repetition counts, not a
    // difference in value.
    EXPECT_EQ(LoadFailure(R"(<Resources><Models path="m.ase"><model id="m" path="m.ase"/></Models></Resources>)"),
              "Assertion failed in ResourceLists.cpp");
    // The first 110 characters are the message's first line with its line break; whatever follows
    // is left out of the comparison.
    EXPECT_EQ(LoadFailure(R"(<Resources><Textures>
                               <texture id="x" path="x.png" upload="sometimes"/></Textures></Resources>)")
                  .substr(0, 110),
              "Error: attribute 'upload' of element <texture> has the value \"sometimes\"; expected always, manual or "
              "refcount\n");
}

TEST_F(ResourceListTest, TexturesAreReplacedButOtherIdsMustBeNew)
{
    Load(R"(<Resources><Textures><texture id="fish" path="old.png" upload="refcount"/></Textures>
                       <Textures><texture id="fish" path="new.png" upload="refcount"/></Textures></Resources>)");
    // The later entry wins, and the repeated id raises no failure.
    EXPECT_EQ(Counted(resources.FindTexture("fish"))->GetPath(), "new.png");

    // The first copy comes from a separate list, so the id has to be new across lists and not just
    // within one.
    Load(R"(<Resources><Animations><OneTextureAnimation id="a"/></Animations></Resources>)", "a.xml");
    EXPECT_EQ(LoadFailure(R"(<Resources><Animations><OneTextureAnimation id="a"/></Animations></Resources>)"),
              "Error: Animation 'a' already loaded");
    // The extension is matched without regard to case, or .ASE would be refused like the .obj in
    // the broken lists below.
    Load(R"(<Resources><Models><model id="m" path="m.ASE"/></Models>
                       <Textures2D><texture2D id="t" path="t.png" upload="false"/></Textures2D></Resources>)",
         "m.xml");
    EXPECT_EQ(LoadFailure(R"(<Resources><Models><model id="m" path="m.ase"/></Models></Resources>)"),
              "Error: Model 'm' already loaded");
    // A repeated 2-D texture id ends in an assertion, without the message naming the id that
    // animations and models give.
    EXPECT_EQ(LoadFailure(R"(<Resources><Textures2D><texture2D id="t" path="t.png"/></Textures2D></Resources>)"),
              "Assertion failed in ResourceRecord.cpp");
}

TEST_F(ResourceListTest, BrokenListsAreReported)
{
    struct Case {
        const char* list;
        const char* failure;
    };
    // The source file in the failure shows where a list is stopped. An unknown animation kind
    // passes the list reader and is refused by the builders, and an id with an opening bracket but
    // no closing one fails in Files.cpp.
    const Case cases[] = {
        {"<Resource/>", "Assertion failed in ResourceLists.cpp"},
        {"<Resources><Pictures/></Resources>", "Assertion failed in ResourceLists.cpp"},
        {"<Resources><Fonts path=\"\"/></Resources>", "Assertion failed in ResourceLists.cpp"},
        {"<Resources><Fonts path=\"f\"><typeface name=\"x\" track=\"1\"/></Fonts></Resources>",
         "Assertion failed in ResourceLists.cpp"},
        {"<Resources><Music><sample id=\"x\" path=\"x.ogg\"/></Music></Resources>",
         "Assertion failed in ResourceLists.cpp"},
        {"<Resources><Sounds><sound id=\"x\" path=\"x.ogg\" mix=\"1\"/></Sounds></Resources>",
         "Assertion failed in ResourceLists.cpp"},
        {"<Resources><Animations><MovingAnimation id=\"x\"/></Animations></Resources>",
         "Assertion failed in FakeResourceBuilders.h"},
        {"<Resources><Models><model id=\"x\" path=\"x.obj\"/></Models></Resources>",
         "Assertion failed in ResourceLists.cpp"},
        {"<Resources><Textures><texture id=\"a[\" path=\"a.png\" upload=\"always\"/></Textures></Resources>",
         "Assertion failed in Files.cpp"},
    };
    // The list is printed on a mismatch, because several cases expect the same text and could not
    // be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(LoadFailure(c.list), c.failure) << c.list;
    // A section of no known kind is named, with the list it stands in.
    std::string file = WriteFile("sections.xml", "<Resources><Pictures/></Resources>");
    EXPECT_TRUE(
        Refuses([&] { resources.LoadResourceFile(file); }, "ResourceLists.cpp", {"<Pictures>", "sections.xml"}));
}

TEST_F(ResourceListTest, NumbersThatAreNoNumbersAreReportedWithTheFile)
{
    // LoadFailure writes to this name by default, and the messages have to end with it.
    std::string file = dir.File("list.xml");
    EXPECT_EQ(LoadFailure("<Resources><Fonts path=\"f\"><font name=\"x\" track=\"wide\"/></Fonts></Resources>"),
              "Error: Attribute 'track' of 'font' is not a number: 'wide' (" + file + ")");
    // A bad panFactor gets the same report as a bad track: attribute, element, the text as written
    // and the file.
    EXPECT_EQ(LoadFailure("<Resources><Sounds><sample id=\"x\" path=\"x.ogg\" mix=\"1\" panFactor=\"half\"/>"
                          "</Sounds></Resources>"),
              "Error: Attribute 'panFactor' of 'sample' is not a number: 'half' (" + file + ")");
}

TEST_F(ResourceListTest, AnAliasOfNoEarlierTextureIsReportedWhileTheListLoads)
{
    std::string file = dir.File("list.xml");
    // The target does exist, one entry further down. Aliases are resolved as the entries are read,
    // so a texture has to stand before its aliases.
    EXPECT_EQ(LoadFailure(R"(<Resources><Textures>
                               <texture id="fish2" aliasOf="fish"/>
                               <texture id="fish" path="fish.png" upload="always"/>
                             </Textures></Resources>)"),
              "Error: Texture 'fish2' is an alias of 'fish', which no earlier texture defines (" + file + ")");
}

TEST_F(ResourceListTest, UnknownIdsAreFatal)
{
    // The table has a heading row and no strings, so text is loaded and the missing id alone makes
    // the string lookups fail.
    resources.LoadText(WriteFile("Strings.xml", "<Workbook><Worksheet><Table><Row><Cell><Data>ID</Data></Cell>"
                                                "<Cell><Data>Attributes</Data></Cell><Cell><Data>English</Data></Cell>"
                                                "</Row></Table></Worksheet></Workbook>"));
    struct Case {
        std::function<void()> lookup;
        const char* failure;
    };
    // The lookups are stored as functions and run later inside Refusal; called while the table is
    // being built, they would fail outside it.
    const Case cases[] = {
        {[&] { resources.GetTexture("nothing"); }, "Error: Texture 'nothing' not found"},
        {[&] { resources.FindTexture("nothing"); }, "Error: Texture 'nothing' not found"},
        {[&] { resources.GetAnimation("nothing"); }, "Error: Animation 'nothing' not found"},
        {[&] { resources.GetUsingAnimation("nothing"); }, "Error: Animation 'nothing' not found"},
        {[&] { resources.GetTexture("animation_frame:nothing/0"); }, "Error: Animation 'nothing' not found"},
        {[&] { resources.GetModel("nothing"); }, "Error: Model 'nothing' not found"},
        {[&] { resources.GetResource("nothing"); }, "Error: Resource 'nothing' not found"},
        {[&] { resources.GetString("nothing"); }, "Error: String resource 'nothing' not found"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.lookup), c.failure);
    int flag = 5;
    // Given a flag to report through, a missing string is no longer fatal: the result is empty and
    // the flag becomes -1. It starts at 5 so that a lookup leaving it alone would be noticed.
    EXPECT_EQ(resources.GetString("nothing", &flag), "");
    EXPECT_EQ(flag, -1);
    EXPECT_FALSE(resources.HasString("nothing"));
}

TEST_F(ResourceListTest, AnimationFramesAndPackedFramesAreFoundByName)
{
    // The pack publishes its frames under folder plus path, so its first frame is fish\a.png, the
    // very path that packedA names.
    Load(R"(<Resources>
      <Animations>
        <TextureSetAnimation id="swim">
          <frame path="s0.png"/><frame path="s1.png"/><frame path="s2.png"/>
        </TextureSetAnimation>
        <PackedOneTexture id="pack" folder="fish\"><frame path="a.png"/><frame path="b.png"/></PackedOneTexture>
      </Animations>
      <Textures>
        <texture id="fish" path="fish.png" upload="refcount"/>
        <texture id="packedA" path="fish\a.png" upload="refcount"/>
      </Textures>
    </Resources>)");
    EXPECT_EQ(Counted(resources.GetTexture("animation_frame:swim/0").GetPointer())->GetPath(), "s0.png");
    // Negative indices count from the end: with three frames, -1 is index 2.
    EXPECT_EQ(Counted(resources.GetTexture("animation_frame:swim/-1").GetPointer())->GetPath(), "s2.png");
    EXPECT_EQ(Counted(resources.GetTexture("animation_frame:swim/1").GetPointer())->GetPath(), "s1.png");
    // A name without a slash and an index is refused by the manager itself. With index 3 the form
    // is right, and the refusal comes from the animation, which has frames 0 to 2.
    EXPECT_EQ(Refusal([&] { resources.GetTexture("animation_frame:swim"); }),
              "Assertion failed in ResourceManager.cpp");
    EXPECT_EQ(Refusal([&] { resources.GetTexture("animation_frame:swim/3"); }),
              "Assertion failed in FakeResourceBuilders.h");

    // The texture over a packed frame is that frame, found by GetTexture only.
    EXPECT_EQ(Counted(resources.GetTexture("packedA").GetPointer())->GetPath(), "a.png");
    // FindTexture looks among the registered textures, and packedA was not made into one because
    // the packed frame answers for it.
    EXPECT_EQ(Refusal([&] { resources.FindTexture("packedA"); }), "Error: Texture 'packedA' not found");
    EXPECT_EQ(Counted(resources.GetTexture("fish\\b.png").GetPointer())->GetPath(), "b.png");
    EXPECT_EQ(CountOf(TempDir::Read(dir.File("log.htm")), "Find in bigTexturesMap: fish\\a.png"), 1);
    // A frame path wins over a texture id and over the animation form.
    resources.AddBigTexture("fish", resources.GetAnimation("swim")->GetFrame(0).GetPointer());
    // The id fish still belongs to the texture made from fish.png, which the added frame now hides
    // from GetTexture.
    EXPECT_EQ(Counted(resources.GetTexture("fish").GetPointer())->GetPath(), "s0.png");

    // Whether a name is answered with a picture is asked without a report.
    const std::pair<const char*, bool> names[] = {
        {"fish", true},
        {"packedA", true},
        {"fish\\b.png", true},
        {"animation_frame:swim/0", true},
        {"animation_frame:swim/-3", true},
        {"animation_frame:swim/3", false},
        {"animation_frame:swim/-4", false},
        {"animation_frame:swim", false},
        {"animation_frame:swim/x", false},
        {"animation_frame:nothing/0", false},
        {"nothing", false},
        {"", false},
    };
    // With three frames, -3 is the first and -4 lies before it. The outer check wants no failure
    // text, so HasTexture has to answer no for names on which GetTexture would fail.
    for (const auto& name : names)
        EXPECT_EQ(FailureOf([&] { EXPECT_EQ(resources.HasTexture(name.first), name.second) << name.first; }), "")
            << name.first;
}

TEST_F(ResourceListTest, UsesLoadAndReleaseCountedTextures)
{
    Load(R"(<Resources>
      <Textures><texture id="fish" path="fish.png" upload="refcount"/></Textures>
      <Animations>
        <TextureSetAnimation id="swim"><frame path="s0.png"/><frame path="s1.png"/></TextureSetAnimation>
      </Animations>
    </Resources>)");
    EXPECT_EQ(builders.deviceTextures, 0);
    {
        UsingPointer<Texture> first = resources.GetTexture("fish");
        // A copy adds a reference, not a second load: the count is 2 while the device holds one
        // texture, which leaves when both pointers are gone.
        UsingPointer<Texture> second = first;
        EXPECT_EQ(builders.deviceTextures, 1);
        EXPECT_EQ(first.GetPointer().DynamicCast<ReferenceCountingTexture<CountingTexture>>()->GetReferenceCount(), 2);
    }
    EXPECT_EQ(builders.deviceTextures, 0);
    {
        UsingPointer<Animation> swim = resources.GetUsingAnimation("swim");
        EXPECT_EQ(builders.deviceTextures, 2);
        // A frame asked for by name stays while its texture is used, after the
        // animation's own temporary use has ended.
        UsingPointer<Texture> frame = resources.GetTexture("animation_frame:swim/1");
        // The frame was taken while the animation still held both pictures. Dropping the animation
        // lets s0.png go, and s1.png stays through its own use, so 1 remains.
        swim = UsingPointer<Animation>();
        EXPECT_EQ(builders.deviceTextures, 1);
        EXPECT_TRUE(Counted(frame.GetPointer())->IsLoaded());
    }
    EXPECT_EQ(builders.deviceTextures, 0);
    // Looking up a frame by name uses the animation for a moment, and nothing of that use may be
    // left over.
    EXPECT_FALSE(resources.GetAnimation("swim").DynamicCast<FrameListAnimation>()->IsInUse());
}

TEST_F(ResourceListTest, GroupsUploadAndReleaseTheirDeviceTextures)
{
    Load(R"(<Resources>
      <Textures2D>
        <texture2D id="bg" path="bg.jpg" upload="false" group="Level"/>
        <texture2D id="sea" path="sea.jpg" upload="false" group="Level"/>
        <texture2D id="menu" path="menu.jpg" upload="false" group="Menu"/>
        <texture2D id="logo" path="logo.jpg"/>
      </Textures2D>
      <FrameAnimations><animation id="bubbles" path="bubbles" upload="false" group="Level"/></FrameAnimations>
      <Textures upload="manual">
        <texture id="reef" path="reef.png" groups="Level;Shop"/>
        <texture id="shelf" path="shelf.png" groups="Shop"/>
      </Textures>
    </Resources>)");
    EXPECT_EQ(builders.deviceTextures, 1); // the logo, loaded with the list

    builders.calls.clear();
    resources.UploadResourceGroup("Level");
    // The order is fixed: 2-D textures, then frame animations, then manual textures. With the logo
    // that makes 1 + 4 = 5, as the fake counts a frame animation as one texture.
    EXPECT_EQ(builders.calls, (Lines{"load2D bg.jpg", "load2D sea.jpg", "loadFrames bubbles", "load reef.png"}));
    EXPECT_EQ(builders.deviceTextures, 5);
    // This call may be repeated, or given a group nobody named, without effect.
    // UploadResourceGroup below refuses a group that is already uploaded.
    resources.UploadGroupTextures("Level");
    resources.UploadGroupTextures("Nobody");
    EXPECT_EQ(builders.deviceTextures, 5);
    EXPECT_EQ(Refusal([&] { resources.UploadResourceGroup("Level"); }), "Assertion failed in Texture.cpp");
    // Menu has a 2-D texture but no entry among the manual textures, and that is enough for the
    // call to be refused.
    EXPECT_EQ(Refusal([&] { resources.UploadResourceGroup("Menu"); }), "Assertion failed in Texture.cpp");
    EXPECT_EQ(builders.deviceTextures, 6); // the menu's 2-D texture came before the check

    // A texture of two groups stays until the last of them is released.
    resources.UploadResourceGroup("Shop");
    // Shop consists of reef and shelf. Reef is already on the device for Level, so the count rises
    // by one, from 6 to 7.
    EXPECT_EQ(builders.deviceTextures, 7);
    resources.ReleaseResourceGroup("Level");
    // Bg, sea and bubbles go, 7 - 3 = 4. Logo, menu, reef and shelf remain, reef because Shop
    // still holds it.
    EXPECT_EQ(builders.deviceTextures, 4);
    EXPECT_TRUE(Counted(resources.FindTexture("reef"))->IsLoaded());
    EXPECT_FALSE(resources.FindTexture2DRecord("bg")->loaded);
    resources.ReleaseResourceGroup("Shop");
    // Reef and shelf go with their last group, leaving logo and menu.
    EXPECT_EQ(builders.deviceTextures, 2);
    // Releases have to match uploads: a group that is no longer uploaded cannot be released again.
    EXPECT_EQ(Refusal([&] { resources.ReleaseResourceGroup("Shop"); }), "Assertion failed in Texture.cpp");

    // Released pictures are loaded again from their paths.
    resources.UploadGroupTextures("Level");
    // Bg and sea return, 2 + 2 = 4. This call leaves out the group's frame animation and its
    // manual texture, which UploadResourceGroup would load too.
    EXPECT_EQ(builders.deviceTextures, 4);
    // A group still uploaded at shutdown is released with the rest.
    resources.UploadResourceGroup("Shop");
    EXPECT_EQ(builders.deviceTextures, 6);
    resources.Clear();
    EXPECT_EQ(builders.deviceTextures, 0);
    EXPECT_EQ(Refusal([&] { resources.GetResource("bg"); }), "Error: Resource 'bg' not found");
    // Frame and old animation records outlive the shutdown.
    EXPECT_NE(resources.FindFrameAnimationRecord("bubbles"), nullptr);
}

TEST_F(ResourceListTest, ForEachFileReadsItsTemplateOncePerFileInNameOrder)
{
    std::filesystem::create_directories(dir.File("fish/sub"));
    WriteFile("fish/A.PNG", "");
    WriteFile("fish/b.jpg", "");
    WriteFile("fish/.hidden.png", "");
    // The inner Resources element is a template: the directory, name and extension of a file
    // replace the bracketed words before the text is read as a list.
    std::string list = R"(<Resources><ForEachFile directory=")" + dir.File("fish") + R"(">
      <Resources><Textures><texture id="[name]" path="[directory]\[name].[ext]" upload="refcount"/></Textures></Resources>
    </ForEachFile></Resources>)";
    Load(list);
    // A.PNG gives the id a and the path a.png, so name and extension are put in lower case, while
    // the directory is joined on as given.
    EXPECT_EQ(Counted(resources.FindTexture("a"))->GetPath(), dir.File("fish") + "\\a.png");
    EXPECT_EQ(Counted(resources.FindTexture("b"))->GetPath(), dir.File("fish") + "\\b.jpg");
    // The subfolder is not taken for a file, so no texture bears its name.
    EXPECT_EQ(Refusal([&] { resources.FindTexture("sub"); }), "Error: Texture 'sub' not found");

    WriteFile("fish/README", "");
    // The same list loaded a moment ago and texture ids may repeat, so the new file is the cause:
    // unlike the others it has no extension.
    EXPECT_EQ(LoadFailure(list), "Assertion failed in ResourceLists.cpp");
    std::filesystem::create_directories(dir.File("empty"));
    // A directory without files is refused instead of being passed over as nothing to do.
    EXPECT_EQ(LoadFailure(R"(<Resources><ForEachFile directory=")" + dir.File("empty") +
                          R"("><Resources/></ForEachFile></Resources>)"),
              "Assertion failed in ResourceLists.cpp");
}

TEST_F(ResourceListTest, IncludedListsLoadAndCyclesAreReportedWithBothFiles)
{
    std::string inner = WriteFile("inner.xml", R"(<Resources><Textures>
                                                    <texture id="fish" path="[locale]/fish.png" upload="refcount"/>
                                                  </Textures></Resources>)");
    Load("<Resources><Include file=\"" + inner + "\"/></Resources>", "outer.xml");
    // The locale is filled in for an included list just as for the list that includes it.
    EXPECT_EQ(Counted(resources.FindTexture("fish"))->GetPath(), "English/fish.png");

    std::string a = dir.File("a.xml");
    std::string b = dir.File("b.xml");
    // This list points back at a.xml, which LoadFailure writes and opens first. The report
    // therefore names b.xml as the including file, since its Include closes the circle.
    WriteFile("b.xml", "<Resources><Include file=\"" + a + "\"/></Resources>");
    EXPECT_EQ(LoadFailure("<Resources><Include file=\"" + b + "\"/></Resources>", "a.xml"),
              "Error: Resource list '" + b + "' includes '" + a + "', which is already being read");
    // Another spelling of the same file is the same file.
    EXPECT_EQ(LoadFailure("<Resources><Include file=\"" + dir.Path() + "/./SELF.XML\"/></Resources>", "self.xml"),
              "Error: Resource list '" + dir.File("self.xml") + "' includes '" + dir.Path() +
                  "/./SELF.XML', which is already being read");
    // A failed list leaves nothing behind that blocks reading it again.
    WriteFile("b.xml", "<Resources/>");
    // Reading a.xml was cut short by the cycle above, so this load would be refused if the mark
    // for a list being read outlived a failure. The new b.xml has no Include, which breaks the
    // circle.
    Load("<Resources><Include file=\"" + b + "\"/></Resources>", "a.xml");
}

TEST_F(ResourceListTest, WithoutBuildersNothingIsMadeSilently)
{
    // A manager of its own, apart from the fixture's, on which SetBuilders is not called.
    ResourceManager bare;
    std::string file =
        WriteFile("list.xml", "<Resources><Textures2D><texture2D id=\"t\" path=\"t.png\"/></Textures2D></Resources>");
    // The load itself fails and names the list, so a missing setup shows here and not later as an
    // id that cannot be found.
    EXPECT_EQ(Refusal([&] { bare.LoadResourceFile(file); }),
              "Error: Resources cannot be built: no resource builders are registered (" + file + ")");
}

} // namespace CZ_TEST_FILE
