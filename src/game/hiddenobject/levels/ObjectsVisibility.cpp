/*
 * Finds out how much of each object's picture can be seen in each level and answers queries about
 * it. A global flag selects the source: either the level files are worked through pixel by pixel
 * and the result is saved as a cache, or that cache is read back. Both ways fill the same map, and
 * queries search it with a key built from the current level file, so they depend on the state
 * Locations holds at that moment.
 */
#include "game/hiddenobject/levels/ObjectsVisibility.h"

#include "game/core/failure/Assert.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Math.h"
#include "game/core/text/String.h"
#include "game/core/time/TimeCounter.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/hiddenobject/levels/Locations.h"
#include "game/hiddenobject/levels/ObjectsVisibilityPicture.h"
#include "game/storage/Locale.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/document/XmlDocument.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const char* const OPAQUE_QUERY = "Get opaque pixels of ";
const char* const VISIBLE_QUERY = "Get visible pixels of ";
const char* const GLOBAL_PREFIX = "global:";

// The key joins level file and object id, as in "levels/reef.xml#17", because the same id may
// occur in several levels. An unknown key fails the check and still returns end(), which callers
// test.
ObjectsVisibility::PictureMap::const_iterator FindPicture(const ObjectsVisibility::PictureMap& pictures,
                                                          const std::string& objectId)
{
    auto i = pictures.find(Locations::GetCurrentLevelFile() + "#" + objectId);
    ASSERT_TEXT(i != pictures.end(), "i != _picturesMap.end()");
    return i;
}

} // namespace

ObjectsVisibility::PictureMap ObjectsVisibility::_picturesMap;

ObjectsVisibility::ObjectsVisibility(ObjectWeakPointer<XmlElement> xe)
    : Definition(xe), MessageReceiver(ObjectSmartPointer<XmlElement>(xe))
{
    // Done before the attributes are read, so the cache and levels paths can differ by locale.
    TemplateLib::SubstituteText(xe, "[locale]", GetLocale());
    std::string variable = xe->GetStringAttribute("variable");
    // The cut happens inside the check: "global:recompute" becomes "recompute", the bare name used
    // for the global lookup below.
    ASSERT_TEXT(String::IsHeadCut(variable, GLOBAL_PREFIX), "String::IsHeadCut(variable, \"global:\")");
    ObjectWeakPointer<XmlElement> cache = xe->GetFirstChildElement("CacheFile");
    ASSERT_TEXT(cache != NULL, "CacheFile != NULL");
    if (cache == NULL)
        return;
    _cacheFile = cache->GetStringAttribute("value");
    if (PermanentStorage::GetGlobalBoolOrDef(variable, false)) {
        TimeCounter time("Time to visibility calculation ");
        // A fresh computation: nothing of an earlier one may count twice.
        _picturesMap.clear();
        // The top textures come first, because the pixel count leaves out whatever they cover.
        ReadTopTextures(xe);
        ComputeAll(xe->GetStringAttribute("pathToLocations"));
        WriteCache();
        time.WriteToLog();
    } else {
        TimeCounter time("Objects visibility read time = ");
        ReadCache();
        time.WriteToLog();
    }
}

ObjectsVisibility::~ObjectsVisibility() noexcept(false)
{
    _picturesMap.clear();
    _pictures.clear();
    _topTextures.clear();
}

void ObjectsVisibility::ReadTopTextures(ObjectWeakPointer<XmlElement> xe)
{
    ObjectWeakPointer<XmlElement> top = xe->GetFirstChildElement("TopTextures");
    ASSERT_TEXT(top != NULL, "TopTextures != NULL");
    if (top == NULL)
        return;
    for (ObjectWeakPointer<XmlElement> texture = top->GetFirstChildElement("texture"); texture != NULL;
         texture = texture->GetNextElement("texture"))
        _topTextures.push_back(ObjectSmartPointer<TopTexture>(new TopTexture(texture)));
}

// Works through the three level files of each location. A level file may be named only once in the
// whole list, since a second reading would meet its own keys already in the map.
void ObjectsVisibility::ComputeAll(const std::string& levelsFile)
{
    XmlDocumentRead document(levelsFile);
    ObjectWeakPointer<XmlElement> root = document.GetRootElement();
    TemplateLib::SubstituteText(root, "[locale]", GetLocale());
    ObjectWeakPointer<XmlElement> list = root->GetFirstChildElement("LocationsList");
    if (list == NULL) {
        REPORT_ERROR("Levels file \"" + levelsFile + "\" has no \"LocationsList\"");
        return;
    }
    for (ObjectWeakPointer<XmlElement> location = list->GetFirstChildElement("Location"); location != NULL;
         location = location->GetNextElement("Location"))
        for (const char* slot : {"levelDive", "levelCollect", "levelGold"})
            ReadLevelObjects(location->GetStringAttribute(slot));
}

void ObjectsVisibility::ReceiveMessage(const std::string& message)
{
    ASSERT_TEXT(false, "the <ObjectsVisibility> element \"" + GetReceiverName() +
                           "\" takes queries only, not the message \"" + message + "\"");
}

// Answers only for submersion and diver levels, with the pixel count rounded to a whole number.
// "Get visible pixels of 17" is cut to the id "17"; the visible prefix is tried only when the
// opaque one did not match. An unknown query or object gives "".
std::string ObjectsVisibility::ReceiveMessageReply(const std::string& query)
{
    ASSERT_TEXT(Locations::IsSubmersion() || Locations::IsDiver(), "Locations::IsSubmersion() || Locations::IsDiver()");
    std::string id = query;
    bool opaque = String::IsHeadCut(id, OPAQUE_QUERY);
    if (!opaque && !String::IsHeadCut(id, VISIBLE_QUERY)) {
        ASSERT_TEXT(false,
                    "the <ObjectsVisibility> element \"" + GetReceiverName() + "\" knows no query \"" + query + "\"");
        return "";
    }
    auto i = FindPicture(_picturesMap, id);
    if (i == _picturesMap.end())
        return "";
    float pixels = opaque ? i->second->GetOpaquePixels() : i->second->GetVisiblePixels();
    return IntToString(Math::round(pixels));
}

Point ObjectsVisibility::GetCenter(const std::string& objectId)
{
    auto i = FindPicture(_picturesMap, objectId);
    // An unknown object gets the point (0, 0), which looks the same as a real centre there.
    return i != _picturesMap.end() ? i->second->GetCenter() : Point(0, 0);
}

// Handles one level from reading to storing. The working list holds just this level's pictures, as
// those of another level would cover them in the count, and the finished pictures move into the
// map, which keeps them alive after the list is cleared.
void ObjectsVisibility::ReadLevelObjects(const std::string& levelFile)
{
    XmlDocumentRead document(levelFile);
    ObjectWeakPointer<XmlElement> objects = document.GetRootElement()->GetFirstChildElement("objects");
    if (objects == NULL) {
        REPORT_ERROR("Level file \"" + levelFile + "\" has no \"objects\"");
        return;
    }
    _pictures.clear();
    for (ObjectWeakPointer<XmlElement> item = objects->GetFirstChildElement("picture"); item != NULL;
         item = item->GetNextElement("picture")) {
        ObjectSmartPointer<Picture> picture(new Picture(item, levelFile));
        // Invisible pictures and hints stay out of the list, so they neither get a count nor hide
        // what lies behind them.
        if (picture->IsVisible() && !picture->IsHint())
            _pictures.push_back(picture);
    }
    ComputeVisiblePixels();
    ComputeUnderPanel();
    for (const ObjectSmartPointer<Picture>& picture : _pictures) {
        bool inserted =
            _picturesMap.insert(PictureMap::value_type(levelFile + "#" + picture->GetObjectId(), picture)).second;
        ASSERT_TEXT(inserted, "_picturesMap.insert(" + levelFile + "#" + picture->GetObjectId() + ")");
        // Dropped only after the pixel count, which asks the pictures for their opacity.
        picture->DropTexture();
    }
    _pictures.clear();
}

bool ObjectsVisibility::IsUnderTopTexture(int x, int y) const
{
    for (const ObjectSmartPointer<TopTexture>& top : _topTextures)
        if (top->IsOpaqueAt(x, y))
            return true;
    return false;
}

// Gives each field pixel to at most one picture. Pixels under a top texture go to none; otherwise
// the first picture in file order that is opaque there gets it, so earlier pictures count as lying
// in front. If the first is transparent at (100, 50) and the second and third are opaque, the
// second gains one pixel and the third none. Parts beyond the field are not counted.
void ObjectsVisibility::ComputeVisiblePixels()
{
    struct Candidate {
        Picture* picture;
        int left, bottom, right, top;
    };
    std::vector<Candidate> candidates;
    for (const ObjectSmartPointer<Picture>& picture : _pictures) {
        // A plain pointer is enough here, because _pictures owns the picture and does not change
        // during the pass.
        Candidate c{picture.GetUnchecked(), 0, 0, 0, 0};
        picture->GetFieldBounds(c.left, c.bottom, c.right, c.top);
        candidates.push_back(c);
    }
    for (int x = 0; x < FIELD_WIDTH; ++x)
        for (int y = 0; y < FIELD_HEIGHT; ++y) {
            if (IsUnderTopTexture(x, y))
                continue;
            for (const Candidate& c : candidates) {
                // Outside its bounds a picture has no texel: the quick answer of the full test.
                if (x < c.left || x > c.right || y < c.bottom || y > c.top)
                    continue;
                if (c.picture->IsOpaqueAt(x, y)) {
                    c.picture->AddVisiblePixel();
                    // Stopping here is what makes a picture hide those after it.
                    break;
                }
            }
        }
}

void ObjectsVisibility::ComputeUnderPanel()
{
    for (const ObjectSmartPointer<Picture>& picture : _pictures) {
        FPoint middle = picture->GetFieldCenter();
        // Floor rounds down on both sides of zero: a middle of -0.5 becomes -1, outside the field,
        // where a bare cast would give 0.
        Point p(int(std::floor(middle._x)), int(std::floor(middle._y)));
        picture->SetUnderPanel(IsUnderTopTexture(p.x, p.y));
    }
}

// Saves the map in the form ReadCache expects, with the full map key as "id", so a later run finds
// the same entries without the level files.
void ObjectsVisibility::WriteCache() const
{
    ObjectSmartPointer<XmlElement> root(new XmlElement("ObjectsVisibility"));
    for (const auto& entry : _picturesMap) {
        // Disabled pictures are left out, so they are absent from the map after ReadCache.
        if (!entry.second->IsVisible() || !entry.second->IsEnabled())
            continue;
        ObjectSmartPointer<XmlElement> picture = entry.second->ToXml();
        picture->SetAttribute("id", entry.first);
        root->AddChildNode(picture);
    }
    XmlDocument document(root);
    document.Save(_cacheFile);
}

void ObjectsVisibility::ReadCache()
{
    // A computation stopped while it replaced the cache left the old one aside.
    XmlDocument::RestoreInterruptedSave(_cacheFile);
    XmlDocumentRead document(_cacheFile);
    ObjectWeakPointer<XmlElement> root = document.GetRootElement();
    TemplateLib::SubstituteText(root, "[locale]", GetLocale());
    // Emptied first, since entries left from before would make the inserts below fail.
    _picturesMap.clear();
    // Takes every child whatever its element name; the "id" attribute alone places it in the map.
    for (ObjectWeakPointer<XmlElement> item = root->GetFirstChildElement(); item != NULL;
         item = item->GetNextElement()) {
        std::string id = item->GetStringAttribute("id");
        ObjectSmartPointer<Picture> picture(new Picture(item));
        bool inserted = _picturesMap.insert(PictureMap::value_type(id, picture)).second;
        ASSERT_TEXT(inserted, "_picturesMap.insert(" + id + ")");
    }
}
