/*
 * Checks that a file and its containing folder can be flushed to disk under native and backslashed
 * paths, that the content is unchanged afterwards, and that missing targets are reported as
 * failures.
 */
#include "platform/win32/files/DiskFlush.h"
#include "support/Backslashed.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace CZ_TEST_FILE {

TEST(DiskFlushTest, FlushesAFileAndTheFolderThatHoldsIt)
{
    TempDir dir;
    std::string file = dir.File("Storage.xml");
    TempDir::Write(file, "<Storage/>");
    EXPECT_TRUE(win32::FlushFileToDisk(file));
    EXPECT_TRUE(win32::FlushFileToDisk(Backslashed(file)));
    EXPECT_TRUE(win32::FlushFolderOfFile(file));
    EXPECT_TRUE(win32::FlushFolderOfFile(Backslashed(file)));
    // A bare name lies in the current folder.
    EXPECT_TRUE(win32::FlushFolderOfFile("Storage.xml"));
    EXPECT_EQ(TempDir::Read(file), "<Storage/>");
}

TEST(DiskFlushTest, WhatIsNotThereCannotBeFlushed)
{
    TempDir dir;
    EXPECT_FALSE(win32::FlushFileToDisk(dir.File("missing.xml")));
    // The folder flush depends on the folder, here the absent "missing", while the bare name above
    // succeeds without such a file being made by the test.
    EXPECT_FALSE(win32::FlushFolderOfFile(dir.File("missing/Storage.xml")));
    // A file in place of the folder.
    TempDir::Write(dir.File("plain"), "x");
    EXPECT_FALSE(win32::FlushFolderOfFile(dir.File("plain/Storage.xml")));
}

} // namespace CZ_TEST_FILE
