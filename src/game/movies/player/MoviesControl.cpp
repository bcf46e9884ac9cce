/*
 * Plays a single movie or a list of scenes with fades through black, letterbox bars, subtitles, a
 * skip control and a title, and posts a message when nothing is left to play. Text messages steer
 * it, and a "play" message only notes its path for a later Update. A scene ends through Finish,
 * which starts the fade-out; EndFadeOut then unloads it and raises the same request flag.
 * StartRequested answers that flag with the noted path, the next scene or the closing message.
 * Each normal update serves just one of request, fade-in, fade-out and movie clock, in that order.
 */
#include "game/movies/player/MoviesControl.h"

#include "game/app/messages/MessageServer.h"
#include "game/app/resources/ResourceManager.h"
#include "game/app/sound/SoundSystemImpl.h"
#include "game/core/failure/Assert.h"
#include "game/core/failure/FailureContext.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/text/Int.h"
#include "game/core/geometry/Math.h"
#include "game/gui/factory/BetaLogKey.h"
#include "game/gui/factory/ControlFactory.h"
#include "game/gui/templates/TemplateLib.h"
#include "game/media/render/RenderDevice.h"
#include "game/movies/resources/MovieEditorResMgr.h"
#include "game/movies/subtitles/MovieTextControl.h"
#include "game/storage/Locale.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/reader/XmlDocumentRead.h"
#include "game/storage/xml/nodes/XmlElement.h"

namespace {

// The trailing space belongs to the prefix, so the rest of the message is the bare argument. It
// also keeps "play " from matching "play_storage x", which has an underscore in that place.
const std::string TITLE_COMMAND = "title ";
const std::string PLAY_COMMAND = "play ";
const std::string PLAY_STORAGE_COMMAND = "play_storage ";
// Spelled so in every script that changes the receiver.
const std::string SET_RECEIVER_COMMAND = "set reciver ";
const std::string SET_MESSAGE_COMMAND = "set message ";
const std::string STOP_COMMAND = "stop";
const std::string HIDE_TITLE_COMMAND = "don't show title";
const std::string SKIP_COMMAND = "skip";

const char* const SKIP_LOG_LINE = "Skip movies pressed at(sec) ";

// The black layer covers the whole screen from the control's position.
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

// Letterbox bars in screen coordinates (y up): black from the bottom to 110
// and from 555 to the top, each with a 2-pixel orange edge toward the picture.
constexpr int LOWER_BAR_TOP = 110;
constexpr int UPPER_BAR_BOTTOM = 555;
constexpr int BAR_EDGE = 2;
const Color BAR_EDGE_COLOR(245, 164, 7);
const Color BAR_COLOR(0, 0, 0);
const Color NEUTRAL_COLOR(255, 255, 255);
const Color BLACK(0, 0, 0);

const char* const TITLE_FONT = "loading";
// Inside the upper bar, which begins at y 555.
const Point TITLE_POSITION(40, 560);
constexpr int ALIGN_LEFT = 0;

// A text shorter than the head compares as unequal, so no length check is needed.
bool StartsWith(const std::string& text, const std::string& head) { return text.compare(0, head.size(), head) == 0; }

// The file read whole; its elements live as long as the document is held.
ObjectSmartPointer<XmlDocumentRead> ReadDocument(const std::string& path)
{
    return ObjectSmartPointer<XmlDocumentRead>(new XmlDocumentRead(path));
}

} // namespace

MoviesControl::MoviesControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe)
    : MessageReceiver(ObjectSmartPointer<XmlElement>(xe)), MoviePlayerControl(parent, xe)
{
    // The receiver and message posted when playing is over. Both can be replaced later by the
    // "set" messages.
    ObjectWeakPointer<XmlElement> bindedControl = xe->GetFirstChildElement("bindedControl");
    ASSERT(bindedControl != NULL);
    if (bindedControl != NULL) {
        _receiverName = bindedControl->GetStringAttribute("name");
        _message = bindedControl->GetStringAttribute("message");
    }
    ObjectWeakPointer<XmlElement> skipThisChild = xe->GetFirstChildElement("skipThisChild");
    ASSERT(skipThisChild != NULL);
    if (skipThisChild == NULL)
        return;
    ObjectWeakPointer<XmlElement> skipXml = skipThisChild->GetFirstChildElement();
    ASSERT(skipXml != NULL);
    if (skipXml != NULL)
        _skipControl = CreateControl(ObjectWeakPointer<Control>(this), skipXml);
}

MoviesControl::~MoviesControl() noexcept(false) {}

void MoviesControl::ReceiveMessage(const std::string& message)
{
    if (StartsWith(message, TITLE_COMMAND)) {
        // The name is kept besides the looked-up string because LoadSubtitles matches entries by
        // it. The title therefore has to be set before the scene is loaded.
        _titleName = message.substr(TITLE_COMMAND.size());
        _title = GetResourceManager().GetString(_titleName);
    } else if (StartsWith(message, PLAY_COMMAND)) {
        _playPath = message.substr(PLAY_COMMAND.size());
        // Nothing is loaded inside the message. A second "play" before the next update replaces
        // the first path.
        _isPlayRequested = true;
    } else if (StartsWith(message, PLAY_STORAGE_COMMAND)) {
        // Unlike "play", this loads at once, and it leaves the scene list, the fades and the
        // subtitles as they are.
        ObjectWeakPointer<XmlElement> stored =
            PermanentStorage::GetGlobalXml(message.substr(PLAY_STORAGE_COMMAND.size()));
        // Loading fills the locale into the tree: the store keeps its own.
        if (stored != NULL)
            LoadMovie(ObjectSmartPointer<XmlElement>(new XmlElement(stored)));
    } else if (StartsWith(message, SET_RECEIVER_COMMAND)) {
        _receiverName = message.substr(SET_RECEIVER_COMMAND.size());
    } else if (StartsWith(message, SET_MESSAGE_COMMAND)) {
        _message = message.substr(SET_MESSAGE_COMMAND.size());
    } else if (message == STOP_COMMAND) {
        // Ends the current scene only: after the fade-out the next scene of the list follows.
        Finish();
    } else if (message == HIDE_TITLE_COMMAND) {
        _showTitle = false;
    } else if (message == SKIP_COMMAND) {
        // A negative index makes StartRequested post the closing message after the fade-out
        // instead of loading the next scene.
        _currentScene = -1;
        Sound::GetSoundSystem().StopAllSamples();
        Finish();
        if (PermanentStorage::GetGlobalBoolOrDef(BetaLogKey::BETA_LOG, false))
            GetLog().WriteLine(SKIP_LOG_LINE + IntToString(Math::round(_totalTime)));
    } else {
        MessageReceiver::ReceiveMessage(message);
    }
}

void MoviesControl::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    // Both children get every mouse event; neither keeps it from the other.
    if (_skipControl != NULL)
        _skipControl->OnMouseDown(e);
    if (_textControl != NULL)
        _textControl->OnMouseDown(e);
}

void MoviesControl::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (_skipControl != NULL)
        _skipControl->OnMouseUp(e);
    if (_textControl != NULL)
        _textControl->OnMouseUp(e);
}

void MoviesControl::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    if (_skipControl != NULL)
        _skipControl->OnMouseMove(e);
    if (_textControl != NULL)
        _textControl->OnMouseMove(e);
}

// Hides the base version, which would unload at once; EndFadeOut calls that one when the picture
// is black. A repeated call during the fade changes nothing, since _fade goes on from its value.
void MoviesControl::Finish() { _isFadingOut = true; }

void MoviesControl::Update(float dt)
{
    if (_isLoadingMovie) {
        // The load's own update with dt 0: the scene's objects take their
        // start places and time-0 triggers even while a fade holds the clock.
        MoviePlayerControl::Update(dt);
        return;
    }
    // Fades count too, so the time in the skip log is not the movie position.
    _totalTime += dt;
    if (_textControl != NULL)
        _textControl->Update(dt);
    if (_skipControl != NULL)
        _skipControl->Update(dt);

    if (_isPlayRequested) {
        // Cleared before the call, so a request raised while StartRequested runs is kept for the
        // next update.
        _isPlayRequested = false;
        StartRequested();
    } else if (_isFadingIn) {
        // _fade is the opacity of the black layer, 0 clear and 1 black. With a _fadeTime of 2 and
        // dt 0.5 it moves by 0.25 per update. A Finish during the fade-in waits until this branch
        // has reached 0.
        _fade -= dt / _fadeTime;
        if (_fade <= 0) {
            _fade = 0;
            _isFadingIn = false;
        }
    } else if (_isFadingOut) {
        _fade += dt / _fadeTime;
        if (_fade >= 1)
            EndFadeOut();
    } else {
        // The movie only runs while no fade and no request is pending.
        MoviePlayerControl::Update(dt);
    }
}

void MoviesControl::StartRequested()
{
    // A noted path wins over the next scene of the running list.
    if (!_playPath.empty()) {
        LoadList(_playPath);
        // LoadList receives this string by reference, so it is emptied only afterwards.
        _playPath.clear();
    } else if (_currentScene < 0 || !NextScene()) {
        MessageServer::SendMessage("post:" + _receiverName, _message);
    } else {
        _isFadingIn = true;
    }
}

void MoviesControl::EndFadeOut()
{
    // The last step may overshoot, for example 0.9 plus 0.25, and the value is used as an alpha.
    _fade = 1;
    _isFadingOut = false;
    // LoadSubtitles sets a control only when an entry matches, so the old scene's text has to be
    // dropped here.
    _textControl = ObjectSmartPointer<Control>();
    // The movie is unloaded before the registry holding its resources is cleared. The raised
    // request then lets the next update choose what follows, while the picture is still black.
    MoviePlayerControl::Finish();
    GetMovieResMgr().Clear();
    _isPlayRequested = true;
}

void MoviesControl::LoadList(const std::string& path)
{
    {
        FailureContext context(path);
        ObjectSmartPointer<XmlDocumentRead> document = ReadDocument(path);
        ObjectWeakPointer<XmlElement> root = document->GetRootElement();
        ASSERT(root != NULL);
        if (root == NULL)
            return;
        // Emptied for a single movie as well, so that no scene of an earlier list follows it.
        _scenes.clear();
        if (root->GetName() == "movie") {
            LoadMovie(root);
        } else if (root->GetName() == "scenes") {
            // Has to come before the paths are read, since they may contain the placeholder.
            TemplateLib::SubstituteText(root, "[locale]", GetLocale());
            for (ObjectWeakPointer<XmlElement> scene = root->GetFirstChildElement("scene"); scene != NULL;
                 scene = scene->GetNextElement("scene"))
                _scenes.push_back(scene->GetStringAttribute("path"));
            ASSERT_TEXT(_scenes.size() > 0, "the <scenes> list holds no <scene>");
            if (_scenes.empty())
                return;
            // LoadSubtitles below picks its entry by this index.
            _currentScene = 0;
            LoadScene(0);
        } else {
            ASSERT_TEXT(false, "the root element is <" + root->NameRef() + ">, neither <movie> nor <scenes>");
            return;
        }
    }
    // A list started over a black picture (an earlier list has ended or was
    // skipped) would otherwise play its first scene unseen.
    _isFadingOut = false;
    // The fade-in starts from the current darkness; over a clear picture the movie starts without
    // one.
    if (_fade > 0)
        _isFadingIn = true;
    LoadSubtitles();
}

void MoviesControl::LoadScene(int scene)
{
    ASSERT(0 <= scene && scene < (int)_scenes.size());
    // Repeats the assertion's test so that a bad index is never used if the assertion returns.
    if (!(0 <= scene && scene < (int)_scenes.size()))
        return;
    FailureContext context(_scenes[std::size_t(scene)]);
    ObjectSmartPointer<XmlDocumentRead> document = ReadDocument(_scenes[std::size_t(scene)]);
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    ASSERT(root != NULL);
    if (root == NULL)
        return;
    ASSERT_TEXT(root->NameRef() == "movie", "the scene's root element is <" + root->NameRef() + ">, not <movie>");
    if (root->GetName() != "movie")
        return;
    LoadMovie(root);
}

bool MoviesControl::NextScene()
{
    // The index moves even past the last scene, where it equals the list's size and false is
    // returned. It must be advanced before LoadSubtitles, which reads it.
    _currentScene += 1;
    if (_currentScene >= (int)_scenes.size())
        return false;
    LoadScene(_currentScene);
    LoadSubtitles();
    return true;
}

void MoviesControl::LoadSubtitles()
{
    std::string path = "local/" + GetLocale() + "/clips/textsTiming.xml";
    FailureContext context(path);
    ObjectSmartPointer<XmlDocumentRead> document = ReadDocument(path);
    ObjectWeakPointer<XmlElement> root = document->GetRootElement();
    if (root == NULL)
        return;
    ASSERT_TEXT(root->NameRef() == "sceneTextPack",
                "the subtitle pack's root element is <" + root->NameRef() + ">, not <sceneTextPack>");
    if (root->GetName() != "sceneTextPack")
        return;
    for (ObjectWeakPointer<XmlElement> entry = root->GetFirstChildElement("MovieTextControl"); entry != NULL;
         entry = entry->GetNextElement("MovieTextControl")) {
        std::string movieName = entry->GetStringAttribute("movieName");
        int sceneNum = entry->GetIntAttribute("sceneNum");
        // The pack counts scenes from 1 and _currentScene from 0, so index 0 matches sceneNum 1.
        // The first matching entry is taken and the search ends.
        if (movieName == _titleName && sceneNum == _currentScene + 1) {
            _textControl = ObjectSmartPointer<Control>(new MovieTextControl(ObjectWeakPointer<Control>(this), entry));
            return;
        }
    }
}

void MoviesControl::LoadMovie(ObjectWeakPointer<XmlElement> root)
{
    // The destructor lowers the flag on a normal return and on an exception alike. Left raised, it
    // would keep Update from ever reaching the fades and requests.
    struct Loading {
        bool& flag;
        ~Loading() { flag = false; }
    } loading{_isLoadingMovie};
    _isLoadingMovie = true;
    Load(root);
}

// Visits in drawing order, text before skip control, and passes over a child that does not exist.
void MoviesControl::ForEachShownChild(const std::function<void(ObjectWeakPointer<Control>)>& visit)
{
    if (_textControl != NULL)
        visit(_textControl);
    if (_skipControl != NULL)
        visit(_skipControl);
}

// The order sets what stays visible: the black layer covers the movie alone, while bars,
// subtitles, skip control and title are drawn over it and remain during a fade.
void MoviesControl::Draw()
{
    MoviePlayerControl::Draw();
    DrawBlackLayer();
    DrawBars();
    if (_textControl != NULL)
        _textControl->Draw();
    if (_skipControl != NULL)
        _skipControl->Draw();
    if (_showTitle)
        DrawTitle();
}

void MoviesControl::DrawBlackLayer()
{
    RenderDevice& device = GetRenderDevice();
    // The layer moves with the control, whereas the bars use fixed screen coordinates.
    Point at = GetScreenPos();
    device.EnableTexture(false);
    device.PushAlpha(_fade);
    device.PushColor(BLACK);
    device.DrawRect(at.x, at.y, SCREEN_WIDTH, SCREEN_HEIGHT);
    device.PopColor();
    device.PopAlpha();
    device.EnableTexture(true);
}

void MoviesControl::DrawBars()
{
    RenderDevice& device = GetRenderDevice();
    device.EnableTexture(false);
    // Straight into the device's colour: the bars are always drawn opaque.
    device.SetGlobalColor(BAR_EDGE_COLOR);
    // Orange goes first and black over it, which leaves the edges: orange up to 112 under black up
    // to 110, and orange from 553 under black from 555. The last argument is a height, so the
    // upper rectangles run past the top of the screen, where nothing shows.
    device.DrawRect(0, 0, SCREEN_WIDTH, LOWER_BAR_TOP + BAR_EDGE);
    device.DrawRect(0, UPPER_BAR_BOTTOM - BAR_EDGE, SCREEN_WIDTH, SCREEN_HEIGHT);
    device.SetGlobalColor(BAR_COLOR);
    device.DrawRect(0, 0, SCREEN_WIDTH, LOWER_BAR_TOP);
    device.DrawRect(0, UPPER_BAR_BOTTOM, SCREEN_WIDTH, SCREEN_HEIGHT);
    // SetGlobalColor has no matching pop, so the neutral colour is put back by hand; otherwise the
    // controls and title drawn next could come out black.
    device.SetGlobalColor(NEUTRAL_COLOR);
    device.EnableTexture(true);
}

// Shows the string looked up when the "title" message arrived. Hiding the title leaves _titleName
// in place, so subtitles are still found.
void MoviesControl::DrawTitle()
{
    // No title asks for no font.
    if (_title.empty())
        return;
    RenderDevice& device = GetRenderDevice();
    device.SetFont(TITLE_FONT);
    device.DrawString(TITLE_POSITION, _title, 1.0f, ALIGN_LEFT, false);
}
