#pragma once

// The lid of the hint vessel (HintVesselCoverControl): it opens when a
// seahorse goes out.
namespace HintVesselCoverReceiver {

inline constexpr char NAME[] = "HintVesselCoverControl";

inline constexpr char OPEN[] = "open";

} // namespace HintVesselCoverReceiver
