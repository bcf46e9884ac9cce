#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    // Under the given folder, or the system's temporary folder when it is empty.
    explicit TempDir(const std::string& base = "")
    {
        std::filesystem::path parent =
            base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
        std::string pattern = (parent / "cz-test-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        _path = made ? made : "";
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return _path; }
    // The folder with a trailing separator, as the program keeps folder paths.
    std::string Folder() const { return _path + "/"; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

    static std::string Read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Write(const std::string& file, const std::string& content)
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << content;
    }

private:
    std::string _path;
};
