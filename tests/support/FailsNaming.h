#pragma once
#include "support/Failures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Passes when the action reported a failure whose text names every one of the
// parts: the file, element, attribute or value a reader needs to find the
// fault. The wording around them and the code of the check are left free, so
// that a clearer message does not break the test.
template <class Action>
::testing::AssertionResult FailsNaming(Action&& action, const std::vector<std::string>& parts)
{
    std::string text = FailureText(action);
    if (text.empty())
        return ::testing::AssertionFailure() << "nothing failed";
    for (const std::string& part : parts)
        if (text.find(part) == std::string::npos)
            return ::testing::AssertionFailure() << "the failure does not name \"" << part << "\": " << text;
    return ::testing::AssertionSuccess() << text;
}
