#pragma once
#include "game/core/text/Float.h"

#include <string>

// A modal dialog with a mask (MaskModalDialogControl), named by its screen:
// the statistics lay a mask over it and fade it.
namespace MaskDialogReceiver {

inline constexpr char SET_MASK[] = "set mask to ";
inline constexpr char SET_INVERT_MASK[] = "set invert mask to ";
// "set mask pos to <x>:<y>".
inline constexpr char SET_MASK_POS[] = "set mask pos to ";
inline constexpr char SET_MASK_ALPHA[] = "set mask alpha to ";
inline constexpr char UNSET_MASK[] = "unset mask";

inline std::string SetMask(const std::string& texture) { return SET_MASK + texture; }
inline std::string SetInvertMask(const std::string& texture) { return SET_INVERT_MASK + texture; }
inline std::string SetMaskPos(int x, int y) { return SET_MASK_POS + std::to_string(x) + ":" + std::to_string(y); }
inline std::string SetMaskAlpha(float alpha) { return SET_MASK_ALPHA + Float::ToStoredString(alpha); }

} // namespace MaskDialogReceiver
