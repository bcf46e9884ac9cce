#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/Interface.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/geometry/Point.h"
#include "game/core/objects/UsingPointer.h"
#include "game/gui/buttons/SmoothTextureChanger.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/media/textures/Texture.h"

#include <map>
#include <string>
#include <vector>

class XmlElement;

// A talking character of the dialogue panels: a face chosen by emotion, a
// mouth that moves while the character speaks (by the loudness of its voice
// track, or at random for a silent line), eyes that blink, and a brow that
// shows now and then on the "wink" face. Its owner calls Speak when a line
// starts, Update every frame, Draw where the character stands, and StopVoice
// before every new command.
class Pers : public Interface {
public:
    // Attribute "staticTexture"; children "emotions" and "mouths" (with "x",
    // "y" and one child with a "texture" per face or mouth), "closed_eyes"
    // ("x", "y", "texture") and the optional "brov" ("texture", "x", "y").
    explicit Pers(ObjectWeakPointer<XmlElement> xe);
    ~Pers() noexcept(false) override;

    // A line with the face of that emotion and the voice track (NO_SOUND for a
    // silent line, which lasts 5 to 12 s) after delay seconds. An emotion the
    // character lacks shows no face and is logged.
    void Speak(const std::string& emotion, const std::string& voice, float delay);
    void Update(float dt);
    // Also starts the voice once its delay is over, and ends a finished line.
    void Draw(FPoint position);
    // Stops a started voice and lets the music come back up.
    void StopVoice();

    bool IsSpeaking() const { return _talk != NULL; }
    // The mouth picture the mouth is showing or fading to; empty when closed.
    const UsingPointer<Texture>& GetMouth() const { return _mouth->GetTargetTexture(); }
    // The index of that picture among the mouths, -1 when closed.
    int GetMouthIndex() const;
    float GetSpeechTime() const { return _speechTime; }

private:
    void ChangeMouth(int index);
    void DrawUnder(const UsingPointer<Texture>& texture, FPoint at, float alpha);
    void StartVoice();
    void EndSpeech();
    bool IsWinking() const;

    UsingPointer<Texture> _staticTexture;
    std::map<std::string, UsingPointer<Texture>> _emotions;
    Point _emotionsPos;
    UsingPointer<Texture> _face;
    std::vector<UsingPointer<Texture>> _mouths;
    Point _mouthsPos;
    ObjectSmartPointer<SmoothTextureChanger> _mouth;
    Point _closedEyesPos;
    UsingPointer<Texture> _closedEyes;
    ObjectSmartPointer<FlarePosition> _blink;
    ObjectSmartPointer<FlarePosition> _talk;
    float _speechTime = 0;
    int _lastMouthFrame = -1;
    std::string _voice;
    bool _voiceStarted = false;
    UsingPointer<Texture> _brow;
    Point _browPos;
    ObjectSmartPointer<FlarePosition> _browFlare;
    float _sampleTimer = 0;
};
