/*
 * Checks the matrix builders mostly by what they do to points instead of by their raw elements.
 * Each test builds a matrix, sends points through Apply as row vectors and compares the divided
 * result with ExpectPoint. The few direct element checks pin the layout that goes with row
 * vectors: translation in the fourth row, and w taken from z in the projection.
 */
#include "platform/d3dx/D3dxMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace CZ_TEST_FILE {

using namespace d3dx;

namespace {

// v x M for the point (x, y, z, 1), divided by w.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, float x, float y, float z, float* wOut = nullptr)
{
    float r[4];
    for (int j = 0; j < 4; ++j)
        r[j] = x * m(0, j) + y * m(1, j) + z * m(2, j) + m(3, j);
    // Hands out w as it was before the divide, which the returned point no longer shows.
    if (wOut)
        *wOut = r[3];
    return D3DXVECTOR3(r[0] / r[3], r[1] / r[3], r[2] / r[3]);
}

void ExpectPoint(const D3DXVECTOR3& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(p.y, y, 1e-5f);
    EXPECT_NEAR(p.z, z, 1e-5f);
}

const float HALF_PI = 1.5707964f;

} // namespace

TEST(D3dxMath, TranslationLivesInTheFourthRowAndScalingOnTheDiagonal)
{
    D3DXMATRIX t, s, both;
    D3DXMatrixTranslation(&t, 3, 4, 5);
    EXPECT_EQ(t._41, 3);
    EXPECT_EQ(t._42, 4);
    EXPECT_EQ(t._43, 5);
    EXPECT_EQ(t._44, 1);
    ExpectPoint(Apply(t, 1, 1, 1), 4, 5, 6);
    D3DXMatrixScaling(&s, 2, -1, 0.5f);
    ExpectPoint(Apply(s, 1, 1, 1), 2, -1, 0.5f);
    // The left factor acts first.
    D3DXMatrixMultiply(&both, &s, &t);
    // Scaled first to (2, -1, 0.5), then moved by (3, 4, 5).
    ExpectPoint(Apply(both, 1, 1, 1), 5, 3, 5.5f);
    D3DXMatrixMultiply(&both, &t, &s);
    // Moved first to (4, 5, 6), then scaled.
    ExpectPoint(Apply(both, 1, 1, 1), 8, -5, 3);
}

TEST(D3dxMath, RotationAxisTurnsCounterClockwiseAboutANormalisedAxis)
{
    D3DXMATRIX r;
    // A length of 7 shows that the axis is normalised; used as it is, it would distort the turn.
    D3DXVECTOR3 z(0, 0, 7);
    EXPECT_EQ(D3DXMatrixRotationAxis(&r, &z, HALF_PI), &r);
    ExpectPoint(Apply(r, 1, 0, 0), 0, 1, 0);
    ExpectPoint(Apply(r, 0, 1, 0), -1, 0, 0);
    ExpectPoint(Apply(r, 0, 0, 1), 0, 0, 1);
    D3DXVECTOR3 x(1, 0, 0);
    D3DXMatrixRotationAxis(&r, &x, HALF_PI);
    ExpectPoint(Apply(r, 0, 1, 0), 0, 0, 1);
    // A turn of a third about the diagonal cycles the axes.
    D3DXVECTOR3 diagonal(1, 1, 1);
    D3DXMatrixRotationAxis(&r, &diagonal, 2.0943952f);
    ExpectPoint(Apply(r, 1, 0, 0), 0, 1, 0);
    // A null axis gives no NaNs.
    D3DXVECTOR3 none(0, 0, 0);
    D3DXMatrixRotationAxis(&r, &none, 1.0f);
    // Normalising a zero axis naively divides zero by zero.
    EXPECT_FALSE(std::isnan(r._11));
}

TEST(D3dxMath, LookAtRightHandedPutsTheTargetDownMinusZ)
{
    D3DXMATRIX view;
    D3DXVECTOR3 eye(1, 2, 10), at(1, 2, 0), up(0, 1, 0);
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    ExpectPoint(Apply(view, 1, 2, 10), 0, 0, 0);
    ExpectPoint(Apply(view, 1, 2, 0), 0, 0, -10);
    ExpectPoint(Apply(view, 2, 2, 0), 1, 0, -10);
    ExpectPoint(Apply(view, 1, 3, 0), 0, 1, -10);
}

TEST(D3dxMath, PerspectiveOffCenterRightHandedMapsTheVolumeToDepthZeroToOne)
{
    D3DXMATRIX p;
    // The near rectangle spans x from -2 to 4 and y from -1 to 3 at distance 1, with the far plane
    // at 11.
    D3DXMatrixPerspectiveOffCenterRH(&p, -2, 4, -1, 3, 1, 11);
    float w = 0;
    ExpectPoint(Apply(p, -2, -1, -1, &w), -1, -1, 0);
    EXPECT_NEAR(w, 1, 1e-6f);
    ExpectPoint(Apply(p, 4, 3, -1), 1, 1, 0);
    // The far corners, eleven times as far out.
    ExpectPoint(Apply(p, 44, 33, -11, &w), 1, 1, 1);
    EXPECT_NEAR(w, 11, 1e-5f);
    EXPECT_EQ(p._34, -1);
    EXPECT_EQ(p._44, 0);
}

} // namespace CZ_TEST_FILE
