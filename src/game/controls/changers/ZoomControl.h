#pragma once
#include "game/controls/changers/CommonZoomControl.h"

// Its children at the one scale of its "zoom" attribute.
class ZoomControl : public CommonZoomControl {
public:
    ZoomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
};
