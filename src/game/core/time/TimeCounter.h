#pragma once
#include <cstdint>
#include <string>

// Measures how long something took and writes it to the log as the label
// followed by the seconds ("Loading time = 12.34"). Measured on the monotonic
// counter, so a count across midnight or a clock change stays right.
class TimeCounter {
public:
    explicit TimeCounter(const std::string& label);

    double GetElapsedSeconds() const;
    // The label and the elapsed seconds with two decimals.
    std::string GetText() const;
    void WriteToLog() const;

private:
    static std::int64_t ReadCounter();

    std::int64_t _start;
    std::string _label;
};
