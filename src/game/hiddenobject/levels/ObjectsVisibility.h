#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/geometry/Point.h"
#include "game/gui/factory/Definition.h"

#include <list>
#include <map>
#include <string>

class XmlElement;

// How much of every picture of every level file can be seen: its opaque
// pixels, the field pixels at which it is the picture seen (earlier pictures
// of the level file cover later ones, the panels over the scene cover all),
// its centre and whether that centre lies under a panel. Computing takes every
// field pixel against every picture, so it is done once, when the global bool
// the element names is on, and written to a cache file that the program
// otherwise only reads. Results are class-wide; scripts ask for the pixel
// counts by message, the level's items for the centres.
class ObjectsVisibility : public Definition, public MessageReceiver {
public:
    class Picture;
    class TopTexture;
    using PictureMap = std::map<std::string, ObjectSmartPointer<Picture>>;

    static constexpr int FIELD_WIDTH = 800;
    static constexpr int FIELD_HEIGHT = 600;

    explicit ObjectsVisibility(ObjectWeakPointer<XmlElement> xe);
    ~ObjectsVisibility() noexcept(false) override;

    void ReceiveMessage(const std::string& message) override;
    // "Get opaque pixels of " / "Get visible pixels of " + object id of the current level.
    std::string ReceiveMessageReply(const std::string& query) override;

    // The centre in texture pixels of a picture of the current level file.
    static Point GetCenter(const std::string& objectId);
    static const PictureMap& GetPictures() { return _picturesMap; }

    // Computing mode, one level file: its visible, non-hint pictures.
    void ReadLevelObjects(const std::string& levelFile);
    bool IsUnderTopTexture(int x, int y) const;
    void WriteCache() const;
    void ReadCache();

private:
    void ComputeVisiblePixels();
    void ComputeUnderPanel();
    void ReadTopTextures(ObjectWeakPointer<XmlElement> xe);
    void ComputeAll(const std::string& levelsFile);

    std::list<ObjectSmartPointer<TopTexture>> _topTextures;
    std::list<ObjectSmartPointer<Picture>> _pictures;
    std::string _cacheFile;

    static PictureMap _picturesMap;
};
