/*
 * Tests attribute bits against a mask and a wanted value; each Exclude method returns a narrowed
 * copy, so calls can be chained.
 */
#pragma once
#include "game/core/failure/Assert.h"
#include "platform/win32/files/FileSystem.h"

#include <cstdint>

// Which directory entries a listing keeps: those whose attributes, masked with
// _and, equal _eq.
class FileAttributesCondition {
public:
    // _eq is cut to the mask because a wanted bit outside it could never match, should the report
    // below return.
    FileAttributesCondition(std::uint32_t andMask, std::uint32_t eq) : _and(andMask), _eq(eq & andMask)
    {
        if ((eq & ~andMask) != 0)
            ReportAssertionFailure(FailureReport{"Assertion failed", "(eq & ~and) == 0", __FILE__, __LINE__});
    }

    bool Matches(std::uint32_t attributes) const { return (attributes & _and) == _eq; }

    FileAttributesCondition ExcludeDirectories() const
    {
        using win32::FILE_ATTRIBUTE_DIRECTORY;
        ASSERT((_and & FILE_ATTRIBUTE_DIRECTORY) == 0);
        // The bit joins the mask but not _eq, so it must be 0 in every entry that matches.
        return FileAttributesCondition(_and | FILE_ATTRIBUTE_DIRECTORY, _eq);
    }

    FileAttributesCondition ExcludeHidden() const
    {
        using win32::FILE_ATTRIBUTE_HIDDEN;
        ASSERT((_and & FILE_ATTRIBUTE_HIDDEN) == 0);
        return FileAttributesCondition(_and | FILE_ATTRIBUTE_HIDDEN, _eq);
    }

    std::uint32_t _and;
    std::uint32_t _eq;
};
