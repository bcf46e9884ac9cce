#pragma once
#include "FakeResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/storage/StoreTestSupport.h"

#include <memory>
#include <string>
#include <vector>

using Lines = std::vector<std::string>;

// A loaded store with the locale English, and a resource manager of its own
// whose objects the fake builders make.
class ResourceTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LoadEmptyStore();
        PermanentStorage::SetGlobalString("temp:locale", "English");
        resources.SetBuilders(&builders);
        builders.manager = &resources;
    }

    // Writes a file into the test's folder and answers its path.
    std::string WriteFile(const std::string& name, const std::string& text) const
    {
        TempDir::Write(dir.File(name), text);
        return dir.File(name);
    }

    FakeResourceBuilders builders;
    // Held apart: its links may report from their destructors, which the
    // fixture's own destructor may not.
    std::unique_ptr<ResourceManager> _resources{new ResourceManager()};
    ResourceManager& resources = *_resources;
};
