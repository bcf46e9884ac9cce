/*
 * Turns the entries of resource lists into textures, frame sequences, animations, meshes and fonts
 * by handing each request to the media class or render device that does the work. The create
 * methods return a new object; the load and release methods later get the record that holds it and
 * cast its resource back to the concrete type. Registration gives the manager these builders and
 * gives the media layer callbacks into the manager, so that descriptions can refer to entries by
 * id. It has to run before the first list is read.
 */
#include "game/app/resources/MediaResourceBuilders.h"

#include "game/app/resources/ResourceManager.h"
#include "game/app/resources/ResourceRecord.h"
#include "game/core/failure/Assert.h"
#include "game/media/animations/Animation.h"
#include "game/media/animations/AnimationFactory.h"
#include "game/media/animations/OldAnimation.h"
#include "game/media/animations/TextureSequence.h"
#include "game/media/fonts/BitmapFont.h"
#include "game/media/render/LoadedVertexBuffer.h"
#include "game/media/render/RenderDevice.h"
#include "game/media/textures/RectangleTexture.h"
#include "game/media/textures/TextureFactory.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

void ReportMissing(const std::string& what, const std::string& name)
{
    REPORT_ERROR(what + " '" + name + "' cannot be loaded: this program has no " + what + " support yet");
}

// The record holds its resource as a plain Interface, so T must be the type the matching create
// method returned: RectangleTexture for 2-D textures, TextureSequence for frames.
template <class T>
ObjectWeakPointer<T> ResourceOf(ResourceRecord& record)
{
    return ObjectWeakPointer<Interface>(record.resource).DynamicCast<T>();
}

} // namespace

ObjectSmartPointer<Texture> MediaResourceBuilders::CreateTexture(ObjectWeakPointer<XmlElement> description)
{
    return TextureFactory(description);
}

ObjectSmartPointer<Interface> MediaResourceBuilders::CreateTexture2D(ObjectWeakPointer<XmlElement> element)
{
    return RectangleTexture::FromXml(element);
}

void MediaResourceBuilders::LoadTexture2D(ResourceRecord& record)
{
    ObjectWeakPointer<RectangleTexture> texture = ResourceOf<RectangleTexture>(record);
    // The image has to be in memory before Upload can pass it to the device.
    texture->LoadImage(record.path);
    texture->Upload();
}

void MediaResourceBuilders::ReleaseTexture2D(ResourceRecord& record)
{
    GetRenderDevice().ReleaseTexture(ResourceOf<RectangleTexture>(record).operator->());
}

ObjectSmartPointer<Interface> MediaResourceBuilders::CreateFrameAnimation(ObjectWeakPointer<XmlElement> element)
{
    return TextureSequence::FromXml(element);
}

void MediaResourceBuilders::LoadFrames(ResourceRecord& record) { ResourceOf<TextureSequence>(record)->LoadFrames(); }

void MediaResourceBuilders::ReleaseFrames(ResourceRecord& record)
{
    ResourceOf<TextureSequence>(record)->ReleaseFrames();
}

ObjectSmartPointer<Interface> MediaResourceBuilders::CreateOldAnimation(ObjectWeakPointer<XmlElement> element)
{
    return OldAnimation::FromXml(element);
}

ObjectSmartPointer<Animation> MediaResourceBuilders::CreateAnimation(ObjectWeakPointer<XmlElement> element)
{
    return AnimationFactory(element);
}

ObjectSmartPointer<Interface> MediaResourceBuilders::ReadAse(const std::string& path)
{
    ObjectSmartPointer<LoadedVertexBuffer> model(new LoadedVertexBuffer());
    model->ReadAse(path);
    return model;
}

void MediaResourceBuilders::AddFont(const std::string& name, int track, int spaceSize, const std::string& folder)
{
    BitmapFont font(name, track, spaceSize, folder);
    GetRenderDevice().AddFont(font);
}

void MediaResourceBuilders::AddFontAlias(const std::string& name, const std::string& aliasOf)
{
    GetRenderDevice().AddFontAlias(name, aliasOf);
}

int MediaResourceBuilders::GetFontHeight(const std::string& font) { return GetRenderDevice().GetFontHeight(font); }

int MediaResourceBuilders::GetTextWidth(const std::string& text, const std::string& font)
{
    // The device takes the font first and the text second, the reverse of this method's order;
    // both are strings, so the compiler would not notice a swap.
    return GetRenderDevice().GetTextWidth(font, text);
}

void MediaResourceBuilders::LoadTrack(const std::string& id, const std::string&, const std::string&)
{
    ReportMissing("music", id);
}

void MediaResourceBuilders::LoadSample(const std::string& id, const std::string&, int, int, int, float)
{
    ReportMissing("sound", id);
}

void MediaResourceBuilders::AddSampleAlias(const std::string& id, const std::string&) { ReportMissing("sound", id); }

void RegisterMediaResourceBuilders(ResourceManager& resources)
{
    // Static because the manager goes on using the builders through this pointer after the
    // function returns.
    static MediaResourceBuilders builders;
    resources.SetBuilders(&builders);
    // The callbacks below capture this pointer and not the local reference; the manager has to
    // outlive every use of them.
    ResourceManager* manager = &resources;
    SetTextureFinder([manager](const std::string& id) { return manager->FindTexture(id); });
    // The "#" sends the lookup to the manager's own 2-D textures: id "door" becomes "#door", and
    // GetRectangleTexture cuts the mark off again.
    SetRectangleTextureFinder([manager](const std::string& id) { return manager->GetRectangleTexture("#" + id); });
    SetAnimationFinder([manager](const std::string& id) { return manager->GetAnimation(id); });
    // The smart pointer made here gives the manager a share in the ownership, so a published frame
    // stays alive as long as its map entry.
    SetTexturePathPublisher([manager](const std::string& name, ObjectWeakPointer<Texture> texture) {
        manager->AddBigTexture(name, ObjectSmartPointer<Texture>(texture));
    });
}
