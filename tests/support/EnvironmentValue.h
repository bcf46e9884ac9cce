#pragma once
#include <cstdlib>
#include <string>

// Sets an environment variable for as long as it lives, then puts back what was there.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : _name(name)
    {
        const char* old = std::getenv(name);
        _had = old != nullptr;
        _old = old ? old : "";
        setenv(name, value, 1);
    }
    ~EnvironmentValue()
    {
        if (_had)
            setenv(_name.c_str(), _old.c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;

private:
    std::string _name;
    std::string _old;
    bool _had = false;
};
