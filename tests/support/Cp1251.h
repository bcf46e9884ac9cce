#pragma once
#include <iconv.h>

#include <stdexcept>
#include <string>

// The code page 1251 bytes of a UTF-8 text: texts made for the game on
// Windows come in that page, and tests write them as a reader sees them, not
// as a copy of their bytes.
inline std::string Cp1251(const std::string& utf8)
{
    iconv_t convert = iconv_open("CP1251", "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("no UTF-8 to CP1251 conversion");
    std::string in = utf8;
    std::string out(in.size(), '\0');
    char* from = &in[0];
    std::size_t fromLeft = in.size();
    char* to = &out[0];
    std::size_t toLeft = out.size();
    std::size_t converted = iconv(convert, &from, &fromLeft, &to, &toLeft);
    iconv_close(convert);
    if (converted == static_cast<std::size_t>(-1) || fromLeft != 0)
        throw std::runtime_error("not CP1251 text: " + utf8);
    out.resize(out.size() - toLeft);
    return out;
}
