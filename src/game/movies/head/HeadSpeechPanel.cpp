#include "game/movies/head/HeadSpeechPanel.h"

#include "game/app/startup/PlayerProgressKeys.h"
#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/gui/events/MouseDownEvent.h"
#include "game/gui/events/MouseMoveEvent.h"
#include "game/gui/events/MouseUpEvent.h"
#include "game/gui/text/TextCuter.h"
#include "game/media/render/RenderDevice.h"
#include "game/movies/dialogs/BendSpeechPanelMesh.h"
#include "game/movies/dialogs/PersDialogMessage.h"
#include "game/storage/store/PermanentStorage.h"
#include "game/storage/xml/nodes/XmlElement.h"

#include <algorithm>

namespace {

constexpr const char* USER_NAME_PLACEHOLDER = "_username_";
constexpr const char* SMALL_PANEL_SUFFIX = "_small";
// The greeting flag goes down once a speech has faded out.
constexpr const char* HEAD_SPEECH_PANEL_FIRST_ENTER_VARIABLE = PlayerProgressKeys::FIRST_MAIN_MENU_ENTER;
// The panel is bent as for the character on the left.
constexpr const char* PANEL_SPEAKER = PersDialogMessage::LEFT_SPEAKER;
constexpr int MESH_COLUMNS = 1;
constexpr int MESH_ROWS = 6;
constexpr int LINE_WIDTH = 300;
// A panel grows with its text up to half the scene: past that (a player's
// name of thousands of letters) the text is cut short instead.
constexpr int MAX_HEIGHT = RenderDevice::SCENE_HEIGHT / 2;
constexpr int OPAQUE = 255;
constexpr int ALIGN_CENTER = 2;
// An appearing panel rises this far into place while it grows from half size.
constexpr float RISE = 40.0f;
// The panel is fully opaque two thirds into its fade.
constexpr float ALPHA_BOOST = 1.5f;
// Where the text block sits between the panel's top and bottom: lower with
// buttons under it, lower still with the check box as well.
constexpr float TEXT_PLACE_PLAIN = 0.6f;
constexpr float TEXT_PLACE_BUTTONS = 0.4f;
constexpr float TEXT_PLACE_BUTTONS_AND_EXTRA = 0.25f;
// The text is centred over the balloon's body, right of its tail.
constexpr int TAIL_WIDTH = 71;
constexpr int BODY_LEFT = 64;

ObjectWeakPointer<XmlElement> HeadSpeechPanelRequiredChild(ObjectWeakPointer<XmlElement> xe, const char* name)
{
    ObjectWeakPointer<XmlElement> child = xe->GetFirstChildElement(name);
    ASSERT_TEXT(child != NULL, std::string("speech template without \"") + name + "\"");
    return child;
}

} // namespace

HeadSpeechPanel::HeadSpeechPanel() {}

HeadSpeechPanel::~HeadSpeechPanel() noexcept(false) {}

void HeadSpeechPanel::Read(ObjectWeakPointer<XmlElement> templateXml)
{
    _text = GetResourceManager().GetString(
        HeadSpeechPanelRequiredChild(templateXml, "string")->GetStringAttribute("stringId"));
    ObjectWeakPointer<XmlElement> params = HeadSpeechPanelRequiredChild(templateXml, "textParams");
    _x = params->GetIntAttribute("x");
    _y = params->GetIntAttribute("y");
    _fontName = params->GetStringAttribute("fontName");
    std::string panelName = params->GetStringAttribute("panelTexture");
    if (_buttons == NULL)
        panelName += SMALL_PANEL_SUFFIX;
    _mesh = ObjectSmartPointer<TextureMesh>(
        new TextureMesh(GetResourceManager().GetTexture(panelName), MESH_COLUMNS, MESH_ROWS, 1.0f, 1.0f));
    // The height follows the text wrapped for the name now; it is kept for later names.
    _height = 0;
    SetText();
    int lineHeight = GetRenderDevice().GetFontHeight(_fontName);
    _height = std::max(MIN_HEIGHT, std::min(MAX_HEIGHT, lineHeight * (static_cast<int>(_lines.size()) + 1)));
    FitLinesToHeight();
    BendSpeechPanelMesh(*_mesh.operator->(), PANEL_SPEAKER, _height);
    ReadLipsQueue(HeadSpeechPanelRequiredChild(templateXml, "lipsqueue"));
    _current = 0;
    _itemTime = 0.0f;
    _idle = false;
    _started = true;
    _lipsChanged = true;
    _alpha = 0.0f;
}

// The first "lips" and every element after it, whatever its name.
void HeadSpeechPanel::ReadLipsQueue(ObjectWeakPointer<XmlElement> queueXml)
{
    _lipsQueue.clear();
    for (ObjectWeakPointer<XmlElement> item = queueXml->GetFirstChildElement("lips"); item != NULL;
         item = item->GetNextElement()) {
        LipsItem lips;
        lips.number = item->GetIntAttribute("number");
        lips.time = item->GetFloatAttribute("time");
        lips.eyebrow = item->GetIntAttributeOrDef("eyebrow", 0);
        _lipsQueue.push_back(lips);
    }
    ASSERT_TEXT(!_lipsQueue.empty(), "!lipsQueue.empty()");
}

void HeadSpeechPanel::SetText()
{
    if (!IsRead())
        return;
    std::string shown = _text;
    std::string::size_type at = shown.find(USER_NAME_PLACEHOLDER);
    if (at != std::string::npos)
        shown.replace(at, std::string(USER_NAME_PLACEHOLDER).size(), _playerName);
    _lines.clear();
    TextCuter::CutText(LINE_WIDTH, _fontName, shown, _lines);
    if (_height > 0)
        FitLinesToHeight();
    _mesh->SetAllAlphas(OPAQUE);
}

// Every line within the line width (a text with line marks is not measured
// when it is cut), and no more lines than the panel holds with a line of room
// to spare, as its height was measured: the last one shown then ends in an
// ellipsis.
void HeadSpeechPanel::FitLinesToHeight()
{
    for (std::string& line : _lines)
        line = TextCuter::Shortened(LINE_WIDTH, _fontName, line);
    int lineHeight = GetRenderDevice().GetFontHeight(_fontName);
    if (lineHeight <= 0)
        return;
    std::size_t room = static_cast<std::size_t>(std::max(1, _height / lineHeight - 1));
    if (_lines.size() <= room)
        return;
    _lines.resize(room);
    _lines.back() = TextCuter::Ellipsized(LINE_WIDTH, _fontName, _lines.back());
}

void HeadSpeechPanel::Restart()
{
    if (!IsRead())
        return;
    _showFlare = ObjectSmartPointer<FlarePosition>();
    _hideFlare = ObjectSmartPointer<FlarePosition>();
    _current = 0;
    _itemTime = 0.0f;
    _idle = false;
    _started = true;
    _lipsChanged = true;
    _alpha = 0.0f;
    _playerName = PermanentStorage::GetActivePlayerName();
    SetText();
}

void HeadSpeechPanel::StartHiding()
{
    if (_idle)
        return;
    _idle = true;
    _hideFlare = ObjectSmartPointer<FlarePosition>(new FlarePosition(HIDE_TIME, true, 0, 0, 0));
}

void HeadSpeechPanel::SetColumnAlpha(int column)
{
    if (!IsRead())
        return;
    unsigned char alpha = static_cast<unsigned char>(static_cast<int>(_alpha * OPAQUE));
    for (int row = 0; row <= MESH_ROWS; ++row)
        _mesh->GetAlpha(column, row) = alpha;
}

void HeadSpeechPanel::Update(float dt)
{
    // The fade-in reveals the side near the speaker first, the fade-out takes the other side first.
    if (_showFlare != NULL) {
        _showFlare->Update(dt);
        if (_showFlare->IsFinished()) {
            _showFlare = ObjectSmartPointer<FlarePosition>();
            _alpha = 1.0f;
        } else if (_showFlare->IsFlaring()) {
            _alpha = _showFlare->GetFlarePhase();
        }
        SetColumnAlpha(0);
    }
    if (_hideFlare != NULL) {
        _hideFlare->Update(dt);
        if (_hideFlare->IsFinished()) {
            _hideFlare = ObjectSmartPointer<FlarePosition>();
            PermanentStorage::SetLocalBool(HEAD_SPEECH_PANEL_FIRST_ENTER_VARIABLE, false);
            _alpha = 0.0f;
        } else if (_hideFlare->IsFlaring()) {
            _alpha = 1.0f - _hideFlare->GetFlarePhase();
        }
        SetColumnAlpha(MESH_COLUMNS);
    }
    if (_buttons != NULL)
        _buttons->Update(dt);
    if (_extraControl != NULL)
        _extraControl->Update(dt);
    if (_idle || !_started || _lipsQueue.empty())
        return;
    if (_showFlare == NULL && _alpha == 0.0f)
        _showFlare = ObjectSmartPointer<FlarePosition>(new FlarePosition(SHOW_TIME, true, 0, 0, 0));
    _itemTime += dt;
    // Without self-hiding the last item stays on until the head hides the panel.
    std::size_t items = _autoHide ? _lipsQueue.size() : _lipsQueue.size() - 1;
    if (_current < items && _itemTime >= _lipsQueue[_current].time) {
        _itemTime = 0.0f;
        ++_current;
        _lipsChanged = true;
        if (_current >= _lipsQueue.size() && _autoHide)
            StartHiding();
    }
}

// Past its last item a self-hiding panel goes on showing that item's face.
const LipsItem& HeadSpeechPanel::CurrentItem() const
{
    static const LipsItem REST;
    if (_lipsQueue.empty())
        return REST;
    return _lipsQueue[std::min<std::size_t>(_current, _lipsQueue.size() - 1)];
}

int HeadSpeechPanel::CurrentLips()
{
    _lipsChanged = false;
    return CurrentItem().number;
}

int HeadSpeechPanel::CurrentEyebrow() const { return CurrentItem().eyebrow; }

void HeadSpeechPanel::Draw()
{
    if (_alpha <= 0 || !IsRead())
        return;
    RenderDevice& device = GetRenderDevice();
    device.PushMatrix();
    device.Translate(static_cast<float>(_x), static_cast<float>(_y), 0);
    device.SetFont(_fontName);
    device.PushAlpha(std::min(1.0f, ALPHA_BOOST * _alpha));
    if (_hideFlare == NULL) {
        device.Translate(0, (1 - _alpha) * RISE, 0);
        device.ScaleUniform((_alpha + 1) * 0.5f);
    }
    _mesh->Draw();
    if (_buttons != NULL)
        _buttons->Draw();
    DrawLines();
    device.PopAlpha();
    device.PopMatrix();
}

void HeadSpeechPanel::DrawLines()
{
    RenderDevice& device = GetRenderDevice();
    int lineHeight = device.GetFontHeight(_fontName);
    int panelWidth = _mesh->GetTexture()->GetRect().width;
    int lines = static_cast<int>(_lines.size());
    float place = TEXT_PLACE_PLAIN;
    if (_buttons != NULL)
        place = _extraControl != NULL ? TEXT_PLACE_BUTTONS_AND_EXTRA : TEXT_PLACE_BUTTONS;
    int x = (panelWidth - TAIL_WIDTH) / 2 + BODY_LEFT;
    int y = static_cast<int>(static_cast<float>(_height) - static_cast<float>(_height - lines * lineHeight) * place -
                             static_cast<float>(lineHeight / 2));
    if (_extraControl != NULL)
        _extraControl->Draw();
    device.SetFont(_fontName);
    for (const std::string& line : _lines) {
        device.DrawString(x, y, line, 1.0f, ALIGN_CENTER, false);
        y -= lineHeight;
    }
}

void HeadSpeechPanel::OnMouseDown(ObjectWeakPointer<MouseDownEvent> e)
{
    if (_buttons != NULL)
        _buttons->OnMouseDown();
    if (_extraControl != NULL)
        _extraControl->OnMouseDown(e);
}

void HeadSpeechPanel::OnMouseUp(ObjectWeakPointer<MouseUpEvent> e)
{
    if (_buttons != NULL)
        _buttons->OnMouseUp();
    if (_extraControl != NULL)
        _extraControl->OnMouseUp(e);
}

// A button under the pointer takes it; otherwise the extra control gets the move.
void HeadSpeechPanel::OnMouseMove(ObjectWeakPointer<MouseMoveEvent> e)
{
    Point inPanel = e->GetMousePos() - Point(_x, _y);
    bool onButton = false;
    if (_buttons != NULL) {
        _buttons->OnMouseMove(inPanel.x, inPanel.y);
        ObjectWeakPointer<BaseButton> hovered = _buttons->GetHoveredButton();
        ObjectWeakPointer<BaseButton> pressed = _buttons->GetPressedButton();
        onButton = hovered != NULL && (pressed == NULL || pressed.GetLinkInfo() == hovered.GetLinkInfo());
    }
    if (onButton) {
        e->SetPressedCursor();
    } else if (_extraControl != NULL) {
        ObjectSmartPointer<MouseMoveEvent> moved(new MouseMoveEvent(inPanel.x, inPanel.y, e->IsMouseCaptured()));
        _extraControl->OnMouseMove(moved);
        if (moved->IsCaptureConfirmed() && !e->IsCaptureConfirmed())
            e->ConfirmCapture();
    }
}
