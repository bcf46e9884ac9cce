#pragma once
#include <string>

namespace launcher {

// A short fingerprint of the bytes, "fnv1a64:" and sixteen hex digits: enough
// to tell one package, or one record, from another written over or cut short;
// no guard against anyone who forges one on purpose.
std::string ContentHash(const std::string& bytes);

} // namespace launcher
