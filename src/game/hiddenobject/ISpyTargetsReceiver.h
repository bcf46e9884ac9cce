#pragma once

// The targets panel (ISpyTargetsControl): the field, the targets and the
// statistics' flights talk to it; the targets post, so that it hears them after
// the frame's update.
namespace ISpyTargetsReceiver {

inline constexpr char NAME[] = "ISpyTargetsControl";
inline constexpr char POST[] = "post:ISpyTargetsControl";

} // namespace ISpyTargetsReceiver
