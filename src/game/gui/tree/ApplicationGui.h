#pragma once
#include "game/app/frame/IGuiFrame.h"

// The GUI in the application's frame: the current root container is updated
// and drawn each frame, the window's input reaches it through WindowInput,
// mouse events choose the application's pointer picture, and scripts get
// LoadControlTree. Install once at start-up, before the application is built.
class ApplicationGui : public IGuiFrame {
public:
    static void Install();

    IWindowInput& GetWindowInput() override;
    void SetCursor(ObjectWeakPointer<Cursor> cursor) override;
    void Update(float dt) override;
    void Draw() override;
    FPoint GetMousePosition() override;
    void ReleaseTree() override;
    void ReleaseCaches() override;
};
