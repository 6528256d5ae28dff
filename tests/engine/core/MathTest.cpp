/*
 * Pins down the sign, order and range conventions of the engine's rotation and angle helpers.
 * Rotations are judged by the vectors they turn or by the angle between two of them, because
 * different Euler triples, or a quaternion and its negation, can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace eng {
namespace {

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerConventions, HeadingTurnsRightPitchLowersNoseRollLowersLeftWing) {
  expectNear(fromEuler(0, 90, 0) * kForward, kRight);
  expectNear(fromEuler(30, 0, 0) * kForward, {0, -0.5f, 0.8660254f});
  const Vec3 leftWing = fromEuler(0, 0, 30) * Vec3(-1, 0, 0);
  EXPECT_LT(leftWing.y, -0.49f);
}

TEST(EulerConventions, RollThenPitchThenHeading) {
  // A quaternion product applies its rightmost factor first, so this rolls by 10, then pitches by
  // 20, then turns by 40.
  const Quat composed = fromEuler(0, 40, 0) * fromEuler(20, 0, 0) * fromEuler(0, 0, 10);
  EXPECT_LT(angleBetween(fromEuler(20, 40, 10), composed), 1e-2f);
}

TEST(EulerConventions, ReportedAnglesRoundTripInZeroTo360) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-10, -20, -30}, {80, 350, 5}, {300, 190, 270}, {0, 359.5f, 0}};
  for (const Vec3& c : cases) {
    const Vec3 e = toEuler(fromEuler(c));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      // The upper bound is strict: a tiny negative angle plus 360 can round to 360 in a float.
      EXPECT_LT(e[i], 360.0f);
    }
    EXPECT_LT(angleBetween(fromEuler(e), fromEuler(c)), 1e-2f) << c.x << "," << c.y << "," << c.z;
  }
  expectNear(toEuler(fromEuler(-10, -20, -30)), {350, 340, 330}, 1e-2f);
}

TEST(EulerConventions, StraightUpPitchIsStable) {
  // At 90 degrees of pitch, heading and roll turn about the same axis, so the split between them
  // is arbitrary; only the pitch and the whole rotation are checked.
  const Vec3 e = toEuler(fromEuler(90, 30, 0));
  EXPECT_NEAR(e.x, 90.0f, 1e-2f);
  EXPECT_LT(angleBetween(fromEuler(e), fromEuler(90, 30, 0)), 1e-1f);
}

TEST(AngleHelpers, WrapAndDelta) {
  EXPECT_FLOAT_EQ(wrap360(-90), 270);
  EXPECT_FLOAT_EQ(wrap360(720), 0);
  EXPECT_FLOAT_EQ(deltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(deltaAngle(10, 350), -20);
  // The short way from 350 to 10 is +20, half of it lands on 360, and the result is not wrapped to
  // 0.
  EXPECT_FLOAT_EQ(lerpAngle(350, 10, 0.5f), 360);
}

TEST(LookRotation, FacesTheDirectionAndHandlesDegenerateInput) {
  expectNear(lookRotation({1, 0, 0}) * kForward, {1, 0, 0});
  expectNear(lookRotation({0, 1, 0}) * kForward, {0, 1, 0});
  const Quat q = lookRotation({0, 0, 0});
  EXPECT_FLOAT_EQ(q.w, 1.0f);
}

// Looking along any heading, near-vertical and straight behind (the edges of
// the closed form for the world's up), the result is a unit rotation whose
// forward is the direction and whose right stays level (no roll).
TEST(LookRotation, UprightAlongEveryHeading) {
  const Vec3 directions[] = {{0, 0, 1},       {0, 0, -1},        {1e-4f, 0, -1},  {-1e-4f, 0.3f, -1},
                             {3, 0, 4},       {-2, -5, 0.5f},    {0.01f, 1, 0},   {0, -1, 0.001f},
                             {-1, 0, -1e-6f}, {250, 40, -1000}};
  for (const Vec3& d : directions) {
    SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
    const Quat q = lookRotation(d);
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    expectNear(q * kForward, glm::normalize(d));
    EXPECT_NEAR((q * kRight).y, 0.0f, 1e-4f);
    // A level right vector would also fit an upside-down pose; this rules that out.
    EXPECT_GE((q * kUp).y, -1e-4f);
  }
}

}  // namespace
}  // namespace eng
