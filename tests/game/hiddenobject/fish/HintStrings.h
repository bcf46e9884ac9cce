#pragma once
#include "game/app/resources/ResourceManager.h"
#include "support/TempDir.h"

#include <string>

// The hints counter's texts "0 hints" to "5 hints" in the widget tests' font,
// whose only glyphs are "A" and "B": "3 hints" is five words, too wide for one
// line. Loaded once into the manager beside the other tests' strings.
inline void LoadHintStrings()
{
    if (GetResourceManager().HasString("0 hints"))
        return;
    static TempDir folder;
    const char* const rows[][2] = {{"0 hints", "AB"}, {"1 hints", "A"}, {"2 hints", "B"}, {"3 hints", "AB AB AB AB AB"},
                                   {"4 hints", "BA"}, {"5 hints", "AA"}};
    std::string table;
    for (const auto& row : rows)
        table += std::string("<Row><Cell><Data ss:Type=\"String\">") + row[0] +
                 "</Data></Cell><Cell ss:Index=\"3\"><Data ss:Type=\"String\">" + row[1] + "</Data></Cell></Row>";
    TempDir::Write(folder.File("HintStrings.xml"),
                   "<?xml version=\"1.0\"?><Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                   "<Worksheet ss:Name=\"Strings\"><Table><Row><Cell><Data ss:Type=\"String\">ID</Data></Cell>"
                   "<Cell><Data ss:Type=\"String\">Attributes</Data></Cell>"
                   "<Cell><Data ss:Type=\"String\">English</Data></Cell></Row>" +
                       table + "</Table></Worksheet></Workbook>");
    GetResourceManager().LoadText(folder.File("HintStrings.xml"));
}
