#pragma once
#include "game/core/objects/Object.h"

#include <list>
#include <string>

// A text script handed out one line at a time, over and over: fish and tank
// behaviour scripts take one command per call. Empty lines and lines starting
// with "-" (comments) are left out.
class SFileReader : public virtual Object {
public:
    explicit SFileReader(const std::string& fileName);
    SFileReader(const SFileReader& other);
    SFileReader& operator=(const SFileReader& other);
    ~SFileReader() noexcept(false) override {}

    // The current line; the position then moves on, from the last line back to the first.
    std::string GetNextLine();

private:
    std::list<std::string> _list;
    std::list<std::string>::iterator _current;
    std::string _fileName;
};
