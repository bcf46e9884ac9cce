#include "platform/win32/registry/XScreensaverFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace win32 {

namespace {

constexpr char PROGRAMS_KEY[] = "programs";
constexpr char SELECTED_KEY[] = "selected";
constexpr char MODE_KEY[] = "mode";
constexpr char MODE_ONE[] = "one";
constexpr char MODE_OFF[] = "off";
// Savers draw with OpenGL: xscreensaver gives "GL:" entries a window that can.
constexpr char ENTRY_VISUAL[] = "GL:";
constexpr int NONE_SELECTED = -1;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Stripped(const std::string& text)
{
    std::size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin]))
        ++begin;
    std::size_t end = text.size();
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string XScreensaverFileFileNameOf(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The first word of a command as the shell reads it.
std::string FirstShellWord(const std::string& command)
{
    std::string word;
    std::size_t at = 0;
    while (at < command.size() && IsSpace(command[at]))
        ++at;
    for (; at < command.size() && !IsSpace(command[at]); ++at) {
        char c = command[at];
        if (c == '\'') {
            while (++at < command.size() && command[at] != '\'')
                word += command[at];
        } else if (c == '"') {
            while (++at < command.size() && command[at] != '"') {
                if (command[at] == '\\' && at + 1 < command.size() &&
                    std::string("\"\\$`").find(command[at + 1]) != std::string::npos)
                    ++at;
                word += command[at];
            }
        } else if (c == '\\' && at + 1 < command.size()) {
            word += command[++at];
        } else {
            word += c;
        }
    }
    return word;
}

// The program of one entry: what follows the "-", the "visual:" and the
// "name", as xscreensaver takes them apart.
std::string ProgramOfEntry(const std::string& entry, bool& enabled)
{
    std::size_t at = 0;
    auto skipSpace = [&] {
        while (at < entry.size() && IsSpace(entry[at]))
            ++at;
    };
    skipSpace();
    enabled = !(at < entry.size() && entry[at] == '-');
    if (!enabled) {
        ++at;
        skipSpace();
    }
    std::size_t visual = at;
    while (visual < entry.size() && entry[visual] != ':' && entry[visual] != '"' && !IsSpace(entry[visual]))
        ++visual;
    if (visual < entry.size() && entry[visual] == ':') {
        at = visual + 1;
        skipSpace();
    }
    if (at < entry.size() && entry[at] == '"') {
        std::size_t close = entry.find('"', at + 1);
        at = close == std::string::npos ? entry.size() : close + 1;
        skipSpace();
    }
    return FirstShellWord(entry.substr(at));
}

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A value's text as it must stand in the file: a backslash is an escape there.
std::string FileSpelling(const std::string& text)
{
    std::string spelled;
    for (char c : text)
        spelled += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return spelled;
}

} // namespace

std::vector<XScreensaverFile::Resource> XScreensaverFile::Resources() const
{
    std::vector<Resource> resources;
    std::size_t begin = 0;
    while (begin < _text.size()) {
        // A line whose line feed follows a backslash goes on in the next.
        std::size_t end = _text.find('\n', begin);
        while (end != std::string::npos && end > begin && _text[end - 1] == '\\')
            end = _text.find('\n', end + 1);
        if (end == std::string::npos)
            end = _text.size();
        std::size_t first = begin;
        while (first < end && IsSpace(_text[first]))
            ++first;
        std::size_t colon = _text.find(':', first);
        bool comment = first == end || std::string("#!;").find(_text[first]) != std::string::npos;
        if (!comment && colon < end)
            resources.push_back({Lower(Stripped(_text.substr(first, colon - first))), begin, colon + 1, end});
        begin = end + 1;
    }
    return resources;
}

std::optional<XScreensaverFile::Resource> XScreensaverFile::Find(const std::string& key) const
{
    std::vector<Resource> resources = Resources();
    // The last one counts, as in xscreensaver.
    for (auto r = resources.rbegin(); r != resources.rend(); ++r)
        if (r->key == key)
            return *r;
    return std::nullopt;
}

std::vector<XScreensaverFile::ValueChar> XScreensaverFile::Value(const Resource& resource) const
{
    // First the line ends that continue the value go, then the escapes are read.
    std::vector<ValueChar> joined;
    for (std::size_t at = resource.valueBegin; at < resource.end; ++at) {
        if (_text[at] == '\\' && at + 1 < resource.end && _text[at + 1] == '\n')
            ++at;
        else
            joined.push_back({_text[at], at, at + 1});
    }
    std::vector<ValueChar> value;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        ValueChar c = joined[i];
        if (c.c == '\\' && i + 1 < joined.size()) {
            char escaped = joined[++i].c;
            c.c = escaped == 'n' ? '\n' : escaped == 'r' ? '\r' : escaped == 't' ? '\t' : escaped;
            c.next = joined[i].next;
        }
        value.push_back(c);
    }
    return value;
}

std::string XScreensaverFile::ValueText(const Resource& resource) const
{
    std::string text;
    for (const ValueChar& c : Value(resource))
        text += c.c;
    return Stripped(text);
}

void XScreensaverFile::StartNewLine()
{
    if (!_text.empty() && _text.back() != '\n')
        _text += '\n';
    // A last line that ends in a backslash goes on in whatever follows it (a
    // comment too): an empty line ends it, so that the next resource stands alone.
    if (_text.size() >= 2 && _text[_text.size() - 2] == '\\')
        _text += '\n';
}

void XScreensaverFile::SetValue(const std::string& key, const std::string& value)
{
    std::optional<Resource> resource = Find(key);
    if (!resource) {
        StartNewLine();
        _text += key + ":\t" + value + "\n";
        return;
    }
    if (ValueText(*resource) == value)
        return;
    std::size_t at = resource->valueBegin;
    while (at < resource->end && IsBlank(_text[at]))
        ++at;
    _text.replace(at, resource->end - at, value);
}

std::vector<XScreensaverFile::Entry> XScreensaverFile::Entries() const
{
    std::vector<Entry> entries;
    std::optional<Resource> programs = Find(PROGRAMS_KEY);
    if (!programs)
        return entries;
    std::vector<ValueChar> value = Value(*programs);
    std::size_t start = 0;
    while (start < value.size()) {
        while (start < value.size() && IsSpace(value[start].c))
            ++start;
        if (start == value.size())
            break;
        std::size_t end = start;
        std::string text;
        while (end < value.size() && value[end].c != '\n')
            text += value[end++].c;
        std::size_t last = end;
        while (IsSpace(value[last - 1].c))
            --last;
        Entry entry;
        entry.begin = value[start].at;
        entry.separated = end < value.size();
        entry.end = entry.separated ? value[end].next : value[last - 1].next;
        entry.program = ProgramOfEntry(text, entry.enabled);
        entries.push_back(entry);
        start = end + 1;
    }
    return entries;
}

int XScreensaverFile::Selected() const
{
    std::optional<Resource> selected = Find(SELECTED_KEY);
    if (!selected)
        return NONE_SELECTED;
    std::string text = ValueText(*selected);
    char* end = nullptr;
    long index = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || index < 0 || index >= long(Entries().size()))
        return NONE_SELECTED;
    return int(index);
}

void XScreensaverFile::SetSelected(int index)
{
    // Compared as written: an index left pointing past the list would choose
    // whatever entry is added next.
    if (index != NONE_SELECTED || Find(SELECTED_KEY))
        SetValue(SELECTED_KEY, std::to_string(index));
}

std::string XScreensaverFile::SelectedProgram() const
{
    int selected = Selected();
    return selected == NONE_SELECTED ? std::string() : Entries()[std::size_t(selected)].program;
}

bool XScreensaverFile::IsActive() const
{
    std::optional<Resource> mode = Find(MODE_KEY);
    return !mode || Lower(ValueText(*mode)) != MODE_OFF;
}

void XScreensaverFile::SetActive(bool active)
{
    std::optional<Resource> mode = Find(MODE_KEY);
    std::string wanted = active ? MODE_ONE : MODE_OFF;
    if (!mode || Lower(ValueText(*mode)) != wanted)
        SetValue(MODE_KEY, wanted);
}

void XScreensaverFile::RemoveEntry(const Entry& entry)
{
    std::size_t begin = entry.begin;
    std::size_t end = entry.end;
    std::size_t lineStart = _text.rfind('\n', begin == 0 ? 0 : begin - 1);
    lineStart = (lineStart == std::string::npos || begin == 0) ? 0 : lineStart + 1;
    bool fromLineStart = std::all_of(_text.begin() + long(lineStart), _text.begin() + long(begin), IsBlank);
    if (entry.separated && fromLineStart) {
        // An entry on lines of its own goes with them, when the line goes on
        // in the next; otherwise only its text and its separator go.
        std::size_t after = end;
        while (after < _text.size() && IsBlank(_text[after]))
            ++after;
        if (_text.compare(after, 2, "\\\n") == 0) {
            begin = lineStart;
            end = after + 2;
        }
    }
    _text.erase(begin, end - begin);
}

int XScreensaverFile::AddEntry(const std::string& line)
{
    std::optional<Resource> programs = Find(PROGRAMS_KEY);
    if (!programs) {
        StartNewLine();
        _text += std::string(PROGRAMS_KEY) + ":\t\t\\\n" + line + "\\n\\\n\n";
        return 0;
    }
    // The latest line break of the value at which every entry before it is
    // complete: a line of its own there joins the list without touching any
    // other line.
    std::vector<ValueChar> value = Value(*programs);
    for (std::size_t lineEnd = programs->end; lineEnd > programs->valueBegin;) {
        lineEnd = _text.rfind('\n', lineEnd - 1);
        if (lineEnd == std::string::npos || lineEnd < programs->valueBegin)
            break;
        std::size_t before = 0;
        while (before < value.size() && value[before].at < lineEnd - 1)
            ++before;
        // An escape whose backslash stands before the line's continuation
        // and its letter after it (an "n" opening the next line) would be
        // cut in two.
        bool cutsAnEscape = before > 0 && value[before - 1].next > lineEnd - 1;
        std::size_t last = before;
        while (last > 0 && IsBlank(value[last - 1].c))
            --last;
        if (!cutsAnEscape && (last == 0 || value[last - 1].c == '\n')) {
            int index = 0;
            for (const Entry& entry : Entries())
                index += entry.begin < lineEnd ? 1 : 0;
            _text.insert(lineEnd + 1, line + "\\n\\\n");
            return index;
        }
    }
    // A value on one line: the last entry gets its separator. A backslash that
    // ends the value escapes nothing and reads as itself; doubled, it still
    // does, where alone it would take the separator's backslash as its own.
    int index = int(Entries().size());
    std::size_t end = programs->end;
    if (!value.empty() && value.back().c == '\\' && value.back().next == value.back().at + 1) {
        _text.insert(value.back().at, 1, '\\');
        ++end;
    }
    _text.insert(end, "\\n\\\n" + line);
    return index;
}

bool XScreensaverFile::SelectProgram(const std::string& program, const std::string& name, const std::string& arguments)
{
    for (char c : program)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    int found = NONE_SELECTED;
    std::vector<Entry> entries = Entries();
    for (std::size_t i = entries.size(); i-- > 0;) {
        const Entry& entry = entries[i];
        if (XScreensaverFileFileNameOf(entry.program) != XScreensaverFileFileNameOf(program))
            continue;
        if (entry.program == program && entry.enabled && found == NONE_SELECTED) {
            found = int(i);
            continue;
        }
        RemoveEntry(entry);
        if (found > int(i))
            --found;
    }
    if (found == NONE_SELECTED) {
        std::string command = ShellQuoted(program) + (arguments.empty() ? "" : " " + arguments);
        found =
            AddEntry("  " + std::string(ENTRY_VISUAL) + " \t\t\"" + name + "\"  " + FileSpelling(command) + "\t    ");
    }
    SetSelected(found);
    return true;
}

bool XScreensaverFile::RemovePrograms(const std::string& fileName)
{
    int selected = Selected();
    bool wasSelected = false;
    bool removed = false;
    std::vector<Entry> entries = Entries();
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (XScreensaverFileFileNameOf(entries[i].program) != fileName)
            continue;
        RemoveEntry(entries[i]);
        removed = true;
        wasSelected = wasSelected || selected == int(i);
        selected = selected == int(i) ? NONE_SELECTED : selected > int(i) ? selected - 1 : selected;
    }
    if (removed)
        SetSelected(selected);
    return wasSelected;
}

} // namespace win32
