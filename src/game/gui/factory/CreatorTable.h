#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/objects/ObjectSmartPointer.h"

#include <string>
#include <unordered_map>

// Element names and the functions that build their classes: one table per
// link of a factory chain. Each library adds the rows of its own classes.
template <class Product, class... Args>
class CreatorTable {
public:
    using Creator = ObjectSmartPointer<Product> (*)(Args...);

    // A name may stand in a table once.
    void Add(const std::string& name, Creator creator)
    {
        ASSERT(creator != nullptr);
        bool isNew = _creators.emplace(name, creator).second;
        ASSERT_TEXT(isNew, "name " + name + " is already in the factory");
    }

    bool Has(const std::string& name) const { return _creators.count(name) != 0; }

    // Empty for a name the table does not know.
    ObjectSmartPointer<Product> Create(const std::string& name, Args... args) const
    {
        auto i = _creators.find(name);
        if (i == _creators.end())
            return ObjectSmartPointer<Product>();
        return i->second(args...);
    }

private:
    std::unordered_map<std::string, Creator> _creators;
};
