#pragma once

// Marks a section that must survive failures: while one of these lives, the
// reporter throws AssertionFailedException instead of ending the program.
class AssertionThrowScope {
public:
    AssertionThrowScope();
    ~AssertionThrowScope();
    AssertionThrowScope(const AssertionThrowScope&) = delete;
    AssertionThrowScope& operator=(const AssertionThrowScope&) = delete;
};

int& assertionThrowCount();
