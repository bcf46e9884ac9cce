/*
 * Keeps a user's settings as keys with named values in memory and converts them to and from a
 * line-based text file. Reading splits the text into lines and hands each one to the line parser,
 * which trims it, decodes quoted names and values, and stores them through the same calls that
 * outside code uses to add keys and values. The key opened by the last key line is carried from
 * line to line, so order in the file matters. Saving rebuilds the whole text from memory, so a
 * file's own comments and its skipped lines are not written back.
 */
#include "platform/win32/registry/RegistryFile.h"

#include "platform/win32/files/FileNames.h"
#include "platform/win32/files/FileSystem.h"
#include "platform/win32/process/LastError.h"
#include "platform/win32/files/SafeSave.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace win32 {

namespace {

// Both lines start with ";", so ParseLine passes over them when the file is read again.
constexpr char FILE_HEADER[] = "; Settings of this user, kept as the program's registry. Names in quotes;\n"
                               "; values are \"text\" or dword:<8 hexadecimal digits>.\n";
constexpr std::size_t DWORD_DIGITS = 8;
// Read recognises a broken key line by comparing the error with this text, so no other error may
// use the same wording.
constexpr char KEY_LINE_ERROR[] = "a key line must be [name]";

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8 names, do not turn negative and
// count as below 0x20.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string Trimmed(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool AreHexDigits(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string Quoted(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out = "\"";
    for (char c : text) {
        // The shift and mask below index digits, so the byte must not be negative. Byte 0x1B gives
        // 1 and 11, written as \x1b.
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"')
            out += {'\\', c};
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (IsControl(byte))
            out += {'\\', 'x', digits[byte >> 4], digits[byte & 0xF]};
        else
            out += c;
    }
    return out + "\"";
}

// Reads a quoted text at at; leaves at after the closing quote.
bool ReadQuoted(const std::string& line, std::size_t& at, std::string& text, std::string& error)
{
    // On success at stands just past the closing quote, which lets ParseLine look for "=" there
    // and ReadValue check that nothing follows.
    if (at >= line.size() || line[at] != '"') {
        error = "a quoted text was expected";
        return false;
    }
    text.clear();
    for (++at; at < line.size(); ++at) {
        char c = line[at];
        if (c == '"') {
            ++at;
            return true;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character has nothing to escape; leaving the loop reports the
        // missing closing quote.
        if (++at >= line.size())
            break;
        switch (line[at]) {
        case '\\':
        case '"': text += line[at]; break;
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case 'x': {
            // Near the end of the line this yields fewer than two characters, which the size check
            // refuses before the conversion.
            std::string digits = line.substr(at + 1, 2);
            if (digits.size() != 2 || !AreHexDigits(digits)) {
                error = "\\x must be followed by two hexadecimal digits";
                return false;
            }
            text += char(std::stoi(digits, nullptr, 16));
            // Stops on the second digit, since the loop's own ++at steps past it.
            at += 2;
            break;
        }
        default: error = std::string("unknown escape \\") + line[at]; return false;
        }
    }
    error = "the closing quote is missing";
    return false;
}

// On failure value may already be partly filled, so the caller must drop it, as ParseLine does.
bool ReadValue(const std::string& text, RegistryValue& value, std::string& error)
{
    static const std::string dwordHead = "dword:";
    if (!text.empty() && text[0] == '"') {
        std::size_t at = 0;
        value.type = REG_SZ;
        if (!ReadQuoted(text, at, value.text, error))
            return false;
        // This also refuses a comment placed after a value on the same line.
        if (at != text.size()) {
            error = "text follows the closing quote";
            return false;
        }
        return true;
    }
    if (text.compare(0, dwordHead.size(), dwordHead) == 0) {
        std::string digits = text.substr(dwordHead.size());
        value.type = REG_DWORD;
        // Checked before std::stoul, which throws when it finds no digits. Eight digits at most
        // keep the number within 32 bits: ffffffff is the largest.
        if (digits.empty() || digits.size() > DWORD_DIGITS || !AreHexDigits(digits)) {
            error = "dword: must be followed by one to eight hexadecimal digits";
            return false;
        }
        value.number = std::uint32_t(std::stoul(digits, nullptr, 16));
        return true;
    }
    error = "a value must be \"text\" or dword:<hexadecimal digits>";
    return false;
}

// Text writes key names between the brackets without escapes, so a line feed in one would split
// its key line. A "]" inside the name is accepted; only one at the end is refused.
bool IsKeepableKeyName(const std::string& name)
{
    if (name.empty() || name.back() == ']')
        return false;
    for (char c : name)
        if (IsControl(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

std::string RegistryFile::KeyName(const std::string& path)
{
    // "\Software\A\" becomes "Software\A"; backslashes inside the path stay, and a path of nothing
    // else gives an empty name.
    std::size_t begin = path.find_first_not_of('\\');
    if (begin == std::string::npos)
        return {};
    return path.substr(begin, path.find_last_not_of('\\') - begin + 1);
}

bool RegistryFile::ParseLine(const std::string& rawLine, Key*& current, std::string& error)
{
    std::string line = Trimmed(rawLine);
    if (line.empty() || line[0] == ';' || line[0] == '#')
        return true;
    if (line[0] == '[') {
        std::string name = KeyName(line.substr(1, line.size() - 2));
        // The bracket is tested first, so that "[abc" fails before AddKey could create a key "ab".
        if (line.back() != ']' || !AddKey(name)) {
            error = KEY_LINE_ERROR;
            return false;
        }
        // Looked up afresh because AddKey may have grown _keys and moved its elements, leaving the
        // old pointer dangling.
        current = Find(name);
        return true;
    }
    if (!current) {
        error = "a value stands before the first [key]";
        return false;
    }
    std::size_t at = 0;
    std::string name;
    if (!ReadQuoted(line, at, name, error))
        return false;
    std::string rest = Trimmed(line.substr(at));
    if (rest.empty() || rest[0] != '=') {
        error = "\"=\" must follow the value name";
        return false;
    }
    RegistryValue value;
    if (!ReadValue(Trimmed(rest.substr(1)), value, error))
        return false;
    // The key already exists here, so SetValue adds none, and the reference to current->name stays
    // valid during the call. A value name that occurs twice keeps the later value.
    return SetValue(current->name, name, value);
}

bool RegistryFile::Read(const std::string& path)
{
    _keys.clear();
    _problem.clear();
    _skipped.clear();
    std::string text;
    if (!ReadWholeFile(path, text)) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND)
            return true;
        // A device in the file's place is refused as "invalid"; say what it is.
        int reason = errno;
        _problem = path + " cannot be read: " + (reason == EINVAL ? "it is not a file" : std::strerror(reason));
        return false;
    }

    Key* current = nullptr;
    // The last key line that could not be read: the values below it belong to
    // no key that can be named, so they are skipped with it.
    int brokenKeyLine = 0;
    int lineNumber = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        ++lineNumber;
        std::string error;
        // Comparing with the key before the line shows whether this line opened another one.
        Key* before = current;
        if (!ParseLine(text.substr(at, end - at), current, error)) {
            if (error == KEY_LINE_ERROR) {
                // Without this, values below the broken line would land in the previous key.
                current = nullptr;
                brokenKeyLine = lineNumber;
            } else if (!before && brokenKeyLine) {
                error = "its key line (line " + std::to_string(brokenKeyLine) + ") cannot be read";
            }
            _skipped.push_back("line " + std::to_string(lineNumber) + ": " + error);
        } else if (current != before) {
            brokenKeyLine = 0;
        }
        // Without a final line feed, end is text.size() and this passes it, which ends the loop.
        at = end + 1;
    }
    return true;
}

bool RegistryFile::Save(const std::string& path) const { return WriteFileSafely(path, Text()) == SAFE_SAVE_DONE; }

// Keys and values come out in the order they were first added.
std::string RegistryFile::Text() const
{
    std::string text = FILE_HEADER;
    for (const Key& key : _keys) {
        text += "\n[" + key.name + "]\n";
        for (const auto& [name, value] : key.values) {
            text += Quoted(name) + "=";
            if (value.type == REG_DWORD) {
                // Eight digits and the terminating null: 42 is written as 0000002a.
                char digits[DWORD_DIGITS + 1];
                std::snprintf(digits, sizeof digits, "%08x", unsigned(value.number));
                text += std::string("dword:") + digits;
            } else {
                text += Quoted(value.text);
            }
            text += "\n";
        }
    }
    return text;
}

// The pointer leads into _keys and holds only until a key is added or the file is read again.
RegistryFile::Key* RegistryFile::Find(const std::string& key)
{
    std::string name = KeyName(key);
    for (Key& candidate : _keys)
        if (EqualIgnoringCase(candidate.name, name))
            return &candidate;
    return nullptr;
}

const RegistryFile::Key* RegistryFile::Find(const std::string& key) const
{
    // The cast selects the other overload, which changes nothing; without it this function would
    // call itself forever.
    return const_cast<RegistryFile*>(this)->Find(key);
}

bool RegistryFile::HasKey(const std::string& key) const { return Find(key) != nullptr; }

bool RegistryFile::AddKey(const std::string& key)
{
    std::string name = KeyName(key);
    if (!IsKeepableKeyName(name))
        return false;
    // An existing key keeps its first spelling and its values, and the call still succeeds.
    if (!Find(name))
        _keys.push_back(Key{name, {}});
    return true;
}

const RegistryValue* RegistryFile::FindValue(const std::string& key, const std::string& name) const
{
    const Key* found = Find(key);
    if (!found)
        return nullptr;
    for (const auto& [valueName, value] : found->values)
        if (EqualIgnoringCase(valueName, name))
            return &value;
    return nullptr;
}

bool RegistryFile::SetValue(const std::string& key, const std::string& name, const RegistryValue& value)
{
    if (!AddKey(key))
        return false;
    // Cannot be null, since AddKey has just succeeded for the same name.
    Key* found = Find(key);
    for (auto& [valueName, existing] : found->values)
        if (EqualIgnoringCase(valueName, name)) {
            // Only the content is replaced; the value's place and the spelling of its name remain.
            existing = value;
            return true;
        }
    found->values.emplace_back(name, value);
    return true;
}

} // namespace win32
