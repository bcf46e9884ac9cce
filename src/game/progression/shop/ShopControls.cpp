#include "game/progression/shop/ShopControls.h"

#include "game/gui/factory/ControlFactory.h"
#include "game/progression/shop/ShopControl.h"

void RegisterShopControls()
{
    ControlCreatorTable& table = GetControlTable(ControlFactoryLink::SCREEN);
    if (!table.Has("ShopControl"))
        table.Add("ShopControl", &MakeControl<ShopControl>);
}
