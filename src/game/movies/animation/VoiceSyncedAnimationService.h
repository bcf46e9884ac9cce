#pragma once
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/movies/animation/ME_SmoothTextureChanger.h"
#include "game/movies/resources/MovieEditorAnimationResource.h"

#include <map>
#include <memory>
#include <string>

// A mouth that follows speech: starts voice tracks at given times and, while a
// voice plays, shows the frame that matches its loudness (frame 0 closed).
class VoiceSyncedAnimationService : public Interface {
public:
    // Seconds between two loudness samples.
    static constexpr float SAMPLE_PERIOD = 0.04f;

    explicit VoiceSyncedAnimationService(ObjectSmartPointer<MovieEditorAnimationResource> animation);
    ~VoiceSyncedAnimationService() noexcept(false) override;

    // Times are seconds on this service's own clock; an equal time takes the new name.
    void AddVoices(const std::map<float, std::string>& voices);
    void Update(float dt);
    // The frame shown, cross-fading into the next ones asked for, at (0, 0) of
    // the current transform.
    void Draw();

    int GetShownFrame() const { return _shownFrame; }
    const std::string& GetCurrentVoice() const { return _currentVoice; }

private:
    void ShowFrame(int frame);
    void StartVoice(const std::string& name);
    void StopVoice();

    std::map<float, std::string> _voices;
    ObjectSmartPointer<MovieEditorAnimationResource> _animation;
    // The mouth changes many times a second: the changer fades between the
    // frames so that it does not flicker.
    int _shownFrame = 0;
    std::unique_ptr<ME_SmoothTextureChanger> _changer;
    std::string _currentVoice;
    float _voiceTimeLeft = 0;
    float _sampleTimer = 0;
    float _clock = 0;
};
