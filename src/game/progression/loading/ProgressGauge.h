#pragma once
#include "game/core/geometry/FPoint.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/core/objects/ObjectWeakPointer.h"
#include "game/core/objects/UsingPointer.h"
#include "game/media/textures/Texture.h"
#include "game/storage/store/PermanentVariable.h"
#include "game/storage/store/VariableScope.h"

#include <vector>

class XmlElement;

// The dial of the level loading screen: a face, a needle that turns from the
// start to the end angle as the progress variable goes from 0 to 1 (eased, so
// it moves fast at first), and the sector of the dial swept so far. Angles
// are degrees from straight up (+y) towards +x.
class ProgressGauge {
public:
    ProgressGauge() = default;
    // The element "progress" with its children "arrow" and "sector"; the
    // progress variable starts at 0.
    void Read(ObjectWeakPointer<XmlElement> progress);

    float GetValue() const;
    // The needle's angle for the current value.
    float GetAngle() const;
    // Slides the dial down by its own face's height times the share.
    void SlideDown(float share);
    void Draw() const;

    // The triangles that show the sector between two angles, in the sector
    // picture's own pixels: three corners each, the centre first. Texture
    // coordinates are the same points over the picture's size.
    static std::vector<FPoint> SectorTriangles(float width, float height, float fromDegrees, float toDegrees);

private:
    void DrawSector(float angle) const;

    FPoint _position;
    UsingPointer<Texture> _face;
    ObjectSmartPointer<PermanentVariable<Local, float>> _value;
    UsingPointer<Texture> _needle;
    UsingPointer<Texture> _sector;
    FPoint _needleOffset;
    FPoint _sectorOffset;
    FPoint _pivot;
    float _startAngle = 0;
    float _endAngle = 0;
};
