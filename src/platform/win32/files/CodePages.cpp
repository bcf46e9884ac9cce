#include "platform/win32/files/CodePages.h"

#include <iconv.h>

namespace win32 {

namespace {

// UTF-16 in the byte order of the machine, so that a char16_t array is what
// iconv reads and writes.
const char* const UTF16_NAME = "UTF-16LE";

std::string IconvName(int codePage) { return codePage == CP_UTF8 ? "UTF-8" : "CP" + std::to_string(codePage); }

// The whole input converted, or false; no partial results and no
// replacement characters, as the system's strict conversions give.
bool Convert(const std::string& from, const std::string& to, const char* input, std::size_t inputBytes,
             std::string& output)
{
    output.clear();
    iconv_t converter = iconv_open(to.c_str(), from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    // Every code page byte and every UTF-16 unit grows at most fourfold.
    std::string buffer(inputBytes * 4 + 4, '\0');
    char* in = const_cast<char*>(input);
    std::size_t inLeft = inputBytes;
    char* out = &buffer[0];
    std::size_t outLeft = buffer.size();
    std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    // Ends a stateful encoding's shift sequence.
    std::size_t flushed = converted == std::size_t(-1) ? 0 : iconv(converter, nullptr, nullptr, &out, &outLeft);
    iconv_close(converter);
    if (converted == std::size_t(-1) || flushed == std::size_t(-1) || inLeft != 0)
        return false;
    output.assign(buffer.data(), buffer.size() - outLeft);
    return true;
}

} // namespace

bool MultiByteToWideChar(int codePage, const std::string& bytes, std::u16string& wide)
{
    wide.clear();
    std::string raw;
    if (!Convert(IconvName(codePage), UTF16_NAME, bytes.data(), bytes.size(), raw))
        return false;
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2)
        wide.push_back(char16_t(std::uint8_t(raw[i]) | std::uint8_t(raw[i + 1]) << 8));
    return true;
}

bool WideCharToMultiByte(int codePage, const std::u16string& wide, std::string& bytes)
{
    std::string raw;
    for (char16_t unit : wide) {
        raw.push_back(char(unit & 0xFF));
        raw.push_back(char(unit >> 8));
    }
    return Convert(UTF16_NAME, IconvName(codePage), raw.data(), raw.size(), bytes);
}

} // namespace win32
