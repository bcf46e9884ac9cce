/*
 * Samples six curves together to give one placement. Add every key first, then call
 * CalculateGradients once, then SetTime or UpdatePosition, which leave their result in the fields
 * x to zAngle.
 */
#pragma once
#include "game/core/failure/Assert.h"
#include "game/core/curves/KeySpline.h"

// A placement in space over time 0..1: position, depth and three angles, each
// on its own curve, all keyed at the same times.
class ExactPositionSpline {
public:
    void AddKey(float time, float x, float y, float depth, float xAngle, float yAngle, float zAngle)
    {
        // KeySpline takes the value before the time, the reverse of this method's order.
        xSpline.AddKey(x, time);
        ySpline.AddKey(y, time);
        depthSpline.AddKey(depth, time);
        xAngleSpline.AddKey(xAngle, time);
        yAngleSpline.AddKey(yAngle, time);
        zAngleSpline.AddKey(zAngle, time);
    }

    void CalculateGradients()
    {
        ASSERT(xSpline.keys.size() >= 2);
        ASSERT(ySpline.keys.size() >= 2);
        ASSERT(depthSpline.keys.size() >= 2);
        ASSERT(xAngleSpline.keys.size() >= 2);
        ASSERT(yAngleSpline.keys.size() >= 2);
        ASSERT(zAngleSpline.keys.size() >= 2);
        // False keeps each curve open; true would append a copy of its first key. The call also
        // sorts the keys by time, so they may be added in any order.
        xSpline.CalculateGradient(false);
        ySpline.CalculateGradient(false);
        depthSpline.CalculateGradient(false);
        xAngleSpline.CalculateGradient(false);
        yAngleSpline.CalculateGradient(false);
        zAngleSpline.CalculateGradient(false);
    }

    void SetTime(float time)
    {
        ASSERT(time >= 0.0f && time <= 1.0f);
        x = xSpline.GetValue(time);
        y = ySpline.GetValue(time);
        depth = depthSpline.GetValue(time);
        xAngle = xAngleSpline.GetValue(time);
        yAngle = yAngleSpline.GetValue(time);
        zAngle = zAngleSpline.GetValue(time);
    }

    // A flight along the curves: its length in seconds and the time flown so far.
    void UpdatePosition()
    {
        ASSERT(maxTime > 0 && curTime >= 0);
        if (!(maxTime > 0 && curTime >= 0))
            return;
        // With maxTime 4 and curTime 1 the curves are read at 0.25. A curTime beyond maxTime gives
        // more than 1 and fails the check in SetTime, so the caller must keep it within the
        // flight.
        SetTime(curTime / maxTime);
    }

    float maxTime = 0;
    float curTime = 0;
    float x = 0;
    float y = 0;
    float depth = 0;
    float xAngle = 0;
    float yAngle = 0;
    float zAngle = 0;

    KeySpline xSpline;
    KeySpline ySpline;
    KeySpline depthSpline;
    KeySpline xAngleSpline;
    KeySpline yAngleSpline;
    KeySpline zAngleSpline;
};
