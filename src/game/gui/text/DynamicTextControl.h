#pragma once
#include "game/core/geometry/Color.h"
#include "game/core/geometry/Rect.h"
#include "game/core/objects/ObjectSmartPointer.h"
#include "game/gui/motion/FlarePosition.h"
#include "game/gui/motion/SplineChangers.h"
#include "game/gui/tree/MouseTransparentControl.h"

#include <string>
#include <vector>

// A few centred lines of plain text that appear, stay and go by themselves:
// either three timed phases (start: fade in while growing, turning and
// moving in; idle; finish: fade out while scaling and turning), or, when an
// "alphaSpline" with keys is given, one timed curve of opacity and scale.
// Nothing starts before "pause" seconds; after its end it draws nothing (or,
// with one curve, the curve's end state). A "plate" (colour, margin and an
// optional rim) stands behind the lines and grows, turns and fades with them,
// so that they read over whatever lies under them.
class DynamicTextControl : public MouseTransparentControl {
public:
    DynamicTextControl(ObjectWeakPointer<Control> parent, ObjectWeakPointer<XmlElement> xe);

    void Draw() override;
    void Update(float dt) override;

    const std::vector<std::string>& GetLines() const { return _lines; }
    bool IsOneCurve() const { return _timeFlare != NULL; }
    // The running phase: "pause", "start", "idle", "finish", "done" or "curve".
    std::string GetPhase() const;

private:
    void ReadLines(ObjectWeakPointer<XmlElement> div);
    void ReadPlate(ObjectWeakPointer<XmlElement> plate);
    // The plate behind the lines, then the lines.
    void DrawLines();
    // Turns the block about its centre and scales it.
    void TurnAndScale(float scale, float angle);

    ObjectSmartPointer<FlarePosition> _startFlare;
    ObjectSmartPointer<FlarePosition> _idleFlare;
    ObjectSmartPointer<FlarePosition> _finishFlare;
    std::string _fontName;
    std::vector<std::string> _lines;
    ScaleChanger _showScale;
    ScaleChanger _hideScale;
    AngleChanger _showAngle;
    AngleChanger _hideAngle;
    PathMover _moveIn;
    AlphaChanger _alpha;
    float _pause;
    ObjectSmartPointer<FlarePosition> _timeFlare;
    int _lineHeight;
    bool _hasPlate = false;
    Color _plateColor;
    Color _rimColor;
    int _rimWidth = 0;
    // The plate in the block's own coordinates: the first line's middle at the origin.
    Rect _plate;
};
