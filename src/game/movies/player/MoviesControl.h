#pragma once
#include "game/app/messages/MessageReceiver.h"
#include "game/movies/player/MoviePlayerControl.h"

#include <string>
#include <vector>

// A cut-scene made of movie scenes played one after another: scenes are joined
// by a short fade through black, letterbox bars frame the picture, a title line
// and each scene's subtitles may be shown, and a skip button sits on top. When
// the list has ended, or was skipped, the configured message is posted to the
// configured receiver. Scripts drive it with text messages.
class MoviesControl : public MessageReceiver, public MoviePlayerControl {
public:
    static constexpr float FADE_TIME = 0.2f;

    MoviesControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
    ~MoviesControl() noexcept(false) override;

    void ReceiveMessage(const std::string& message) override;

    void OnMouseDown(ObjectWeakPointer<MouseDownEvent> e) override;
    void OnMouseUp(ObjectWeakPointer<MouseUpEvent> e) override;
    void OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e) override;
    void Draw() override;
    void ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit) override;
    void Update(float dt) override;
    // The end of a scene: the picture fades to black while the scene stays drawn.
    void Finish() override;

    // The opacity of the black layer, 0 (clear) to 1.
    float GetFade() const { return _fade; }
    // The playing scene's place in the list, -1 when none.
    int GetCurrentScene() const { return _currentScene; }
    bool HasSubtitles() const { return _textControl != NULL; }

private:
    void StartRequested();
    void EndFadeOut();
    // A list file: one movie, or a "scenes" list of movie files.
    void LoadList(const std::string& path);
    void LoadScene(int scene);
    bool NextScene();
    // The current scene's entry of the locale's subtitle pack, when it has one.
    void LoadSubtitles();
    // Loads the movie of the element, stepping it to its start whatever the fade.
    void LoadMovie(ObjectWeakPointer<XmlElement> root);
    void DrawBlackLayer();
    void DrawBars();
    void DrawTitle();

    float _fadeTime = FADE_TIME;
    std::string _titleName;
    std::string _title;
    int _currentScene = -1;
    std::vector<std::string> _scenes;
    bool _isFadingIn = true;
    bool _isFadingOut = false;
    bool _showTitle = true;
    float _fade = 1.0f;
    // Who hears the end; it hides the base's own receiver name, which
    // GetReceiverName answers.
    std::string _receiverName;
    std::string _message;
    ObjectSmartPointer<Control> _skipControl;
    ObjectSmartPointer<Control> _textControl;
    bool _isPlayRequested = false;
    std::string _playPath;
    float _totalTime = 0;
    // While a movie loads, its own first update only places its objects.
    bool _isLoadingMovie = false;
};
