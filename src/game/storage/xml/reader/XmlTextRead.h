#pragma once
#include "game/storage/xml/document/XmlPoolAllocator.h"
#include "game/storage/xml/nodes/XmlText.h"

#include <cstdint>

class XmlInText;

// Character data as read: written back with its references as they stood.
class XmlTextRead : public XmlText {
public:
    explicit XmlTextRead(ObjectWeakPointer<XmlInText> in);
    XmlTextRead(const XmlTextRead&) = delete;
    XmlTextRead& operator=(const XmlTextRead&) = delete;
    ~XmlTextRead() noexcept(false) override
    {
        if (_asRead != nullptr)
            XmlPoolAllocator<char>().deallocate(_asRead, _asReadLength);
    }

    void Write(ObjectWeakPointer<XmlOutText> out) override;

private:
    // The text as written, kept only when references make it differ from the
    // value. A block and its length rather than a string: most texts of a
    // document are the layout between tags and have none, and the length fits
    // where the text's flag leaves room, so a text read takes a quarter less.
    std::uint32_t _asReadLength = 0;
    char* _asRead = nullptr;
};
