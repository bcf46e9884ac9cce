/*
 * Passes one owner's mouse events and frame steps to a list of buttons and remembers which of them
 * is hovered and which is pressed. A move records the pointer position; presses and wheel steps
 * carry no coordinates and go to the first button hit at that position, so a move has to come
 * before them. A release goes to the whole list, and Button, for one, tells from its own flags
 * whether it was a click.
 */
#include "game/gui/buttons/BaseButtonManager.h"

namespace {

bool IsSame(const ObjectSmartPointer<BaseButton>& a, const ObjectSmartPointer<BaseButton>& b)
{
    return a.GetLinkInfo() == b.GetLinkInfo();
}

} // namespace

BaseButtonManager::~BaseButtonManager() noexcept(false)
{
    _buttons.clear();
    _hoveredButton = ObjectSmartPointer<BaseButton>();
    _pressedButton = ObjectSmartPointer<BaseButton>();
}

ObjectSmartPointer<BaseButton> BaseButtonManager::FirstButtonAt(int x, int y)
{
    for (const ObjectSmartPointer<BaseButton>& button : _buttons)
        if (button->IsMouseIn(x, y))
            return button;
    return ObjectSmartPointer<BaseButton>();
}

void BaseButtonManager::Draw()
{
    for (const ObjectSmartPointer<BaseButton>& button : _buttons)
        button->Draw();
}

void BaseButtonManager::Update(float dt)
{
    for (const ObjectSmartPointer<BaseButton>& button : _buttons)
        button->Update(dt);
    // The time grows only while a press is held. After the release it keeps its last value until
    // the next press that hits a button sets it back to 0.
    if (_pressedButton != NULL)
        _pressTime += dt;
}

bool BaseButtonManager::IsMouseIn(int x, int y) { return FirstButtonAt(x, y) != NULL; }

// While a press is held the other buttons are neither entered nor moved
// over; the held one resumes its press when the pointer comes back to it.
void BaseButtonManager::OnMouseMove(int x, int y)
{
    _mousePos = Point(x, y);
    // With nothing held, the whole list hears the move before the hit test, so a button under no
    // pointer still knows the position.
    if (_pressedButton == NULL)
        for (const ObjectSmartPointer<BaseButton>& button : _buttons)
            button->OnMouseMove(x, y);
    for (const ObjectSmartPointer<BaseButton>& button : _buttons) {
        if (_pressedButton != NULL && IsSame(button, _pressedButton))
            button->OnMouseMove(x, y);
        if (!button->IsMouseIn(x, y))
            continue;
        // Leave and enter are sent only when the hit button changes, the old one being left before
        // the new one is told.
        if (!IsSame(button, _hoveredButton)) {
            if (_hoveredButton != NULL)
                _hoveredButton->OnMouseLeave();
            if (_pressedButton != NULL && IsSame(button, _pressedButton))
                button->OnMouseDown();
            else if (_pressedButton == NULL)
                button->OnMouseEnter();
            _hoveredButton = button;
        }
        return;
    }
    if (_hoveredButton != NULL)
        _hoveredButton->OnMouseLeave();
    _hoveredButton = ObjectSmartPointer<BaseButton>();
}

void BaseButtonManager::OnMouseDown()
{
    // A press on an empty spot stores an empty pointer, which also keeps Update from counting.
    _pressedButton = FirstButtonAt(_mousePos.x, _mousePos.y);
    if (_pressedButton != NULL) {
        _pressedButton->OnMouseDown();
        _pressTime = 0.0f;
    }
}

void BaseButtonManager::OnMouseUp()
{
    for (const ObjectSmartPointer<BaseButton>& button : _buttons)
        button->OnMouseUp();
    _pressedButton = ObjectSmartPointer<BaseButton>();
}

void BaseButtonManager::OnMouseLeave()
{
    for (const ObjectSmartPointer<BaseButton>& button : _buttons)
        button->OnMouseLeave();
    _hoveredButton = ObjectSmartPointer<BaseButton>();
}

void BaseButtonManager::OnMouseWheel(int step)
{
    ObjectSmartPointer<BaseButton> button = FirstButtonAt(_mousePos.x, _mousePos.y);
    if (button != NULL)
        button->OnMouseWheel(step);
}
