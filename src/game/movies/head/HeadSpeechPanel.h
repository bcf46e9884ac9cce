#pragma once
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/gui/buttons/BaseButtonManager.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/tree/Control.h"
#include "game/media/render/TextureMesh.h"
#include "game/movies/head/LipsItem.h"

#include <string>
#include <vector>

class XmlElement;

// A speech balloon of the talking head: the panel picture bent to the height
// of its text, the text of a string resource with the player's name put in,
// and a queue of timed lip pictures that the head follows while the panel
// speaks. It fades in when it starts speaking and out when it hides; the
// head reads it once from a speech template and restarts it for every
// speech. A panel that was never read stays silent and invisible.
class HeadSpeechPanel {
public:
    static constexpr int MIN_HEIGHT = 138;
    static constexpr float SHOW_TIME = 0.8f;
    static constexpr float HIDE_TIME = 0.7f;

    HeadSpeechPanel();
    ~HeadSpeechPanel() noexcept(false);
    HeadSpeechPanel(const HeadSpeechPanel&) = delete;
    HeadSpeechPanel& operator=(const HeadSpeechPanel&) = delete;

    // From a speech template ("string", "textParams", "lipsqueue"). A panel
    // without buttons shows the small variant of the panel picture.
    void Read(ObjectWeakPointer<XmlElement> templateXml);
    // Wraps the text for the current player name; the placeholder stays in the
    // text. Lines stay within the panel's width and, once it is read, its height.
    void SetText();
    // The speech again from its first item, for the active player: whatever
    // fade ran is dropped and the panel fades in anew.
    void Restart();
    void StartHiding();
    void Update(float dt);
    // In the coordinates the head is drawn in, at the panel's own place.
    void Draw();
    // The current item's lip picture; the head has taken the change.
    int CurrentLips();
    int CurrentEyebrow() const;

    bool IsRead() const { return _mesh != NULL; }
    bool IsIdle() const { return _idle; }
    void SetIdle(bool idle) { _idle = idle; }
    bool IsStarted() const { return _started; }
    bool IsLipsChanged() const { return _lipsChanged; }
    float GetAlpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    bool IsAutoHide() const { return _autoHide; }
    void SetAutoHide(bool autoHide) { _autoHide = autoHide; }
    const std::string& GetPlayerName() const { return _playerName; }
    void SetPlayerName(const std::string& name) { _playerName = name; }
    // The spoken text as read, with its placeholder; SetText wraps it.
    const std::string& GetText() const { return _text; }
    void ReplaceText(const std::string& text) { _text = text; }
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    void SetButtons(ObjectSmartPointer<BaseButtonManager> buttons) { _buttons = buttons; }
    ObjectWeakPointer<Control> GetExtraControl() const { return _extraControl; }
    void SetExtraControl(ObjectSmartPointer<Control> control) { _extraControl = control; }

    // The panel's buttons and extra control get the mouse, the pointer in the
    // panel's coordinates.
    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e);
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e);
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e);

    const std::vector<std::string>& GetLines() const { return _lines; }
    const std::vector<LipsItem>& GetLipsQueue() const { return _lipsQueue; }
    unsigned GetCurrent() const { return _current; }
    int GetHeight() const { return _height; }
    const std::string& GetFontName() const { return _fontName; }
    ObjectWeakPointer<TextureMesh> GetMesh() const { return _mesh; }
    bool IsShowing() const { return _showFlare != NULL; }
    bool IsHiding() const { return _hideFlare != NULL; }

private:
    void ReadLipsQueue(ObjectWeakPointer<XmlElement> queueXml);
    void FitLinesToHeight();
    const LipsItem& CurrentItem() const;
    void SetColumnAlpha(int column);
    void DrawLines();

    std::vector<std::string> _lines;
    std::string _playerName;
    std::string _text;
    std::vector<LipsItem> _lipsQueue;
    unsigned _current = 0;
    int _x = 0;
    int _y = 0;
    int _height = 0;
    std::string _fontName;
    ObjectSmartPointer<TextureMesh> _mesh;
    float _itemTime = 0.0f;
    float _alpha = 0.0f;
    ObjectSmartPointer<FlarePosition> _showFlare;
    ObjectSmartPointer<FlarePosition> _hideFlare;
    bool _idle = true;
    bool _started = false;
    bool _lipsChanged = false;
    ObjectSmartPointer<BaseButtonManager> _buttons;
    bool _autoHide = true;
    ObjectSmartPointer<Control> _extraControl;
};
