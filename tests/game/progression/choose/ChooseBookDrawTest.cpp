#include "ChooseFixture.h"

#include "game/media/render/RenderDevice.h"
#include "platform/d3d8/Direct3DDevice8.h"

#include <cmath>
#include <cstring>

namespace CZ_TEST_FILE {

namespace {

bool IsRed(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 200 && ((rgb >> 8) & 0xFF) < 60 && (rgb & 0xFF) < 60; }

// The first and last column of a scene row, and row of a column, where the test holds.
template <class Test>
std::pair<int, int> RowSpan(const Frame& frame, int y, Test test)
{
    int first = -1, last = -1;
    for (int x = 0; x < 800; ++x)
        if (test(frame.Scene(x, y))) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

template <class Test>
std::pair<int, int> ColumnSpan(const Frame& frame, int x, Test test)
{
    int first = -1, last = -1;
    for (int y = 0; y < 600; ++y)
        if (test(frame.Scene(x, y))) {
            if (first < 0)
                first = y;
            last = y;
        }
    return {first, last};
}

} // namespace

class ChooseBookDrawTest : public ChooseTest {
protected:
    // A book pressed and flown a moment: closed, in 3D, at its rest place.
    std::unique_ptr<ChooseControlBook> ClosedBook(const BookSpec& spec,
                                                  ObjectWeakPointer<Control> aquarium = ObjectWeakPointer<Control>())
    {
        std::unique_ptr<ChooseControlBook> book = MakeBook(spec, true, aquarium);
        book->OnClick();
        book->Update(0.01f);
        EXPECT_TRUE(book->IsBusy());
        EXPECT_EQ(book->GetCoverAngle(), 0.0f);
        return book;
    }

    // A book told "Undo" and moved a frame: fully open at the end of its flight.
    std::unique_ptr<ChooseControlBook> OpenBook(const BookSpec& spec,
                                                ObjectWeakPointer<Control> aquarium = ObjectWeakPointer<Control>())
    {
        std::unique_ptr<ChooseControlBook> book = MakeBook(spec, true, aquarium);
        book->ExecuteCommand("Undo");
        book->Update(0.01f);
        EXPECT_FLOAT_EQ(book->GetCoverAngle(), 180.0f);
        return book;
    }
};

// The closed book's cover spans the model's 20 x 28 units at the scale 7.1,
// divided by the depth, with the spine at the spline's point.
TEST_F(ChooseBookDrawTest, TheBookStandsWhereItsPlacementPutsItAtItsSize)
{
    struct Case {
        float x, y, depth;
    };
    for (const Case& c : {Case{400, 300, 1}, Case{250, 200, 1}, Case{300, 250, 1.25f}, Case{500, 350, 0.8f}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " at depth " + std::to_string(c.depth));
        BookSpec spec;
        spec.x = c.x;
        spec.y = c.y;
        spec.depth = c.depth;
        std::unique_ptr<ChooseControlBook> book = ClosedBook(spec);
        Frame frame = DrawFrame([&] { book->Draw(); });
        std::pair<int, int> row = RowSpan(frame, int(c.y), IsRed);
        std::pair<int, int> column = ColumnSpan(frame, int(c.x + WIDTH / c.depth / 2), IsRed);
        EXPECT_NEAR(row.first, c.x, 2);
        EXPECT_NEAR(row.second, c.x + WIDTH / c.depth, 2);
        EXPECT_NEAR(column.first, c.y - HALF_HEIGHT / c.depth, 2);
        EXPECT_NEAR(column.second, c.y + HALF_HEIGHT / c.depth, 2);
    }
}

// Depth, not the order of drawing, decides what shows: the page lies in
// front of the base whichever is drawn first. Faces turned away are left
// out: the cover's outside lies nearer than its inside, yet the open book
// shows the inside left of its spine, and the closed one the outside.
TEST_F(ChooseBookDrawTest, DepthAndCullingShowTheNearFacesWhateverTheDrawOrder)
{
    struct Case {
        const char* name;
        const char* rigth;
        const char* page;
    };
    for (const Case& c : {Case{"base first", "base", "page"}, Case{"page first", "page", "base"}}) {
        SCOPED_TRACE(c.name);
        BookSpec spec;
        spec.rigth = c.rigth;
        spec.page = c.page;
        std::unique_ptr<ChooseControlBook> book = OpenBook(spec);
        Frame open = DrawFrame([&] { book->Draw(); });
        Keep(open, std::string("open_book_") + c.rigth);
        EXPECT_EQ(open.Scene(470, 300), PAGE);
        EXPECT_EQ(open.Scene(403, 300), BLUE) << "the back's edge beside the page";
        EXPECT_EQ(open.Scene(470, 203), BLUE) << "the back's edge below the page";
        EXPECT_EQ(open.Scene(330, 300), GREEN) << "the cover's inside";
        EXPECT_EQ(open.Scene(200, 300), BLACK);
    }
    std::unique_ptr<ChooseControlBook> closed = ClosedBook(BookSpec());
    Frame frame = DrawFrame([&] { closed->Draw(); });
    EXPECT_EQ(frame.Scene(470, 300), RED) << "the cover's outside";
    EXPECT_EQ(frame.Scene(330, 300), BLACK);
}

// The 2D scene drawn after a book is laid out as before and is hidden by
// none of the book's depth; added light adds over the 3D drawing.
TEST_F(ChooseBookDrawTest, TheSceneAfterABookIsDrawnIn2DAsBefore)
{
    std::unique_ptr<ChooseControlBook> book = ClosedBook(BookSpec());
    d3d8::D3DMATRIX before{}, after{};
    Frame frame = DrawFrame([&] {
        before = device.GetProjection();
        book->Draw();
        after = device.GetProjection();
        GetResourceManager().GetTexture("blue")->Draw(420, 280);
        device.SetBlendMode(RenderDevice::BLEND_ADDITIVE);
        GetResourceManager().GetTexture("grey")->Draw(500, 350);
        device.SetBlendMode(RenderDevice::BLEND_NORMAL);
    });
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    d3d8::DWORD zWrite = 1, cull = 0;
    device.GetD3dDevice()->GetRenderState(d3d8::D3DRS_ZWRITEENABLE, &zWrite);
    device.GetD3dDevice()->GetRenderState(d3d8::D3DRS_CULLMODE, &cull);
    EXPECT_EQ(zWrite, d3d8::DWORD(0));
    EXPECT_EQ(cull, d3d8::DWORD(d3d8::D3DCULL_NONE));
    // The blue square covers exactly its 40 x 40 pixels.
    EXPECT_EQ(RowSpan(frame, 300, [](std::uint32_t p) { return p == BLUE; }), std::make_pair(420, 459));
    EXPECT_EQ(ColumnSpan(frame, 440, [](std::uint32_t p) { return p == BLUE; }), std::make_pair(280, 319));
    EXPECT_EQ(frame.Scene(505, 355), 0xFF8080u) << "grey added to the red cover";
}

// Inside the open book the tank view is drawn small at the book's place,
// and clipped to its own 800 x 600.
TEST_F(ChooseBookDrawTest, TheTankViewIsDrawnInsideTheOpenBookClippedToItsScreen)
{
    ObjectSmartPointer<Control> tank = Build("<StaticTextureControl><position x='780' y='300'/>"
                                             "<texture textureId='tankview'/><children/></StaticTextureControl>");
    BookSpec spec;
    spec.aquaScale = 0.15f;
    spec.aquaX = 4 / 0.15f;
    spec.aquaY = -100 / 0.15f;
    // The view's origin at (404, 200), 120 x 90 pixels: its x 780..800 lands on 521..524,
    // and the picture's 40 units would reach 527.
    std::unique_ptr<ChooseControlBook> book = OpenBook(spec, tank);
    Frame frame = DrawFrame([&] { book->Draw(); });
    Keep(frame, "open_book_with_tank");
    std::pair<int, int> row = RowSpan(frame, 248, [](std::uint32_t p) { return p == MAGENTA; });
    EXPECT_NEAR(row.first, 521, 1);
    EXPECT_NEAR(row.second, 523, 1);
    EXPECT_EQ(frame.Scene(526, 248), PAGE) << "clipped at the view's right edge";
    // A closed book shows no view.
    std::unique_ptr<ChooseControlBook> closed = ClosedBook(spec, tank);
    Frame shut = DrawFrame([&] { closed->Draw(); });
    EXPECT_EQ(shut.Scene(522, 248), RED);
}

// A locked book shows its locked picture and its shadow; once unlocked, its
// own picture and no shadow. While the lock breaks the shadow fades out and
// flashes once with added light.
TEST_F(ChooseBookDrawTest, ALockedBookShowsItsLockedPictureAndShadowUntilUnlocked)
{
    AddPicture("lockedIcon", 100, 60, 0xFF404080u);
    AddPicture("dim", 100, 60, 0xFF303030u);
    PermanentStorage::SetLocalString("1 Cup", "Gold");
    BookSpec spec;
    spec.tank = "2";
    spec.y = 100;
    std::string xml = BookXml(spec);
    xml.replace(xml.find("textureId='icon'/>"), 18, "textureId='icon' lockedId='lockedIcon' shadowId='dim'/>");
    ChooseControlBook book(ParseElement(xml), ObjectWeakPointer<Control>(), false);
    auto centre = [&] { return DrawFrame([&] { book.Draw(); }).Scene(450, 130); };
    // Shadow over the locked picture.
    EXPECT_EQ(centre(), 0x303030u);
    book.ExecuteCommand("TryUnlock");
    EXPECT_TRUE(book.IsUnlocking());
    // A quarter into the flare: a = 0.75, the shadow at half strength over
    // the locked picture, which stays until the lock is off.
    RunItem(book, 1.0f);
    EXPECT_NEAR(Red(centre()), (0x30 + 0x40) / 2, 4);
    // At three quarters: a = 0.25, the shadow added at full strength.
    RunItem(book, 2.0f);
    EXPECT_NEAR(Red(centre()), 0x40 + 0x30, 4);
    RunItem(book, 1.1f);
    EXPECT_TRUE(book.IsUnlocked());
    EXPECT_EQ(centre(), 0x806040u);
}

} // namespace CZ_TEST_FILE
