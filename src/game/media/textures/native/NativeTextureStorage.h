#pragma once
#include "game/core/containers/DynamicArray.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Rect.h"

#include <cstdint>
#include <string>

class NativeTextureLoader;
class XmlElement;

// Where a native texture's picture comes from, its size, and a map of one bit
// a pixel telling which pixels are opaque for hit tests. It decides when the
// picture is decoded and hands the pixels to the loader.
class NativeTextureStorage : public virtual Interface {
public:
    // Reads "opacityLevel" (default 128): alpha from which a pixel counts as opaque.
    NativeTextureStorage(ObjectWeakPointer<XmlElement> description, ObjectWeakPointer<NativeTextureLoader> loader);

    virtual void Load() = 0;
    virtual void Unload() = 0;

    Rect GetRect();
    bool IsOpaquePixel(int x, int y);
    bool IsTransparentPixel(int x, int y);

    static constexpr int DEFAULT_OPACITY_LEVEL = 128;
    static constexpr int MAX_OPACITY_LEVEL = 256;

protected:
    // Built once in the storage's life, from the picture's first load.
    void BuildOpacityMap(const std::uint8_t* pixels);
    void CheckSize(bool wrap);
    bool OpacityBit(int x, int y);

    DynamicArray<std::uint8_t> _opacityMap;
    int _opacityLevel = DEFAULT_OPACITY_LEVEL;
    ObjectWeakPointer<NativeTextureLoader> _loader;
    int _width = 0;
    int _height = 0;
};
