#pragma once
#include "launcher/ProgramEnvironment.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

// The launcher starts the program with the environment ProgramEnvironment
// makes. The benchmarks run the program in forks of themselves, so they take
// that environment first, before anything else: the C library reads it only
// at a process's start, hence the exec of this same program.
inline void TakeTheLaunchersEnvironment(char** argv)
{
    std::vector<std::string> current;
    for (char** variable = environ; variable && *variable; ++variable)
        current.push_back(*variable);
    std::vector<std::string> wanted = launcher::ProgramEnvironment(current);
    if (wanted == current)
        return;
    std::vector<char*> pointers;
    for (std::string& text : wanted)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    execve("/proc/self/exe", argv, pointers.data());
    std::fprintf(stderr, "the benchmark runs without the launcher's environment: the exec failed\n");
}
