/*
 * Checks quaternions and 4x4 matrices against the conventions they share: +z is forward, angles
 * are in degrees, and in a product the right-hand factor acts first. Since q and -q are the same
 * rotation, most rotation checks compare rotated axes through SameRotation, or rotated points
 * through Near, instead of components. Quaternion::Euler supplies most of the inputs, so its order
 * and signs are pinned first, and a change there shows up in many later tests. The matrix tests
 * reuse those rotations and compare matrix results with the same work done by vector and
 * quaternion calls.
 */
#include "engine/base/Exception.h"
#include "engine/base/Matrix4x4.h"
#include "engine/base/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace
{

// Both sin 45 and cos 45, about 0.7071: the non-zero components of a 90 degree turn, because a
// quaternion stores the half angle.
const float kHalfSqrt2 = std::sqrt(0.5f);

// Same rotation, whatever the sign of the quaternion: compares the images of the three axes.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tolerance = 1e-5f)
{
    // A rotation is linear, so agreement on three perpendicular axes means agreement on other
    // vectors too. For small errors the distance between two rotated unit axes is about the angle
    // between them in radians.
    for (const Vector3& axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()})
        if (Vector3::Distance(a * axis, b * axis) > tolerance)
            return ::testing::AssertionFailure() << a.ToString("F6") << " vs " << b.ToString("F6");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tolerance = 1e-5f)
{
    if (Vector3::Distance(a, b) > tolerance)
        return ::testing::AssertionFailure() << a.ToString("F6") << " vs " << b.ToString("F6");
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(Quaternion, EulerAppliesZThenXThenY)
{
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    // Read the product from the right: z acts first, then x, then y.
    const Quaternion composed = Quaternion::AngleAxis(45, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                                Quaternion::AngleAxis(60, Vector3::Forward());
    EXPECT_TRUE(SameRotation(q, composed));
    // z first turns up to left, then y turns left to forward; the other order would leave up as left.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::Up(), Vector3::Forward()));
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    EXPECT_FLOAT_EQ(yaw.y, kHalfSqrt2);
    EXPECT_FLOAT_EQ(yaw.w, kHalfSqrt2);
    EXPECT_EQ(yaw.x, 0.0f);
    EXPECT_EQ(yaw.z, 0.0f);
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360)
{
    // Each angle is wrapped by whole turns, so 725 - 720 = 5 and -400 + 720 = 320. A pitch past
    // the vertical is read back from the other side: 120 becomes 60 with y and z both turned by
    // 180. At pitch 90, y and z turn about the same line and only their difference counts, 40 - 10
    // = 30; at -90 it is their sum, 0 + 45 = 45.
    const struct
    {
        Vector3 in, out;
    } cases[] = {
        {{30, 45, 60}, {30, 45, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{10, 200, 350}, {10, 200, 350}},
        {{0, -90, 0}, {0, 270, 0}},
        {{400, -400, 725}, {40, 320, 5}},
        {{120, 0, 0}, {60, 180, 180}},
        {{0, 0, 0}, {0, 0, 0}},
        {{-0.0001f, 0, 0}, {359.9999f, 0, 0}},
        // Gimbal lock: the vertical turn goes to y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 40, 10}, {90, 30, 0}},
        {{-90, 0, 45}, {270, 45, 0}},
    };
    for (const auto& c : cases)
    {
        const Quaternion q = Quaternion::Euler(c.in);
        const Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i)
        {
            // The range is half open. Adding 360 to a tiny negative angle can round to 360 itself,
            // which the upper check rejects.
            EXPECT_GE(e[i], 0.0f) << c.in.ToString();
            EXPECT_LT(e[i], 360.0f) << c.in.ToString();
            // DeltaAngle measures across the wrap, so 359.9999 and 0.0001 count as close where a
            // plain difference would be almost 360.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.out[i]), 0.0f, 2e-3f)
                << c.in.ToString() << " -> " << e.ToString("F4");
        }
        // The angles may differ from the input, but they have to rebuild the same rotation.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
    }
    // -0.0f passes both the range checks and an equality with 0, so the sign bit has to be tested
    // by itself.
    EXPECT_FALSE(std::signbit(Quaternion::Identity().EulerAngles().x));
    EXPECT_TRUE(Quaternion(0, 0, 0, 0).EulerAngles() == Vector3::Zero());
    // A quaternion drifted off unit length still reads the same angles.
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(
        Near(Quaternion(q.x * 1.01f, q.y * 1.01f, q.z * 1.01f, q.w * 1.01f).EulerAngles(), {10, 20, 30}, 1e-3f));
}

TEST(Quaternion, AngleAxisTurnsClockwiseLookingDownTheAxis)
{
    // The axis need not have unit length: (0, 5, 0) turns like up, and half a turn about it
    // negates x and z. A third of a turn about the diagonal (1, 1, 1) passes the axes round, right
    // to up.
    const struct
    {
        float angle;
        Vector3 axis, in, out;
    } cases[] = {
        {90, Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {90, Vector3::Right(), Vector3::Forward(), Vector3::Down()},
        {90, Vector3::Forward(), Vector3::Right(), Vector3::Up()},
        {180, {0, 5, 0}, {1, 2, 3}, {-1, 2, -3}},
        {120, {1, 1, 1}, Vector3::Right(), Vector3::Up()},
        {-90, Vector3::Up(), Vector3::Forward(), Vector3::Left()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Quaternion::AngleAxis(c.angle, c.axis) * c.in, c.out)) << c.angle << " " << c.axis.ToString();
    // A zero axis gives no direction to turn about, so the result is no rotation, whatever the
    // angle.
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::Zero()) == Quaternion::Identity());
}

TEST(Quaternion, ToAngleAxisRecoversAngleAndUnitAxis)
{
    float angle = 0;
    Vector3 axis;
    Quaternion::AngleAxis(120, Vector3(0, 3, 4)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-4f);
    EXPECT_TRUE(Near(axis, {0, 0.6f, 0.8f}));
    // At a thousandth of a degree the cosine of the half angle rounds to 1 in float, so w cannot
    // tell this turn from none; the angle has to come from the vector part.
    Quaternion::AngleAxis(1e-3f, Vector3::Up()).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 1e-3f, 1e-6f);
    EXPECT_TRUE(Near(axis, Vector3::Up(), 1e-3f));
    // No turn has no axis of its own; right is the agreed answer.
    Quaternion::Identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(axis == Vector3::Right());
}

TEST(Quaternion, LookRotation)
{
    // The inputs need not be unit vectors or perpendicular. (0, -1, 1) looks down, which is a
    // positive pitch of 45. Forward with right as up is a roll of -90, read as 270.
    const struct
    {
        Vector3 forward, up, eulerOut;
    } cases[] = {
        {Vector3::Forward(), Vector3::Up(), {0, 0, 0}},
        {Vector3::Right(), Vector3::Up(), {0, 90, 0}},
        {Vector3::Back(), Vector3::Up(), {0, 180, 0}},
        {{0, -1, 1}, Vector3::Up(), {45, 0, 0}},
        {Vector3::Forward(), Vector3::Right(), {0, 0, 270}},
        // Up along the view: the shortest turn from +z.
        {Vector3::Up(), Vector3::Up(), {270, 0, 0}},
        {Vector3::Zero(), Vector3::Up(), {0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.eulerOut))) << c.forward.ToString() << " " << c.up.ToString();
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-6f);
    }
    // For a view off the axes three facts fix the result: forward follows the view, right stays
    // level so there is no roll, and up points to the upper side.
    const Vector3 view(2, 1, 3);
    const Quaternion q = Quaternion::LookRotation(view, Vector3::Up());
    EXPECT_TRUE(Near(q * Vector3::Forward(), view.Normalized()));
    EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-6f);
    EXPECT_GT((q * Vector3::Up()).y, 0.0f);
}

TEST(Quaternion, FromToRotation)
{
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Right(), Vector3::Up()) * Vector3::Right(), Vector3::Up()));
    EXPECT_TRUE(Near(Quaternion::FromToRotation({1, 2, 3}, {-3, 0, 1}) * Vector3(1, 2, 3).Normalized(),
                     Vector3(-3, 0, 1).Normalized()));
    // Between opposite directions the turning axis is not unique, so the test checks where forward
    // ends and that the quaternion has unit length, not which axis was picked. The lengths 1 and 2
    // must not matter.
    const Quaternion flip = Quaternion::FromToRotation(Vector3::Forward(), {0, 0, -2});
    EXPECT_TRUE(Near(flip * Vector3::Forward(), Vector3::Back()));
    EXPECT_NEAR(Quaternion::Dot(flip, flip), 1.0f, 1e-6f);
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()) == Quaternion::Identity());
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::Up(), {0, 7, 0}) == Quaternion::Identity());
}

TEST(Quaternion, ProductsAndInverse)
{
    const Quaternion a = Quaternion::Euler(10, 70, -30);
    const Quaternion b = Quaternion::Euler(-45, 5, 120);
    const Vector3 v(1, -2, 0.5f);
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    EXPECT_TRUE(Quaternion::Inverse(a) * a == Quaternion::Identity());
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
    // The inverse of a scaled quaternion still undoes its rotation.
    const Quaternion scaled(a.x * 2, a.y * 2, a.z * 2, a.w * 2);
    // With components doubled the squared length is 4, and the inverse has to divide by it: the
    // conjugate alone would leave w at 4 instead of 1.
    const Quaternion undo = scaled * Quaternion::Inverse(scaled);
    EXPECT_NEAR(undo.w, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f);
    // Exact zero is demanded. If rounding leaves the dot product of a with itself just below 1, at
    // 1 - 6e-8, the arc cosine alone would report about 0.04 degrees.
    EXPECT_EQ(Quaternion::Angle(a, a), 0.0f);
}

TEST(Quaternion, EqualityByDotProduct)
{
    const Quaternion q = Quaternion::Euler(0, 30, 0);
    // Equality is coarse in angle. For 0.1 degrees the dot product misses 1 by cos(0.05 degrees),
    // about 4e-7, and counts as equal; for 0.5 degrees it misses by about 1e-5 and does not.
    EXPECT_TRUE(q == Quaternion::Euler(0, 30.1f, 0));
    EXPECT_FALSE(q == Quaternion::Euler(0, 30.5f, 0));
    EXPECT_TRUE(q != Quaternion::Euler(0, 31, 0));
}

TEST(Quaternion, Interpolation)
{
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 3.0f), to));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 2.0f), Quaternion::Euler(0, 180, 0)));
    // Halfway, the normalised straight blend meets the arc by symmetry. At other fractions such as
    // 0.25 the two differ, so that one is checked for Slerp alone.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    // -to is the same rotation: both interpolations take the short way.
    const Quaternion negated(-to.x, -to.y, -to.z, -to.w);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
    // The ends are a thousandth of a degree apart, where the sine that the arc formula divides by
    // is almost zero; the result must still be a usable rotation.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(to, Quaternion::Euler(0, 90.001f, 0), 0.5f), to));
    // The limit is in degrees: 30 of the 90 are turned. A limit of 200 exceeds what is left and
    // stops at the target without passing it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 200), to));
}

TEST(Quaternion, NormalizeAndText)
{
    EXPECT_TRUE(Quaternion::Normalize(Quaternion(0, 0, 0, 0)) == Quaternion::Identity());
    const Quaternion n = Quaternion(0, 3, 0, 4).Normalized();
    EXPECT_FLOAT_EQ(n.y, 0.6f);
    EXPECT_FLOAT_EQ(n.w, 0.8f);
    EXPECT_EQ(Quaternion::Identity().ToString(), "(0.0, 0.0, 0.0, 1.0)");
    EXPECT_EQ(Quaternion(0.5f, 0, 0, 1).ToString("F2"), "(0.50, 0.00, 0.00, 1.00)");
    Quaternion q;
    EXPECT_THROW(q[4], IndexOutOfRangeException);
}

// The negative z scale mirrors space, so the determinant is 2 * 0.5 * -3 = -3; rotation and
// translation leave it unchanged.
TEST(Matrix4x4, TRSScalesThenRotatesThenTranslates)
{
    const Vector3 position(1, 2, 3);
    const Quaternion rotation = Quaternion::Euler(20, -40, 75);
    const Vector3 scale(2, 0.5f, -3);
    const Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 5, 0.25f}};
    for (const Vector3& p : points)
    {
        const Vector3 expected = position + rotation * Vector3::Scale(p, scale);
        // The matrix has the last row 0, 0, 0, 1, so both point forms agree here. MultiplyVector
        // leaves the position out, as directions have no place.
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-5f)) << p.ToString();
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-5f)) << p.ToString();
        EXPECT_TRUE(Near(m.MultiplyVector(p), rotation * Vector3::Scale(p, scale), 1e-5f)) << p.ToString();
    }
    EXPECT_TRUE(m.GetPosition() == position);
    EXPECT_NEAR(m.Determinant(), -3.0f, 1e-5f);
    EXPECT_TRUE(Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale) == m);
}

TEST(Matrix4x4, InverseUndoesTheTransform)
{
    const Matrix4x4 m = Matrix4x4::TRS({5, -1, 2}, Quaternion::Euler(33, 12, -80), {1.5f, 2, 0.25f});
    const Matrix4x4 inverse = m.Inverse();
    EXPECT_TRUE(m * inverse == Matrix4x4::Identity());
    EXPECT_TRUE(inverse * m == Matrix4x4::Identity());
    // The tolerance is wider because undoing the 0.25 scale multiplies rounding errors on that
    // axis by 4.
    EXPECT_TRUE(Near(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4({3, 4, 5})), {3, 4, 5}, 1e-4f));
    const Matrix4x4 perspective = Matrix4x4::Perspective(60, 1.5f, 0.3f, 100);
    // A projection does not end in the row 0, 0, 0, 1, so a shortcut inverse for rotation, scale
    // and translation would fail here.
    EXPECT_TRUE(perspective * perspective.Inverse() == Matrix4x4::Identity());

    // Scaling y by 0 makes the determinant 0; a matrix without an inverse yields the zero matrix
    // and does not throw.
    EXPECT_TRUE(Matrix4x4::Scale({1, 0, 1}).Inverse() == Matrix4x4::Zero());
    EXPECT_TRUE(Matrix4x4::Identity().Inverse().IsIdentity());
}

TEST(Matrix4x4, ElementsRowsAndColumns)
{
    Matrix4x4 m;
    m.SetRow(1, {1, 2, 3, 4});
    // Row 1 and column 3 share one element. The column is written second, so its 8 replaces the 4
    // from the row, and the later expectations depend on this order.
    m.SetColumn(3, {9, 8, 7, 6});
    EXPECT_EQ(m(1, 0), 1.0f);
    EXPECT_EQ(m.m12, 3.0f);
    EXPECT_EQ(m(1, 3), 8.0f);
    EXPECT_EQ(m[13], 8.0f); // storage order: row + column * 4
    EXPECT_TRUE(m.GetRow(1) == Vector4(1, 2, 3, 8));
    EXPECT_TRUE(m.GetColumn(3) == Vector4(9, 8, 7, 6));
    EXPECT_TRUE(m.Transpose().GetColumn(1) == Vector4(1, 2, 3, 8));
    EXPECT_TRUE((Matrix4x4::Identity() * Vector4(1, 2, 3, 4)) == Vector4(1, 2, 3, 4));

    // Row and column are checked separately: flattened, (4, 0) would be 4 + 0 * 4 = 4, a valid
    // storage index that belongs to row 0, column 1.
    EXPECT_THROW(m(4, 0), IndexOutOfRangeException);
    EXPECT_THROW(m(0, -1), IndexOutOfRangeException);
    EXPECT_THROW(m[16], IndexOutOfRangeException);
    EXPECT_THROW(m.GetColumn(4), IndexOutOfRangeException);
    EXPECT_THROW(m.SetRow(-1, Vector4()), IndexOutOfRangeException);
}

TEST(Matrix4x4, Projections)
{
    // Projections look along -z, opposite to the +z forward of the rotations. The near plane at z
    // = -0.5 maps to depth -1 and the far plane at z = -10 to 1.
    const Matrix4x4 ortho = Matrix4x4::Ortho(-4, 4, -3, 3, 0.5f, 10);
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-4, -3, -0.5f}), {-1, -1, -1}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4, 3, -10}), {1, 1, 1}));
    const Matrix4x4 perspective = Matrix4x4::Perspective(90, 2, 1, 50);
    // MultiplyPoint divides by the resulting w; without that step the far plane would not come out
    // at 1.
    EXPECT_TRUE(Near(perspective.MultiplyPoint({0, 0, -1}), {0, 0, -1}, 1e-5f));
    EXPECT_TRUE(Near(perspective.MultiplyPoint({0, 0, -50}), {0, 0, 1}, 1e-5f));
    // 90 degrees vertical: the top edge at distance 1 is at y = 1; aspect 2 puts the right edge at x = 2.
    EXPECT_TRUE(Near(perspective.MultiplyPoint({2, 1, -1}), {1, 1, -1}, 1e-5f));
}

TEST(Matrix4x4, LookAtPlacesAnObject)
{
    // The result places an object at the first point, facing the second. It is not the inverse
    // used as a camera view, which would translate by (-1, -2, -3).
    const Matrix4x4 m = Matrix4x4::LookAt({1, 2, 3}, {1, 2, 13}, Vector3::Up());
    EXPECT_TRUE(m == Matrix4x4::Translate({1, 2, 3}));
    const Matrix4x4 turned = Matrix4x4::LookAt({0, 0, 0}, {5, 0, 0}, Vector3::Up());
    EXPECT_TRUE(Near(turned.MultiplyVector(Vector3::Forward()), Vector3::Right()));
    EXPECT_TRUE(Near(turned.MultiplyVector(Vector3::Up()), Vector3::Up()));
    // The view runs along the up vector, so up cannot fix the roll and only the forward direction
    // is checked.
    const Matrix4x4 down = Matrix4x4::LookAt({0, 5, 0}, {0, 0, 0}, Vector3::Up());
    EXPECT_TRUE(Near(down.MultiplyVector(Vector3::Forward()), Vector3::Down()));
}

TEST(Matrix4x4, Text)
{
    EXPECT_EQ(Matrix4x4::Identity().ToString(), "1.00000\t0.00000\t0.00000\t0.00000\n"
                                                "0.00000\t1.00000\t0.00000\t0.00000\n"
                                                "0.00000\t0.00000\t1.00000\t0.00000\n"
                                                "0.00000\t0.00000\t0.00000\t1.00000\n");
    // The first row is four three-character numbers, three tabs and a newline, 16 characters; it
    // ends with the x translation because that is stored in column 3.
    EXPECT_EQ(Matrix4x4::Translate({1.5f, 0, 0}).ToString("F1").substr(0, 16), "1.0\t0.0\t0.0\t1.5\n");
}
