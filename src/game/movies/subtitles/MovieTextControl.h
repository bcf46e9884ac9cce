#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/tree/Control.h"

#include <string>
#include <vector>

class MovieTextDiv;

// Timed subtitles over a movie scene: text blocks ("div" children, in showing
// order, each with startTime, hideTime and an optional speech sample) shown
// one after another with a short fade, each starting its voice sample when it
// begins. The clock starts when the control is built.
class MovieTextControl : public Control {
public:
    static constexpr float FADE_TIME = 0.4f;
    static constexpr int WRAP_WIDTH = 680;

    MovieTextControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~MovieTextControl() noexcept(false) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent>) override {}
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent>) override {}
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent>) override {}
    void Draw() override;
    void Update(float dt) override;

private:
    void MakeCurrent(std::size_t entry);
    void PlaySpeech();

    float _fadeTime = FADE_TIME;
    float _time = 0;
    float _startTime = 0;
    float _hideTime = 0;
    float _alpha = 0;
    std::vector<float> _startTimes;
    std::vector<float> _hideTimes;
    std::vector<std::string> _speeches;
    std::vector<ObjectSmartPointer<MovieTextDiv>> _divs;
    std::size_t _current = 0;
};
