#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/tree/Control.h"
#include "game/tank/fish/GroupPathPoint.h"
#include "game/tank/scene/VolumeObject.h"

#include <list>
#include <map>
#include <memory>
#include <string>

class XmlElement;

// Everything that lives in the depth-sorted tank scene: fish and floor items.
// The tank knows its clients only through this face: it passes them input and
// frame updates, sorts them by depth, saves them and gives them text commands.
// It also carries the fog-by-height table every client draws with.
class ZOrderClientControl : public Control {
public:
    using VolumeList = std::list<std::shared_ptr<VolumeObject>>;

    ZOrderClientControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~ZOrderClientControl() noexcept(false) override {}

    // The element that restores this client when the layout is read back;
    // empty when the client is not saved.
    virtual ObjectSmartPointer<XmlElement> SaveState() = 0;
    // The template the client was made from: a fish answers its name and
    // "ControlTemplate", a water plant "WaterPlant".
    virtual std::string GetTemplateName();
    // Larger is nearer the viewer.
    virtual float GetDepth() = 0;
    // The middle of the client in tank pixels.
    virtual float GetLeft() = 0;
    virtual float GetTop() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    // Appends the rectangle the client occupies.
    virtual void CreateVolumeObject(VolumeList& volumes);
    // Asks the client to join a swimming group; true when it accepts.
    virtual bool JoinGroupPath(const GroupPath& path, int memberIndex, const std::string& groupName);
    // Whether the remembered mouse position lies on an opaque part of the client.
    virtual bool IsMouseOver();
    // A command from the tank, another client or a script; the answer serves queries.
    virtual bool ExecuteCommand(const std::string& command) = 0;
    // Another client to go to; an empty handle clears it.
    virtual void SetPartner(ObjectWeakPointer<ZOrderClientControl> partner);

    // The fog amount 0..1 at vertical position y, from the table unless a
    // fixed rate is set. Fish draw with this form.
    float GetFogRate(int y) const;
    // The floor items' form: nothing when the client is not fogged at all.
    float GetFloorFogRate(int y) const;
    // A rate of 0 or more replaces the table; a negative one restores it.
    void SetFixedFogRate(float rate) { _fixedFogRate = rate; }
    bool IsFogged() const { return _isFogged; }
    void SetFogged(bool fogged) { _isFogged = fogged; }

    // The vertex z at which the render device's depth fog gives this amount.
    static float FogToDepthZ(float fog);

private:
    std::map<int, float> _fogRate;
    float _fixedFogRate;
    bool _isFogged = false;
};
