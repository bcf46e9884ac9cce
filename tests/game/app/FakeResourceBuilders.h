#pragma once
#include "game/app/resources/ResourceBuilders.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/text/Float.h"
#include "game/core/text/Int.h"
#include "game/media/SizedTexture.h"
#include "game/media/animations/Animation.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <string>
#include <vector>

// Declared ahead because CountingTexture points to the builders, while the builders' own body
// makes CountingTextures.
class FakeResourceBuilders;

// An animation of the textures its "frame" children's paths name: each frame
// is taken into use with the animation and let go with it.
class FrameListAnimation : public Animation {
public:
    // Add frames before the animation is in use: one added later would miss the reference Use
    // takes but still lose one in Unuse.
    void AddFrame(ObjectSmartPointer<Texture> frame) { _frames.push_back(frame); }

    UsingPointer<Texture> GetFrame(int index) override
    {
        ASSERT(0 <= index && index < GetFramesCount());
        // Should ASSERT let the call go on, a bad index, such as 2 with two frames, gives an empty
        // pointer instead of reading past the vector.
        if (index < 0 || index >= GetFramesCount())
            return UsingPointer<Texture>();
        return UsingPointer<Texture>(_frames[index]);
    }
    int GetFramesCount() override { return static_cast<int>(_frames.size()); }
    bool IsInUse() const { return _inUse; }

protected:
    // Takes exactly one reference per frame, which Unuse gives back, so the two must come in
    // pairs.
    void Use() override
    {
        _inUse = true;
        for (ObjectSmartPointer<Texture>& frame : _frames)
            frame->AddReference();
    }
    void Unuse() override
    {
        _inUse = false;
        for (ObjectSmartPointer<Texture>& frame : _frames)
            frame->RemoveReference();
    }

private:
    std::vector<ObjectSmartPointer<Texture>> _frames;
    bool _inUse = false;
};

// A texture without a device: its loads and unloads are counted by the fake
// builders that made it; it draws nothing.
class CountingTexture : public SizedTexture {
public:
    explicit CountingTexture(ObjectWeakPointer<XmlElement> description);

    void Load() override;
    void Unload() override;

    const std::string& GetPath() const { return _path; }
    const std::string& GetUpload() const { return _upload; }
    bool IsLoaded() const { return _loaded; }

    // The builders that count; set by the fixture.
    static FakeResourceBuilders* counter;

private:
    std::string _path;
    std::string _upload;
    bool _loaded = false;
};

// Stands in for the media layer and the sound system: writes down what it is
// asked to make and counts the device textures that are loaded.
class FakeResourceBuilders : public ResourceBuilders {
public:
    class Made : public Interface {
    public:
        // Keeps the same text that Make logs, so an object can be matched to the request that made
        // it.
        explicit Made(const std::string& what) : what(what) {}
        std::string what;
    };

    static constexpr int FONT_HEIGHT = 20;
    static constexpr int LETTER_WIDTH = 10;

    // One set of builders at a time: a second would take over the counting of the first's
    // textures, and the end of either would stop it for both.
    FakeResourceBuilders() { CountingTexture::counter = this; }
    // A texture may outlive the builders; with the pointer cleared, its Unload skips the count
    // instead of calling a destroyed object.
    ~FakeResourceBuilders() override { CountingTexture::counter = nullptr; }

    // Adds no line to the calls itself: a texture shows up there once its Load or Unload runs.
    ObjectSmartPointer<Texture> CreateTexture(ObjectWeakPointer<XmlElement> description) override
    {
        return MakeUploadKind<CountingTexture>(description->GetStringAttribute("upload"), description);
    }

    ObjectSmartPointer<Interface> CreateTexture2D(ObjectWeakPointer<XmlElement> element) override
    {
        return Make("texture2D " + element->GetStringAttribute("id"));
    }
    void LoadTexture2D(ResourceRecord& record) override { Count(+1, "load2D " + record.path); }
    void ReleaseTexture2D(ResourceRecord& record) override { Count(-1, "release2D " + record.path); }

    ObjectSmartPointer<Interface> CreateFrameAnimation(ObjectWeakPointer<XmlElement> element) override
    {
        return Make("frames " + element->GetStringAttribute("id"));
    }
    // Counts one for the whole record, however many frames it has, whereas the frames of
    // CreateAnimation count one by one.
    void LoadFrames(ResourceRecord& record) override { Count(+1, "loadFrames " + record.path); }
    void ReleaseFrames(ResourceRecord& record) override { Count(-1, "releaseFrames " + record.path); }

    ObjectSmartPointer<Interface> CreateOldAnimation(ObjectWeakPointer<XmlElement> element) override
    {
        return Make("old " + element->GetStringAttribute("id"));
    }

    // Every "frame" child is a texture loaded with the animation's uses; a
    // packed animation also registers its frames by file path. The kinds are
    // those the lists of these tests use.
    ObjectSmartPointer<Animation> CreateAnimation(ObjectWeakPointer<XmlElement> element) override
    {
        const std::string& kind = element->NameRef();
        bool known = kind == "TextureSetAnimation" || kind == "OneTextureAnimation" || kind == "PackedOneTexture";
        ASSERT_TEXT(known, "false");
        // An unknown kind is left before the log line, so it leaves no trace in the calls.
        if (!known)
            return ObjectSmartPointer<Animation>();
        calls.push_back(kind + " " + element->GetStringAttribute("id"));
        ObjectSmartPointer<FrameListAnimation> animation(new FrameListAnimation());
        for (ObjectWeakPointer<XmlElement> frameXml = element->GetFirstChildElement("frame"); frameXml != NULL;
             frameXml = frameXml->GetNextElement("frame")) {
            // The frame's child gives only its path; the upload kind is the same for all frames.
            // Both must be set before CreateTexture, as the texture's constructor reads them.
            ObjectSmartPointer<XmlElement> definition(new XmlElement("texture"));
            definition->SetAttribute("path", frameXml->GetStringAttribute("path"));
            definition->SetAttribute("upload", "refcount");
            ObjectSmartPointer<Texture> frame = CreateTexture(definition);
            animation->AddFrame(frame);
            // Folder and path are joined with no separator: "pack/" and "a.png" register as
            // "pack/a.png", while the texture's own log line says "load a.png". The manager gets
            // the very texture the animation holds. Without a manager the animation is still
            // built.
            if (kind == "PackedOneTexture" && manager != nullptr)
                manager->AddBigTexture(element->GetStringAttribute("folder") + frameXml->GetStringAttribute("path"),
                                       frame);
        }
        return animation;
    }

    ObjectSmartPointer<Interface> ReadAse(const std::string& path) override { return Make("mesh " + path); }

    void AddFont(const std::string& name, int track, int spaceSize, const std::string& folder) override
    {
        calls.push_back("font " + name + " " + IntToString(track) + " " + IntToString(spaceSize) + " " + folder);
    }
    void AddFontAlias(const std::string& name, const std::string& aliasOf) override
    {
        calls.push_back("fontAlias " + name + " " + aliasOf);
    }
    int GetFontHeight(const std::string&) override { return FONT_HEIGHT; }
    int GetTextWidth(const std::string& text, const std::string&) override
    {
        // Counts bytes, not letters: "abc" is 30 wide, but one letter of two UTF-8 bytes is 20.
        return LETTER_WIDTH * static_cast<int>(text.size());
    }

    void LoadTrack(const std::string& id, const std::string& tag, const std::string& path) override
    {
        calls.push_back("track " + id + " " + tag + " " + path);
    }
    void LoadSample(const std::string& id, const std::string& path, int mix, int volume, int pan,
                    float panFactor) override
    {
        // Fields follow the parameters' order with one blank between them, so an empty path shows
        // as two blanks in a row.
        calls.push_back("sample " + id + " " + path + " " + IntToString(mix) + " " + IntToString(volume) + " " +
                        IntToString(pan) + " " + ToStringE(panFactor));
    }
    void AddSampleAlias(const std::string& id, const std::string& aliasOf) override
    {
        calls.push_back("sampleAlias " + id + " " + aliasOf);
    }

    // Kept out of the calls, so expected lists don't depend on how often the load screen is
    // refreshed.
    void UpdateLoadScreen() override { ++loadScreenUpdates; }

    // In the order the requests came; nothing here empties it.
    std::vector<std::string> calls;
    // Where packed frames are registered; set by the fixture.
    ResourceManager* manager = nullptr;
    // Loads minus releases: two loads and one release leave 1, and a release without a load takes
    // it below zero.
    int deviceTextures = 0;
    int loadScreenUpdates = 0;

    void Count(int change, const std::string& what)
    {
        deviceTextures += change;
        calls.push_back(what);
    }

private:
    ObjectSmartPointer<Interface> Make(const std::string& what)
    {
        calls.push_back(what);
        return ObjectSmartPointer<Interface>(new Made(what));
    }
};

// Being inline, it is one pointer for all source files that include this header.
inline FakeResourceBuilders* CountingTexture::counter = nullptr;

// A missing path becomes empty, but the upload kind is read without a default. The size is a fixed
// 1x1, as there is no picture to measure.
inline CountingTexture::CountingTexture(ObjectWeakPointer<XmlElement> description)
    : SizedTexture(1, 1), _path(description->GetStringAttributeOrDef("path", "")),
      _upload(description->GetStringAttribute("upload"))
{
}

// Counts without looking at the loaded flag, so two loads in a row raise the count by 2 and a
// doubled load is noticed.
inline void CountingTexture::Load()
{
    _loaded = true;
    if (counter)
        counter->Count(+1, "load " + _path);
}

inline void CountingTexture::Unload()
{
    _loaded = false;
    if (counter)
        counter->Count(-1, "release " + _path);
}

// The counting texture behind a texture the manager hands out.
inline ObjectWeakPointer<CountingTexture> Counted(ObjectWeakPointer<Texture> texture)
{
    // The cast reaches the path, upload kind and loaded flag, which CountingTexture declares.
    return texture.DynamicCast<CountingTexture>();
}
