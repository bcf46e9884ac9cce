#pragma once
#include <string>
#include <unistd.h>
#include <vector>

// In a forked child: replaces it with argv[0], given exactly these arguments
// and this environment; a program that cannot start ends the child with 127,
// as a shell would report it.
[[noreturn]] inline void ExecWith(std::vector<std::string> argv, std::vector<std::string> environment)
{
    const int NOT_STARTED = 127;
    std::vector<char*> args, env;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : environment)
        env.push_back(e.data());
    env.push_back(nullptr);
    execve(args[0], args.data(), env.data());
    _exit(NOT_STARTED);
}
