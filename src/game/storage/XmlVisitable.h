#pragma once
#include "game/core/Assert.h"
#include "game/core/Interface.h"

// Base of XML nodes and attributes. The visit mark is set from construction on
// and renewed on everything that navigation hands out.
class XmlVisitable : public virtual Interface {
public:
    ~XmlVisitable() noexcept(false) override { ASSERT(_isVisited); }

    virtual void Visit() { _isVisited = true; }

protected:
    bool _isVisited = true;
};
