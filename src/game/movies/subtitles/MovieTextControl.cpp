/*
 * Plays subtitle blocks against a clock that Update advances by dt. The constructor fills parallel
 * vectors of start times, hide times, speeches and blocks, all indexed by _current, and
 * MakeCurrent copies the times of one entry into the fields Update reads. Update works out the
 * alpha and moves on to the following block, and Draw shows the current block with that alpha.
 */
#include "game/movies/subtitles/MovieTextControl.h"

#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/movies/subtitles/MovieTextDiv.h"
#include "game/storage/xml/nodes/XmlElement.h"

MovieTextControl::MovieTextControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : Control(parent, xe)
{
    ObjectWeakPointer<XmlElement> divXml = xe->GetFirstChildElement("div");
    ASSERT(divXml != NULL);
    for (; divXml != NULL; divXml = divXml->GetNextElement("div")) {
        _startTimes.push_back(divXml->GetFloatAttribute("startTime"));
        _hideTimes.push_back(divXml->GetFloatAttribute("hideTime"));
        _speeches.push_back(divXml->GetStringAttributeOrDef("speech", ""));
        // Timing and speech stay on the div; only the text may come from a named template.
        ObjectWeakPointer<XmlElement> text = divXml->HasAttribute("resourceName")
                                                 ? TemplateLib::GetTemplate(divXml->GetStringAttribute("resourceName"))
                                                 : divXml;
        _divs.push_back(ObjectSmartPointer<MovieTextDiv>(new MovieTextDiv(text, WRAP_WIDTH)));
    }
    if (!_divs.empty())
        MakeCurrent(0);
}

MovieTextControl::~MovieTextControl() noexcept(false) {}

void MovieTextControl::MakeCurrent(std::size_t entry)
{
    _current = entry;
    _startTime = _startTimes[entry];
    _hideTime = _hideTimes[entry];
}

void MovieTextControl::PlaySpeech()
{
    if (!_speeches[_current].empty())
        Sound::GetSoundSystem().PlaySample(_speeches[_current], Sound::SoundSystemImpl::SAMPLE_OWN_PAN, false);
}

void MovieTextControl::Update(float dt)
{
    if (_divs.empty())
        return;
    const float previous = _time;
    _time += dt;
    // The start lies between previous and _time in a single update, so the speech isn't repeated
    // on later frames.
    if (previous < _startTime && _startTime <= _time)
        PlaySpeech();

    if (_time <= _startTime) {
        // With a start at 2.0 and a fade of 0.4, time 1.9 gives (0.4 + 1.9 - 2.0) / 0.4 = 0.75;
        // the block is fully visible at its start time.
        _alpha = _time >= _startTime - _fadeTime ? (_fadeTime + _time - _startTime) / _fadeTime : 0.0f;
    } else if (_time < _hideTime - _fadeTime) {
        _alpha = 1.0f;
    } else if (_time <= _hideTime) {
        _alpha = (_hideTime - _time) / _fadeTime;
    } else {
        _alpha = 0.0f;
        // At most one block is passed per update; the last one stays current with alpha 0.
        if (_current + 1 < _divs.size()) {
            MakeCurrent(_current + 1);
            // A block whose start has already passed speaks at once.
            if (_time >= _startTime)
                PlaySpeech();
        }
    }
}

void MovieTextControl::Draw()
{
    if (_divs.empty())
        return;
    RenderDevice& device = GetRenderDevice();
    Point at = GetScreenPos();
    device.PushAlpha(_alpha);
    _divs[_current]->Draw(at.x, at.y);
    device.PopAlpha();
}
