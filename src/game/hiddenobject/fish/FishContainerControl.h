#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/MouseTransparentControl.h"
#include "game/hiddenobject/fish/HintFish.h"
#include "game/media/particles/ParticleEffectCollection.h"

#include <list>
#include <string>

// The seahorses of a level: those that wait in the hint vessel, one per hint
// the player owns, and those on their way in or out. It counts the hints that
// are ready, keeps the player's "nHints" equal to that count and switches the
// field's hint button with it. The field sends it its hints and new
// seahorses; a seahorse that has dived in tells it one more hint is ready.
class FishContainerControl : public MouseTransparentControl, public MessageReceiver {
public:
    FishContainerControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~FishContainerControl() noexcept(false) override;

    void Draw() override;
    void Update(float dt) override;
    // "init seahorses"; "show hint at X:Y on item NAME"; "Create seahorse
    // \"NAME\" at X:Y"; "Set seahorse \"NAME\" additional angle = F" (or
    // "additional scale = F"); "Increase active hints number".
    void ReceiveMessage(const std::string& message) override;

    int GetActiveHints() const { return _nActiveHints; }
    const std::list<ObjectSmartPointer<HintFish>>& GetFishes() const { return _fishes; }
    ObjectSmartPointer<HintFish> FindFishByName(const std::string& name) const;

private:
    void InitSeahorses();
    void ShowHint(const std::string& rest);
    void CreateSeahorse(const std::string& rest);
    void SetSeahorse(const std::string& rest);
    void IncreaseActiveHints();
    void SetActiveHints(int count);

    std::list<ObjectSmartPointer<HintFish>> _fishes;
    ParticleEffectCollection _effects;
    int _nActiveHints = 0;
};
