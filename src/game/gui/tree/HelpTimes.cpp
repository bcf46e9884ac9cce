/*
 * Reads both delays, then asserts their order: 0.5 and 0.1 pass, and so do two zeros.
 */
#include "game/gui/tree/HelpTimes.h"

#include "game/core/failure/Assert.h"
#include "game/storage/xml/nodes/XmlElement.h"

HelpTimes::HelpTimes(ObjectWeakPointer<XmlElement> xe)
    : initialTime(xe->GetFloatAttribute("initial")), reshowTime(xe->GetFloatAttribute("reshow"))
{
    ASSERT(0.0f <= reshowTime && reshowTime <= initialTime);
}
