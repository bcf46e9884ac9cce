/*
 * Keeps one rectangle texture per numbered picture file. The constructor only creates the texture
 * objects, so LoadFrames has to run before they hold pictures; it builds each file name, loads the
 * image and uploads it. ReleaseFrames hands the textures to the render device for release but
 * keeps the objects in the array.
 */
#include "game/media/animations/TextureSequence.h"

#include "game/core/failure/Assert.h"
#include "game/core/text/Int.h"
#include "game/media/render/RenderDevice.h"
#include "game/storage/xml/nodes/XmlElement.h"

TextureSequence::TextureSequence(const std::string& path, const std::string& prefix, const std::string& format,
                                 int keys, int start, int step, bool needTexturesInMemory)
    : _path(path), _prefix(prefix), _format(format), _start(start), _step(step), _keys(keys)
{
    for (int i = 0; i < keys; ++i) {
        ObjectSmartPointer<RectangleTexture> frame(new RectangleTexture(needTexturesInMemory));
        frame->SetLinearFilter(true);
        _frames.push_back(frame);
    }
}

ObjectSmartPointer<TextureSequence> TextureSequence::FromXml(ObjectWeakPointer<XmlElement> element)
{
    return ObjectSmartPointer<TextureSequence>(new TextureSequence(
        element->GetStringAttribute("path"), element->GetStringAttribute("prefix"),
        element->GetStringAttribute("format"), element->GetIntAttribute("keys"), element->GetIntAttribute("start"),
        element->GetIntAttribute("step"), element->GetBoolAttributeOrDef("needTexturesInMemory", false)));
}

std::string TextureSequence::FrameFileName(int i) const
{
    int number = _start + i * _step;
    std::string base = _path + _prefix;
    // The width comes from start + keys and leaves step out: start 1 with 12 keys gives 13, two
    // digits, so frame 0 is written as "01".
    std::string::size_type targetLength = base.length() + IntToString(_start + _keys).length();
    // Zeros go onto the base, ahead of the number; a number already at the target width or wider
    // is left as it is.
    while ((base + IntToString(number)).length() < targetLength)
        base += "0";
    return base + IntToString(number) + "." + _format;
}

int TextureSequence::LoadFrames()
{
    for (int i = 0; i < _keys; ++i) {
        _frames[std::size_t(i)]->LoadImage(FrameFileName(i));
        _frames[std::size_t(i)]->SetLinearFilter(true);
        _frames[std::size_t(i)]->Upload();
    }
    return _keys;
}

void TextureSequence::ReleaseFrames()
{
    for (ObjectSmartPointer<RectangleTexture>& frame : _frames)
        GetRenderDevice().ReleaseTexture(frame.operator->());
}

ObjectWeakPointer<RectangleTexture> TextureSequence::GetFrame(int i) const
{
    ASSERT(0 <= i && i < _keys);
    // When a failed assertion lets execution go on, a bad index yields an empty pointer instead of
    // reading outside the vector.
    if (i < 0 || i >= _keys)
        return ObjectWeakPointer<RectangleTexture>();
    return _frames[std::size_t(i)];
}

// Each division by ten drops one digit, and a last negative digit counts as two for its sign: -123
// goes to -12, then -1, giving 1 + 1 + 2 = 4.
int GetDigitCount(int n)
{
    if (-9 <= n && n <= -1)
        return 2;
    if (0 <= n && n <= 9)
        return 1;
    return 1 + GetDigitCount(n / 10);
}
