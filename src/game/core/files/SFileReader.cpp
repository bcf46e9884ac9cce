/*
 * Loads a whole script into a list when constructed and closes the file again, so later calls
 * never touch the disk. _current walks that list in a circle and must always point into the
 * object's own _list, which is why copying needs code of its own.
 */
#include "game/core/files/SFileReader.h"

#include "game/core/files/FileCheck.h"
#include "platform/win32/files/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <ext/stdio_sync_filebuf.h>
#include <istream>
#include <iterator>

SFileReader::SFileReader(const std::string& fileName) : _fileName(fileName)
{
    // Text mode: CR LF ends a line like LF.
    errno = 0;
    std::FILE* file = win32::OpenFile(fileName, "rt");
    // The system's reason tells a missing script from one that cannot be read.
    FILE_CHECK(file != NULL, "false", errno != 0 ? fileName + ": " + std::strerror(errno) : fileName);
    if (file != NULL) {
        {
            // The buffer only borrows the stream; the inner block ends its life before the stream
            // is closed.
            __gnu_cxx::stdio_sync_filebuf<char> buffer(file);
            std::istream in(&buffer);
            // Whole lines, however long.
            for (std::string line; std::getline(in, line);) {
                if (line.empty() || line[0] == '\0' || line[0] == '\n' || line[0] == '\r' || line[0] == '-')
                    continue;
                _list.push_back(line);
            }
        }
        // getline stops alike at the end and on a read error, so the error flag is asked for, and
        // before fclose, after which the stream may not be used. The check waits until the file is
        // closed, so a throw leaves nothing open.
        bool failed = std::ferror(file) != 0;
        std::fclose(file);
        FILE_CHECK(!failed, "!ferror(file)", fileName);
    }
    _current = _list.begin();
}

// _list is declared before _current, so it is already filled when begin() is taken.
SFileReader::SFileReader(const SFileReader& other)
    : Object(other), _list(other._list), _current(_list.begin()), _fileName(other._fileName)
{
    // The position is copied, not the iterator into the other list.
    std::advance(_current, std::distance(other._list.begin(), std::list<std::string>::const_iterator(other._current)));
}

SFileReader& SFileReader::operator=(const SFileReader& other)
{
    // Without this test, assigning an object to itself would reset its position to the first line.
    if (this == &other)
        return *this;
    _list = other._list;
    _fileName = other._fileName;
    _current = _list.begin();
    std::advance(_current, std::distance(other._list.begin(), std::list<std::string>::const_iterator(other._current)));
    return *this;
}

std::string SFileReader::GetNextLine()
{
    FILE_CHECK(_list.begin() != _list.end(), "_list.begin() != _list.end()", _fileName);
    if (_list.empty())
        return {};
    std::string line = *_current;
    // Wraps at once, so _current never rests on end() while there are lines: with 3 lines, the
    // fourth call gives the first again.
    if (++_current == _list.end())
        _current = _list.begin();
    return line;
}
