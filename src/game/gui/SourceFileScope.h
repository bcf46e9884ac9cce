#pragma once
#include <string>

// The data file whose controls are being built, so that a fault found deep in
// what it describes (a text's mark-up, a credits list) can name the file.
// Scopes nest: the innermost file is the one reported.
class SourceFileScope {
public:
    explicit SourceFileScope(const std::string& fileName);
    ~SourceFileScope();
    SourceFileScope(const SourceFileScope&) = delete;
    SourceFileScope& operator=(const SourceFileScope&) = delete;

    // text, followed by " in " and the innermost file while one is being built.
    static std::string InFile(const std::string& text);
};
