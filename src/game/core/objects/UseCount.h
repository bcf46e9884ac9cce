#pragma once
#include "game/core/failure/Assert.h"

// The users of something that loads on its first user and unloads after its
// last (textures, animations): Add answers true for the first user, Remove
// true for the last. The checks keep the texts of the counters it replaced.
class UseCount {
public:
    bool Add()
    {
        ASSERT_TEXT(_count >= 0, "_referenceCount >= 0");
        ++_count;
        ASSERT_TEXT(_count > 0, "_referenceCount > 0");
        return _count == 1;
    }

    // A count already at 0 stays there once its check is let pass.
    bool Remove()
    {
        ASSERT_TEXT(_count > 0, "_referenceCount > 0");
        if (_count <= 0)
            return false;
        --_count;
        ASSERT_TEXT(_count >= 0, "_referenceCount >= 0");
        return _count == 0;
    }

    int Get() const { return _count; }
    void Clear() { _count = 0; }

private:
    int _count = 0;
};
