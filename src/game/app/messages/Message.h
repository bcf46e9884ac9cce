#pragma once
#include <string>

// A named message with an optional text or number, as input produces them
// ("KeyPress", "MouseWheel") and scripts build them.
class Message {
public:
    explicit Message(const std::string& name) : name(name), number(0) {}
    Message(const std::string& name, const std::string& value) : name(name), value(value), number(0) {}
    Message(const std::string& name, int number) : name(name), number(number) {}

    bool is(const std::string& otherName) const { return name == otherName; }
    bool is(const std::string& otherName, const std::string& otherValue) const
    {
        return name == otherName && value == otherValue;
    }

    std::string name;
    std::string value;
    int number;
};
