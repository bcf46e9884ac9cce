#pragma once
#include "game/movies/player/MoviePlayerDynamicObject.h"
#include "game/movies/animation/VariableSpeedAnimationService.h"
#include "game/movies/animation/VoiceSyncedAnimationService.h"

class AnimationInterpolator;

// A frame animation of the movie: played at the speed of its "fps" track,
// always looping (back and forth with pingpong), or, with syncVoice, a mouth
// that follows the voice lines its script schedules.
class MoviePlayerAnimation : public MoviePlayerDynamicObject {
public:
    MoviePlayerAnimation(ObjectWeakPointer<XmlElement> element, int frameCount);

    void Draw() override;
    void Advance(float dt) override;
    void Start() override;
    void Stop() override;
    void AddVoiceSync(const std::map<float, std::string>& voices) override;

    float GetFps() const;
    ObjectWeakPointer<VoiceSyncedAnimationService> GetVoiceSync() const { return _voiceSync; }

private:
    const AnimationInterpolator& Tracks() const;

    bool _pingpong = false;
    bool _syncVoice = false;
    ObjectSmartPointer<VariableSpeedAnimationService> _player;
    ObjectSmartPointer<VoiceSyncedAnimationService> _voiceSync;
};
