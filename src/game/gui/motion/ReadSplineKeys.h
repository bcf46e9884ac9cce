#pragma once
#include "game/core/objects/ObjectWeakPointer.h"

class KeySpline;
class XmlElement;

// Replaces the spline's keys with those of the element: its first "key" child
// and every element after it (float "time" and "value"), closed by a key at
// time 1 with value 1, so that a path always ends where its owner stands.
void ReadSplineKeys(KeySpline& spline, ObjectWeakPointer<XmlElement> xe);
