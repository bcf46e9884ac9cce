// The string workbook: one string per row of a spreadsheet in the XML format of
// office spreadsheets, the id in column 1, layout attributes in column 2 and
// one column per language.
#include "game/app/resources/ResourceManager.h"
#include "game/app/resources/ResourceValues.h"
#include "game/app/text/Text.h"
#include "game/core/failure/Assert.h"
#include "game/core/files/DataFolder.h"
#include "game/core/files/FileCheck.h"
#include "game/core/text/Int.h"
#include "game/storage/Locale.h"
#include "game/storage/UsedStrings.h"
#include "game/storage/xml/nodes/XmlElement.h"
#include "platform/win32/files/FileSystem.h"

#include <tinyxml.h>

namespace {

const char* const USED_STRINGS_FILE = "UsedStrings.xml";
const int ID_COLUMN = 1;
const int ATTRIBUTES_COLUMN = 2;

std::string AtLine(const TiXmlNode* node, const std::string& fileName)
{
    return fileName + ", line " + IntToString(node->Row());
}

// The cells of a row by column: a cell without "ss:Index" takes the column
// after the previous one.
template <class Visit>
void ForEachCell(const TiXmlElement* row, const std::string& fileName, Visit visit)
{
    int column = 0;
    for (const TiXmlElement* cell = row->FirstChildElement("Cell"); cell != NULL;
         cell = cell->NextSiblingElement("Cell")) {
        ++column;
        if (const char* index = cell->Attribute("ss:Index")) {
            if (!Int::Scan(index, column))
                ReportNotANumber("Cell index", index, AtLine(cell, fileName));
        }
        visit(column, cell);
    }
}

// The text of the cell's Data element; a cell without one, or with an empty
// one (what a spreadsheet writes for a cleared cell), is empty.
std::string CellText(const TiXmlElement* cell, const std::string& fileName)
{
    const TiXmlElement* data = cell->FirstChildElement("Data");
    if (data == NULL)
        return "";
    const TiXmlNode* content = data->FirstChild();
    if (content == NULL)
        return "";
    if (content->ToText() == NULL) {
        REPORT_ERROR("Cell data without text in the string table (" + AtLine(data, fileName) +
                     "): the Data element holds <" + content->ValueStr() + "> where plain text was expected");
        return "";
    }
    return content->ValueStr();
}

std::vector<std::string> CutLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// name=value tokens separated by line feeds, blanks or ';'; the first letter of
// each name lower-cased, so that "Font" and "font" are one attribute.
void SetLayoutAttributes(ObjectWeakPointer<XmlElement> lineXml, const std::string& attributes)
{
    std::string::size_type start = 0;
    while (start < attributes.size()) {
        std::string::size_type end = attributes.find_first_of("\n ;", start);
        if (end == std::string::npos)
            end = attributes.size();
        std::string token = attributes.substr(start, end - start);
        start = end + 1;
        std::string::size_type equals = token.find('=');
        if (equals == std::string::npos || equals == 0)
            continue;
        std::string name = token.substr(0, equals);
        if ('A' <= name[0] && name[0] <= 'Z')
            name[0] = static_cast<char>(name[0] - 'A' + 'a');
        lineXml->SetAttribute(name, token.substr(equals + 1));
    }
}

} // namespace

void ResourceManager::LoadText(const std::string& fileName)
{
    // The names recorded since the last save go to the file first, so that the
    // new list reads them back instead of losing them.
    if (_usedStrings != NULL)
        _usedStrings->Save();
    _usedStrings = ObjectSmartPointer<UsedStrings>(new UsedStrings(GetDataFolderPath() + USED_STRINGS_FILE));

    TiXmlDocument document;
    bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(false);
    bool loaded = document.LoadFile(win32::NativePath(fileName).c_str());
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    if (!loaded) {
        // TinyXML knows no line for some errors (a file that ends too early).
        std::string line = document.ErrorRow() > 0 ? " (line " + IntToString(document.ErrorRow()) + ")" : "";
        REPORT_ERROR("Cannot read the string table " + fileName + ": " + document.ErrorDesc() + line);
        return;
    }
    const TiXmlElement* workbook = document.RootElement();
    FILE_CHECK(workbook != NULL, "workbook != NULL", fileName);
    if (workbook == NULL)
        return;
    FILE_CHECK(workbook->ValueStr() == "Workbook", "workbook->ValueStr() == \"Workbook\"", fileName);
    const TiXmlElement* worksheet = workbook->FirstChildElement("ss:Worksheet");
    if (worksheet == NULL)
        worksheet = workbook->FirstChildElement("Worksheet");
    FILE_CHECK(worksheet != NULL, "worksheet != NULL", fileName);
    const TiXmlElement* table = worksheet != NULL ? worksheet->FirstChildElement("Table") : NULL;
    FILE_CHECK(table != NULL, "table != NULL", fileName);
    const TiXmlElement* head = table != NULL ? table->FirstChildElement("Row") : NULL;
    FILE_CHECK(head != NULL, "head != NULL", fileName);
    if (head == NULL)
        return;

    std::string locale = GetLocale();
    int textColumn = 0;
    ForEachCell(head, fileName, [&](int column, const TiXmlElement* cell) {
        if (textColumn == 0 && CellText(cell, fileName) == locale)
            textColumn = column;
    });
    if (textColumn == 0) {
        REPORT_ERROR("Unknown language " + locale);
        return;
    }

    for (const TiXmlElement* row = head->NextSiblingElement("Row"); row != NULL; row = row->NextSiblingElement("Row")) {
        std::string id;
        std::string attributes;
        std::string text;
        ForEachCell(row, fileName, [&](int column, const TiXmlElement* cell) {
            if (column == ID_COLUMN)
                id = CellText(cell, fileName);
            else if (column == ATTRIBUTES_COLUMN)
                attributes = CellText(cell, fileName);
            if (column == textColumn)
                text = CellText(cell, fileName);
        });
        if (!id.empty())
            AddText(id, attributes, text, fileName);
    }
}

void ResourceManager::AddText(const std::string& id, const std::string& attributes, const std::string& text,
                              const std::string& fileName)
{
    if (_strings.find(id) != _strings.end() || _textResources.find(id) != _textResources.end()) {
        REPORT_ERROR("String or Text resource '" + id + "' already loaded");
        return;
    }
    if (attributes.empty() && text.find('\n') == std::string::npos) {
        _strings[id] = text;
        return;
    }
    std::vector<ObjectSmartPointer<XmlElement>> lines;
    for (const std::string& line : CutLines(text)) {
        ObjectSmartPointer<XmlElement> lineXml(new XmlElement("string"));
        SetLayoutAttributes(lineXml, attributes);
        lineXml->SetAttribute("text", line);
        lines.push_back(lineXml);
    }
    _textResources[id] = ObjectSmartPointer<Text>(new Text(lines, _builders, fileName));
}
