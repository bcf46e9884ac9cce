#include "game/core/failure/HtmlLog.h"

#include "game/core/files/DataFolder.h"
#include "platform/win32/files/FileSystem.h"

#include "game/core/text/utils.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// The page of texts made for the game on Windows: a byte that is no UTF-8
// is read as theirs.
constexpr int LEGACY_CODE_PAGE = 1251;
const char* const REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// The path whose failure standard error was last told of: the reason is
// given once for each path that fails, not once for each entry.
std::string& UnwritablePath()
{
    static std::string path;
    return path;
}

void SayLogIsUnwritable(const std::string& path, int error, const char* unknownReason)
{
    if (path == UnwritablePath())
        return;
    std::fprintf(stderr, "Cannot write the log %s: %s\n", path.c_str(),
                 error != 0 ? std::strerror(error) : unknownReason);
    UnwritablePath() = path;
}

// Appends the entry to the log's file, which is opened and closed for it; when
// it cannot be, the reason goes to standard error, since the log cannot hold
// it. The reason is read right after the step that failed: the entry is
// made in full before the file is touched, so no other call comes between.
// A full disk opens the file for appending all the same and fails only the
// write, which would otherwise lose every entry unseen from then on.
bool AppendToLog(const std::string& entry, bool emptyFirst = false)
{
    std::string path = HtmlLog::FilePath();
    errno = 0;
    std::FILE* file = win32::OpenFile(path, emptyFirst ? "wb" : "ab");
    if (!file) {
        SayLogIsUnwritable(path, errno, "the file cannot be opened");
        return false;
    }
    errno = 0;
    bool written = std::fwrite(entry.data(), 1, entry.size(), file) == entry.size() && std::fflush(file) == 0;
    int error = errno;
    bool closed = std::fclose(file) == 0;
    if (written && !closed)
        error = errno;
    if (!written || !closed) {
        SayLogIsUnwritable(path, error, "the entry cannot be written");
        return false;
    }
    UnwritablePath().clear();
    return true;
}

// An entry that could not go to the log goes to standard error instead.
void WriteToStandardError(const std::string& title, const std::string& text)
{
    std::string line = (title.empty() ? "" : title + ": ") + HtmlLog::ToUtf8(text);
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The UTF-8 form of each byte 128-255 of the legacy code page.
const std::string& LegacyByte(unsigned char byte)
{
    static std::string forms[128];
    static bool made = false;
    if (!made) {
        for (int b = 0; b < 128; ++b) {
            forms[b] = ConvertToUtf8(std::string(1, static_cast<char>(b + 128)), LEGACY_CODE_PAGE);
            if (forms[b].empty())
                forms[b] = REPLACEMENT_CHARACTER;
        }
        made = true;
    }
    return forms[byte - 128];
}

void TwoDigits(std::ostream& out, int value)
{
    if (value < 10)
        out << '0';
    out << value;
}

} // namespace

std::string HtmlLog::FilePath() { return GetDataFolderPath() + "log.htm"; }

std::string HtmlLog::ToUtf8(const std::string& text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            utf8 += text[i++];
            continue;
        }
        std::size_t length = utils::Utf8_SequenceLength(text, i);
        if (length > 0) {
            utf8.append(text, i, length);
            i += length;
        } else {
            utf8 += LegacyByte(c);
            ++i;
        }
    }
    return utf8;
}

std::string HtmlLog::Escape(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

void HtmlLog::WriteTimeStamp(std::ostream& out, const std::tm& t)
{
    out << "<B><Font Size = 2 Color = DarkGreen Face = Verdana>";
    out << "<";
    TwoDigits(out, t.tm_mday);
    out << ".";
    TwoDigits(out, t.tm_mon + 1);
    out << "." << (t.tm_year + 1900) << " - ";
    TwoDigits(out, t.tm_hour);
    out << ":";
    TwoDigits(out, t.tm_min);
    out << ":";
    TwoDigits(out, t.tm_sec);
    out << "> " << '\n';
    out.flush();
    out << "</Font></B>";
}

void HtmlLog::WriteTimeStamp(std::ostream& out)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    WriteTimeStamp(out, local);
}

void HtmlLog::WriteInfo(const std::string& text, const std::string& color)
{
    std::ostringstream out;
    WriteTimeStamp(out);
    out << "<Font Size = 2 Color = " << color << " Face = Verdana>" << Escape(ToUtf8(text)) << "</Font><BR>";
    if (!AppendToLog(out.str()))
        WriteToStandardError("", text);
}

void HtmlLog::WriteTitledError(const std::string& title, const std::string& text, bool sayUnloggedOnStandardError)
{
    std::ostringstream out;
    WriteTimeStamp(out);
    out << "<B><Font Size = 2 Color = Red Face = Verdana>" << Escape(ToUtf8(title)) << " : "
        << "</B></Font>"
        << "<Font Size = 2 Color = Black Face = Verdana>" << Escape(ToUtf8(text)) << "</Font><BR>";
    if (!AppendToLog(out.str()) && sayUnloggedOnStandardError)
        WriteToStandardError(title, text);
}

void HtmlLog::WriteError(const std::string& text) { WriteTitledError("ERROR", text); }

void HtmlLog::WriteLine(const std::string& text) { WriteInfo(text, "Black"); }

HtmlLog& GetLog()
{
    static HtmlLog log;
    return log;
}

void LogLine(const std::string& text) { GetLog().WriteLine(text); }

void LogError(const std::string& text) { GetLog().WriteError(text); }

void LogErrorToFileOnly(const std::string& text) { GetLog().WriteTitledError("ERROR", text, false); }

void OpenLog(bool recreateLog)
{
    if (recreateLog)
        AppendToLog("", true);
    // Every text is written as UTF-8, whatever code page its source used.
    LogRawLine("<Html><Meta Charset = \"UTF-8\"><Title>Log File</Title>");
    LogRawLine("<Body BgColor = Cornsilk>");
}

void LogRawLine(const std::string& text) { AppendToLog(HtmlLog::ToUtf8(text) + '\n'); }
