#include "game/core/wrap_Core.h"

#include "game/core/geometry/Color.h"
#include "game/core/curves/Ease.h"
#include "game/core/failure/HtmlLog.h"
#include "game/core/geometry/Math.h"
#include "game/core/geometry/Point.h"
#include "game/core/curves/SplinePath.h"
#include "game/core/time/TimeCounter.h"

#include <luabind/luabind.hpp>

#include <cmath>
#include <string>

namespace {

void WriteToLogColor(const std::string& text, const std::string& color) { GetLog().WriteInfo(text, color); }

void WriteToLog(const std::string& text) { GetLog().WriteLine(text); }

// Scripts call it where they once waited; it is kept so they still run.
void Pause() {}

// x less the whole periods in it, counted toward zero: negative x gives a
// negative remainder. The count is truncated in floats, which is the integer
// count wherever that fits an int, and stays sound where it does not; a zero
// period removes nothing.
float getPeriod(float x, float period)
{
    if (period == 0)
        return x;
    return x - std::trunc(x / period) * period;
}

} // namespace

void BindCoreLua(lua_State* L)
{
    using namespace luabind;
    using Spline = SplinePath<float>;
    module(L)[class_<Spline>("Spline")
                  .def(constructor<>())
                  .def("addKey", &Spline::addKey)
                  .def("getFrame", &Spline::getFrame)
                  .def("getGlobalFrame", &Spline::getGlobalFrame)
                  .def("getGradient", &Spline::getGradient)
                  .def("getSectors", &Spline::getSectors)
                  .def("Clear", &Spline::Clear)
                  .def("CalculateGradient", &Spline::CalculateGradient),
              // Numbers are truncated to ints, colour channels then to their byte.
              class_<TimeCounter>("TimeCounter")
                  .def(constructor<const std::string&>())
                  .def("WriteToLog", &TimeCounter::WriteToLog),
              class_<Point>("Point").def(constructor<int, int>()),
              class_<Color>("Color").def(constructor<int, int, int, int>()).def(constructor<int, int, int>()),

              def("WriteToLogColor", &WriteToLogColor), def("WriteToLog", &WriteToLog), def("Pause", &Pause),
              def("getPeriod", &getPeriod), def("ease", &ease),
              def("lerp", static_cast<float (*)(float, float, float)>(&math::lerp))];
}
