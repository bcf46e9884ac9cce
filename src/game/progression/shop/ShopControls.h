#pragma once

// Enters the shop panel in the control factory (once per process).
void RegisterShopControls();
