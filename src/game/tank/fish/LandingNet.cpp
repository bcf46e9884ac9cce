/*
 * Draws the net in two passes around the fish: DrawBack fixes the anchor and raises _back,
 * DrawFront uses the anchor and lowers the flag for the next pair.
 */
#include "game/tank/fish/LandingNet.h"

#include "game/app/resources/ResourceManager.h"
#include "game/core/failure/Assert.h"
#include "game/media/textures/Texture.h"

namespace {

// The net's pictures hang from this point of the fish, the handle above them.
const FPoint NET_OFFSET(65, 25);
const FPoint HANDLE_OFFSET(0, -45);

void DrawAt(const UsingPointer<Texture>& texture, FPoint at)
{
    if (texture != NULL)
        texture->DrawAtF(at._x, at._y);
}

} // namespace

LandingNet::LandingNet()
    : _net(GetResourceManager().GetTexture("sa4ok")), _netUp(GetResourceManager().GetTexture("sa4ok_up")),
      _handle(GetResourceManager().GetTexture("net")), _handleUp(GetResourceManager().GetTexture("net_up"))
{
}

void LandingNet::DrawBack()
{
    ASSERT(!_back);
    _back = true;
    // Kept for DrawFront, so a SetPosition between the two calls cannot pull the layers apart.
    _anchor = _position - NET_OFFSET;
    DrawAt(_handle, _anchor + HANDLE_OFFSET);
    DrawAt(_net, _anchor);
}

void LandingNet::DrawFront()
{
    if (!_back)
        return;
    _back = false;
    DrawAt(_handleUp, _anchor + HANDLE_OFFSET);
    DrawAt(_netUp, _anchor);
}
