#pragma once
#include "game/app/resources/ResourceManager.h"
#include "game/storage/GameplayConst.h"
#include "support/TempDir.h"

#include <string>

// The modes' titles as string resources: "A" for submersion, "AA" collector,
// "AAA" diver, "AAAA" gold rush (the drawing fonts' one glyph). Loaded once
// per test program.
inline void LoadModeTitles()
{
    if (GetResourceManager().HasString("DeepDivingTitle"))
        return;
    static TempDir folder;
    const char* const rows[][2] = {
        {"DeepDivingTitle", "A"}, {"CollectorTitle", "AA"}, {"DiverTitle", "AAA"}, {"GoldRushTitle", "AAAA"}};
    std::string table;
    for (const auto& row : rows)
        table += std::string("<Row><Cell><Data ss:Type=\"String\">") + row[0] +
                 "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">" + row[1] + "</Data></Cell></Row>";
    TempDir::Write(folder.File("ModeTitles.xml"),
                   "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                   "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                   "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                   "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>" +
                       table + "</Table></Worksheet></Workbook>");
    GetResourceManager().LoadText(folder.File("ModeTitles.xml"));
}

// The clock's warning thresholds: 10 s in submersion, 20 in the other modes.
inline void LoadClockThresholds()
{
    static TempDir folder;
    TempDir::Write(folder.File("constants.xml"), "<GameplayConstants>"
                                                 "<Variable name=\"TimeIsOutSubmersion\" type=\"float\" value=\"10\"/>"
                                                 "<Variable name=\"TimeIsOutCollector\" type=\"float\" value=\"20\"/>"
                                                 "<Variable name=\"TimeIsOutDiver\" type=\"float\" value=\"20\"/>"
                                                 "<Variable name=\"TimeIsOutGoldRush\" type=\"float\" value=\"20\"/>"
                                                 "</GameplayConstants>");
    GameplayConst::LoadFromFile(folder.File("constants.xml"));
}

// The working watch at (700, 500) and the large one at (400, 300), whose
// receiver is "big clock".
inline std::string ClockXml(const std::string& view, int x, int y, const std::string& receiver)
{
    return "<ISpyClockControl view='" + view + "'><position x='" + std::to_string(x) + "' y='" + std::to_string(y) +
           "'/><messageReceiver name='" + receiver + "'/></ISpyClockControl>";
}
