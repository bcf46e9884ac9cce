#pragma once
#include <string>

// Thrown by the reporter inside an AssertionThrowScope; holds the composed failure text.
class AssertionFailedException {
public:
    explicit AssertionFailedException(std::string text) : _text(std::move(text)) {}
    const std::string& GetText() const { return _text; }

private:
    std::string _text;
};
