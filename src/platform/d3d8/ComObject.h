#pragma once

namespace d3d8 {

// Reference counting of the device's objects: made with one reference, gone
// with the last Release.
class ComObject {
public:
    unsigned long AddRef() { return ++_references; }
    unsigned long Release()
    {
        unsigned long left = --_references;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

private:
    unsigned long _references = 1;
};

} // namespace d3d8
