/*
 * Appends entries to an HTML page in the data folder. Each write opens the file, adds its text at
 * the end and closes it when the stream goes out of scope, so no handle stays open between calls.
 * OpenLog belongs before the other writes, since it can empty the file and puts down the head of
 * the page. If the file cannot be opened, the stream is in a failed state and the text is dropped
 * without an error.
 */
#include "game/core/HtmlLog.h"

#include "game/core/DataFolder.h"
#include "platform/win32/FileSystem.h"

#include <cstdio>
#include <fstream>

namespace {

std::ofstream OpenForAppend()
{
    // Binary mode keeps a newline as the single byte written, with no translation to a Windows
    // line ending.
    return std::ofstream(win32::NativePath(HtmlLog::FilePath()), std::ios::out | std::ios::app | std::ios::binary);
}

void TwoDigits(std::ostream& out, int value)
{
    if (value < 10)
        out << '0';
    out << value;
}

} // namespace

std::string HtmlLog::FilePath() { return GetDataFolderPath() + "log.htm"; }

std::string HtmlLog::Escape(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // Going through the source once, character by character, keeps the ampersands of the inserted
    // entities from being escaped again.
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
    // tm_mon counts from 0 and tm_year from 1900, so March, stored as 2, is written as 03.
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
    std::ofstream out = OpenForAppend();
    WriteTimeStamp(out);
    out << "<Font Size = 2 Color = " << color << " Face = Verdana>" << Escape(text) << "</Font><BR>";
}

void HtmlLog::WriteTitledError(const std::string& title, const std::string& text)
{
    std::ofstream out = OpenForAppend();
    WriteTimeStamp(out);
    out << "<B><Font Size = 2 Color = Red Face = Verdana>" << Escape(title) << " : " << "</B></Font>"
        << "<Font Size = 2 Color = Black Face = Verdana>" << Escape(text) << "</Font><BR>";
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

void OpenLog(bool recreateLog)
{
    // The truncating stream closes at the end of this block, before the head is appended. Without
    // recreateLog the old entries stay and a further head follows them.
    if (recreateLog) {
        std::ofstream truncate(win32::NativePath(HtmlLog::FilePath()), std::ios::out | std::ios::trunc | std::ios::binary);
    }
    LogRawLine("<Html><Title>Log File</Title>");
    LogRawLine("<Body BgColor = Cornsilk>");
}

// The text goes in unescaped and without a time stamp, so markup passed here takes effect in the
// page.
void LogRawLine(const std::string& text)
{
    std::ofstream out = OpenForAppend();
    out << text << '\n';
}
