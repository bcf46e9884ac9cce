#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/media/textures/RectangleTexture.h"

#include <string>
#include <vector>

class XmlElement;

// A numbered series of picture files, one frame each: path + prefix + number +
// "." + format, the numbers zero-padded to the digits of start + keys.
class TextureSequence : public virtual Interface {
public:
    TextureSequence(const std::string& path, const std::string& prefix, const std::string& format, int keys, int start,
                    int step, bool needTexturesInMemory);

    static ObjectSmartPointer<TextureSequence> FromXml(ObjectWeakPointer<XmlElement> element);

    // Loads and uploads every frame; the number of frames.
    int LoadFrames();
    // Releases every frame's device texture.
    void ReleaseFrames();
    // The file of frame i.
    std::string FrameFileName(int i) const;

    ObjectWeakPointer<RectangleTexture> GetFrame(int i) const;

private:
    std::vector<ObjectSmartPointer<RectangleTexture>> _frames;
    std::string _path;
    std::string _prefix;
    std::string _format;
    int _start;
    int _step;
    int _keys;
};

// The characters of n in decimal, a minus sign included.
int GetDigitCount(int n);
