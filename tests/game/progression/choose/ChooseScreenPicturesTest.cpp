#include "ChooseItemFixture.h"

#include "platform/d3d8/Direct3DDevice8.h"

#include <map>
#include <string>
#include <utility>

namespace CZ_TEST_FILE {

class ChooseScreenPicturesTest : public ChooseItemTest {
protected:
    // The device's texture memory in use, in bytes, counted from an offset of
    // its own: only differences mean anything.
    static long DeviceTextureBytes() { return -long(GetRenderDevice().GetD3dDevice()->GetAvailableTextureMem()); }

    // The books' three pictures as texture2D resources of ids of their own
    // (the resource manager keeps a resource for the run), in a group of
    // their own that the test releases; their "#" names.
    std::map<std::string, std::string> LoadResourcePictures()
    {
        static int loaded = 0;
        ++loaded;
        group = "bookPictures" + std::to_string(loaded);
        std::map<std::string, std::string> names;
        std::string list = "<Resources><Textures2D>";
        for (const auto& [part, path] : {std::pair<const char*, std::string>{"cover", coverPicture},
                                         {"base", basePicture},
                                         {"page", pagePicture}}) {
            std::string id = std::string("bookPicture_") + part + std::to_string(loaded);
            names[part] = "#" + id;
            list += "<texture2D id='" + id + "' path='" + path + "' group='" + group + "'/>";
        }
        list += "</Textures2D></Resources>";
        WithBuilders([&] { GetResourceManager().LoadResources(ParseElement(list)); });
        return names;
    }

    void ReleaseResourcePictures()
    {
        WithBuilders([&] { GetResourceManager().ReleaseGroupTextures2D(group); });
    }

    // The resource manager makes and releases the pictures through the media builders.
    template <class Work>
    static void WithBuilders(const Work& work)
    {
        static MediaResourceBuilders builders;
        ResourceBuilders* before = GetResourceManager().GetBuilders();
        GetResourceManager().SetBuilders(&builders);
        work();
        GetResourceManager().SetBuilders(before);
    }

    std::string group;
};

// The books' pictures and the cassette's skin are loaded from their files for
// the screen alone, anew at each visit: the screen gives their device
// textures back when it goes, or each visit would keep ten more to the end.
TEST_F(ChooseScreenPicturesTest, TheScreenGivesBackThePicturesItsItemsLoadedFromFiles)
{
    const long before = DeviceTextureBytes();
    for (int visit = 1; visit <= 2; ++visit) {
        MakeScreen(Books() + TapeXml(TapeSpec()));
        EXPECT_GT(DeviceTextureBytes(), before) << "visit " << visit;
        screen = ObjectSmartPointer<Control>();
        EXPECT_EQ(DeviceTextureBytes(), before) << "visit " << visit;
    }
}

// Pictures named as resources stay the resource manager's: a book that goes
// leaves them drawable for the next visit.
TEST_F(ChooseScreenPicturesTest, ABookLeavesThePicturesItTookFromTheResourcesLoaded)
{
    std::map<std::string, std::string> names = LoadResourcePictures();
    SetRectangleTextureFinder([](const std::string& id) { return GetResourceManager().GetRectangleTexture("#" + id); });
    coverPicture = names["cover"];
    basePicture = names["base"];
    pagePicture = names["page"];
    MakeScreen(Books());
    screen = ObjectSmartPointer<Control>();
    for (const auto& [part, name] : names) {
        ObjectSmartPointer<RectangleTexture> picture = GetResourceManager().GetRectangleTexture(name);
        ASSERT_TRUE(picture != NULL) << part;
        EXPECT_TRUE(picture->GetDeviceTexture() != nullptr) << part;
    }
    SetRectangleTextureFinder(RectangleTextureFinder());
    ReleaseResourcePictures();
}

} // namespace CZ_TEST_FILE
