#pragma once

// The render device's own setting in the store: a machine whose driver
// misreports what sizes of texture it takes can be told to keep to powers of
// two.
namespace RenderSettingsKeys {

inline constexpr char FORCE_POW2[] = "force pow2";

} // namespace RenderSettingsKeys
