#pragma once
#include "platform/win32/SystemTime.h"

#include <string>

// Measures a stretch of the program (a script's loading, say) and writes it to
// the log as the label followed by the seconds, "Loading time = 12.34".
class TimeCounter {
public:
    explicit TimeCounter(const std::string& label);

    void WriteToLog() const;

    // Only the time of day counts, not the date: a count across midnight UTC
    // comes out a day short.
    static double ElapsedSeconds(const win32::SYSTEMTIME& start, const win32::SYSTEMTIME& end);
    // The label followed by the seconds with two decimals.
    static std::string Text(const std::string& label, double seconds);

private:
    win32::SYSTEMTIME _start;
    std::string _label;
};
