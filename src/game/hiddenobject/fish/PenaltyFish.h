#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/hiddenobject/fish/FishBase.h"
#include "game/hiddenobject/fish/PenaltyFishSpeedSource.h"

#include <string>

// A fish the search field lets loose over the picture to punish missed
// clicks. It swims at random, drops penalty bubbles now and then, and after
// its life time, or when clicked, finishes its segment and swims straight off
// the screen; it is dead at its exit point.
class PenaltyFish : public FishBase, public Interface {
public:
    // The template's children: "FishBase", "lifeTime" (value) and the
    // optional "bubbles" (minPeriod, maxPeriod). While ignoresLifeTime is set
    // the fish does not leave by itself.
    PenaltyFish(const std::string& templateName, bool ignoresLifeTime);
    ~PenaltyFish() noexcept(false) override;

    // Starts the way off the screen; a second call changes nothing. A click
    // is answered with a sound.
    void Leave(bool byClick);
    // One frame of the search field's penalty layer: age, life time, speed
    // from the script, swimming and the bubble timer, whose expiry posts
    // "Make penalty bubble at x:y" to the field.
    void UpdateInLayer(float dt, PenaltyFishSpeedSource& speeds);
    // Whether a click at the point is near enough to scare the fish.
    bool IsHitAt(FPoint point) const;

    bool IsDead() const { return _isDead; }
    bool IsLeaving() const { return _isLeaving; }
    void SetIgnoresLifeTime(bool ignores) { _ignoresLifeTime = ignores; }
    float GetLifeTime() const { return _lifeTime; }
    float GetMinBubblePeriod() const { return _minBubblePeriod; }
    float GetMaxBubblePeriod() const { return _maxBubblePeriod; }

    static constexpr const char* EXIT_POINT_NAME = "kill me here";

protected:
    void OnPointReached() override;

private:
    PenaltyFish(ObjectSmartPointer<XmlElement> xml, bool ignoresLifeTime);
    void DropBubble();

    bool _isLeaving = false;
    float _age = 0;
    bool _isDead = false;
    float _lifeTime = 0;
    float _leaveStartAge = 0;
    float _minBubblePeriod = 0;
    float _maxBubblePeriod = 0;
    float _bubbleTimer = 0;
    bool _ignoresLifeTime;
};
