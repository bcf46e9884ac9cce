/*
 * Forwards to SoundsHeard, whose header is included only here.
 */
#include "HeardSamples.h"

#include "game/gui/SoundsHeard.h"

HeardSamples::HeardSamples(const std::vector<std::string>& names) : _sounds(new SoundsHeard(names)) {}

// Defaulted here because std::unique_ptr needs the complete type to delete it.
HeardSamples::~HeardSamples() = default;

std::vector<std::string> HeardSamples::Heard() { return _sounds->Heard(); }
