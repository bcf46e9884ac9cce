#pragma once
#include "game/controls/changers/CommonZoomControl.h"

// Its children at the scales of its "xZoom" and "yZoom" attributes.
class XYZoomControl : public CommonZoomControl {
public:
    XYZoomControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);
};
