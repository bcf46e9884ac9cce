#include "game/app/frame/IGuiFrame.h"

namespace {

IGuiFrame*& Current()
{
    static IGuiFrame* gui = nullptr;
    return gui;
}

} // namespace

void SetGuiFrame(IGuiFrame* gui) { Current() = gui; }

IGuiFrame* GetGuiFrame() { return Current(); }
