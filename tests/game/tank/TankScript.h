#pragma once
#include "TestClient.h"

#include <string>
#include <vector>

// A test client's element: name, template name, depth, place and what else.
inline std::string Client(const std::string& name, const std::string& kind, float depth, float left = 0, float top = 0,
                          const std::string& more = "")
{
    return "<TestClientControl name=\"" + name + "\" kind=\"" + kind + "\" depth=\"" + std::to_string(depth) +
           "\" left=\"" + std::to_string(left) + "\" top=\"" + std::to_string(top) + "\" " + more + "/>";
}

// What the clients were told, without their frame updates and draws.
inline std::vector<std::string> Orders()
{
    std::vector<std::string> orders;
    for (const std::string& line : ClientLog())
        if (line.find(":update") == std::string::npos && line.find(":draw") == std::string::npos)
            orders.push_back(line);
    return orders;
}
