#pragma once
#include "game/core/objects/Interface.h"

#include <string>
#include <utility>
#include <vector>

// A writer of ";"-separated records for a spreadsheet: a header line of column
// titles, then one line per record, every cell followed by ";". Text cells that
// would shift the columns (a ";", a quote, a line break) are quoted, and a text
// cell that a spreadsheet would take as a formula (a leading "=", "+", "-" or
// "@") is quoted with an apostrophe in front, so it shows as the text it is.
// Numbers and the header are written as they are.
class CsvFile {
public:
    class Row : public Interface {
    public:
        void Add(const std::string& title, const std::string& value);
        void Add(const std::string& title, const char* value);
        void Add(const std::string& title, int value);
        void Add(const std::string& title, bool value);
        // The value with afterComma decimals (0 to 19).
        void Add(const std::string& title, float value, int afterComma);

        std::string GetHeader() const;
        std::string GetValues() const;

    private:
        void AddCell(const std::string& title, const std::string& value, bool isText);

        struct Cell {
            std::string title;
            std::string value;
            bool isText;
        };
        std::vector<Cell> _cells;
    };

    // Appends the row's values to the file when its first line is the row's
    // header; otherwise the file is started anew with the header, and an older
    // file with another first line is first moved aside (its name with a
    // number before the extension), so no record is lost. A record that
    // cannot be written is logged and answered false: the caller goes on.
    static bool AppendRow(const std::string& fileName, const Row& row);

    // The name an older file of a changed layout is moved to: the first of
    // "name.1.ext", "name.2.ext" ... that does not exist yet.
    static std::string FreeAsideName(const std::string& fileName);
};
