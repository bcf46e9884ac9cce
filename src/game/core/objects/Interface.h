#pragma once
#include "game/core/objects/Object.h"

// Base of the program's classes. Object is virtual, so a class that reaches
// Interface along several paths still has one Object part and one link record.
class Interface : public virtual Object {
public:
    ~Interface() noexcept(false) override {}
};
