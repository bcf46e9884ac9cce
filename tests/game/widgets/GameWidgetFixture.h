#pragma once
#include "WidgetFixture.h"

#include "game/app/resources/ResourceManager.h"
#include "game/controls/containers/CommonControls.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/tree/FixedChildrenListControl.h"
#include "game/storage/store/PermanentStorage.h"
#include "support/TempDir.h"

#include <cstdint>
#include <string>

// A panel the test can move, to take its children to and from their places.
class MovableHolder : public FixedChildrenListControl {
public:
    using FixedChildrenListControl::FixedChildrenListControl;
    void MoveTo(Point p) { _position = p; }
    ObjectSmartPointer<Control> First() const { return GetChildren().front(); }
};

// Widgets that read strings, per-player variables and named pictures. The
// strings "AB" (the font's two glyphs), "MoneyPrefix" "A" and "MoneySuffix"
// "B"; a player "Tester"; solid pictures: "white" 20x10, "grey" 10x10 (half
// white), "red" and "blue" 40x40.
class GameWidgetTest : public WidgetTest {
protected:
    static constexpr std::uint32_t GREY = 0x808080u;
    static constexpr std::uint32_t RED = 0xFF0000u;
    static constexpr std::uint32_t BLUE = 0x0000FFu;

    void SetUp() override
    {
        WidgetTest::SetUp();
        RegisterCommonControls();
        if (!PermanentStorage::DoesPlayerExist("Tester"))
            PermanentStorage::CreatePlayer("Tester");
        PermanentStorage::SetActivePlayer("Tester");
        LoadWorkbook();
        AddPicture("white", 20, 10, 0xFFFFFFFFu);
        AddPicture("grey", 10, 10, 0xFF808080u);
        AddPicture("red", 40, 40, 0xFFFF0000u);
        AddPicture("blue", 40, 40, 0xFF0000FFu);
    }

    // A solid picture of one colour (0xAARRGGBB) under the name.
    void AddPicture(const std::string& name, int width, int height, std::uint32_t argb)
    {
        AddPicture(name, width, height, [argb](int, int) { return argb; });
    }

    // A picture whose pixel (x, y from the bottom) the function gives.
    template <class Pixel>
    void AddPicture(const std::string& name, int width, int height, const Pixel& pixel)
    {
        WritePicture(name + ".png", width, height, pixel);
        registered[name] = TextureFactory(Description({{"path", folder.File(name + ".png")},
                                                       {"upload", "always"},
                                                       {"storage", "disk-preload"},
                                                       {"filter", "point"}}));
        GetResourceManager().RegisterTexturePath(name, registered[name]);
    }

    // The root element of the text, kept alive beyond its document.
    static ObjectSmartPointer<XmlElement> ParseElement(const std::string& text)
    {
        ObjectSmartPointer<XmlDocumentRead> document = ReadText(text);
        return ObjectSmartPointer<XmlElement>(document->GetRootElement());
    }

    template <class T>
    static ObjectWeakPointer<T> As(ObjectSmartPointer<Control>& control)
    {
        return ObjectWeakPointer<Control>(control).DynamicCast<T>();
    }

    // One channel of a colour.
    static int Red(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFFu); }
    static int Green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFFu); }

private:
    static void LoadWorkbook()
    {
        // Loaded again when a test that ran the program emptied the manager.
        if (GetResourceManager().HasString(ROW_AB[0]))
            return;
        static TempDir workbookFolder;
        std::string rows;
        for (const char* const* row : {ROW_AB, ROW_PREFIX, ROW_SUFFIX})
            rows += std::string("<Row><Cell><Data ss:Type=\"String\">") + row[0] +
                    "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">" + row[1] + "</Data></Cell></Row>";
        TempDir::Write(workbookFolder.File("Strings.xml"),
                       "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                       "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                       "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>" +
                           rows + "</Table></Worksheet></Workbook>");
        GetResourceManager().LoadText(workbookFolder.File("Strings.xml"));
    }

    static constexpr const char* ROW_AB[] = {"AB", "AB"};
    static constexpr const char* ROW_PREFIX[] = {"MoneyPrefix", "A"};
    static constexpr const char* ROW_SUFFIX[] = {"MoneySuffix", "B"};
};
