/*
 * Checks how a curve is evaluated and edited. Evaluation is a cubic Hermite segment between
 * neighbouring keys and a constant outside them, with plain results for curves of no key or one
 * key. Editing keeps the keys sorted by time with no two at the same time, and reports the
 * resulting index, or -1 when it refuses. Non-finite input must not reach the values that Evaluate
 * returns.
 */
#include "engine/render/KeyframeCurve.h"

#include "tests/support/TestEnvironment.h"

#include <cmath>
#include <limits>

namespace
{

using Engine::Keyframe;
using Engine::KeyframeCurve;

TEST(KeyframeCurveTest, HermiteSegmentsClampedOutsideTheKeys)
{
    struct Case
    {
        const char* name;
        KeyframeCurve curve;
        float time;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // With flat tangents only 3s^2 - 2s^3 remains: at s = 0.25 that is 0.1875 - 0.03125 = 0.15625.
    // The last case expects the same number, which shows that the constructor sorts its keys.
    const std::vector<Case> cases = {
        {"no key", KeyframeCurve(), 3.0f, 0.0f},
        {"one key", KeyframeCurve{Keyframe(1.0f, 4.0f)}, -2.0f, 4.0f},
        {"flat tangents: smoothstep", KeyframeCurve{Keyframe(0, 0), Keyframe(1, 1)}, 0.25f, 0.15625f},
        {"tangents along the line: the line", KeyframeCurve{Keyframe(0, 0, 1, 1), Keyframe(2, 2, 1, 1)}, 0.5f, 0.5f},
        // 3s^2 - 2s^3 + (s^3 - 2s^2 + s) * span * 2 at s = 0.5, span 2
        {"steep out tangent", KeyframeCurve{Keyframe(0, 0, 0, 2), Keyframe(2, 1, 0, 0)}, 1.0f, 0.5f + 0.25f * 2.0f},
        {"on a key", KeyframeCurve{Keyframe(0, 0), Keyframe(1, 5), Keyframe(2, 0)}, 1.0f, 5.0f},
        {"before the first key", KeyframeCurve{Keyframe(1, 2), Keyframe(3, 7)}, 0.0f, 2.0f},
        {"after the last key", KeyframeCurve{Keyframe(1, 2), Keyframe(3, 7)}, 10.0f, 7.0f},
        {"infinite tangent: a step", KeyframeCurve{Keyframe(0, 1, 0, inf), Keyframe(1, 3)}, 0.9f, 1.0f},
        {"keys given out of order", KeyframeCurve{Keyframe(1, 1), Keyframe(0, 0)}, 0.25f, 0.15625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-6f);
    }
}

TEST(KeyframeCurveTest, TheBumpOfTheUiAnimatorSwellsTo1PlusMAtMidTime)
{
    for (const float m : {0.1f, 0.2f})
    {
        // By the Hermite formula with m = 0.1, the value at 0.25 is 1 + 0.05 + 0.125 * 0.5 * 0.12
        // = 1.0575, which lies between the end keys' 1 and the peak of 1.1.
        const KeyframeCurve bump{Keyframe(0.0f, 1.0f, 0.12f, 0.12f, 0.0f, 0.33f),
                                 Keyframe(0.5f, 1.0f + m, 0.0f, 0.0f, 0.33f, 0.33f),
                                 Keyframe(1.0f, 1.0f, -0.12f, -0.12f, 0.33f, 0.0f)};
        EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.0f + m);
        EXPECT_FLOAT_EQ(bump.Evaluate(0.0f), 1.0f);
        EXPECT_FLOAT_EQ(bump.Evaluate(1.0f), 1.0f);
        EXPECT_GT(bump.Evaluate(0.25f), 1.0f);
        EXPECT_LT(bump.Evaluate(0.25f), 1.0f + m);
        EXPECT_NEAR(bump.Evaluate(0.25f), bump.Evaluate(0.75f), 0.02f) << "nearly symmetric";
        EXPECT_EQ(bump[1].inWeight, 0.33f) << "weights are kept";
    }
}

TEST(KeyframeCurveTest, EditingKeepsTimeOrder)
{
    KeyframeCurve curve;
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 0);
    // The new key goes in front and pushes the key at time 1 to index 1, so the returned index
    // holds only until the next edit.
    EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 2);
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1) << "a key already has that time";
    // Moving the first key from time 0 to 3 re-sorts the times to 1, 2, 3, so it ends at index 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3.0f, 30.0f)), 2);
    EXPECT_EQ(curve[0].time, 1.0f);
    // Time 2 is taken. The refused move loses no key: three remain, and removing one below leaves
    // two.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2.0f, 0.0f)), -1);
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_FALSE(curve.RemoveKey(5));
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_THROW(curve[2], Engine::IndexOutOfRangeException);
}

TEST(KeyframeCurveTest, NaNKeysGiveFiniteValues)
{
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // 3.0e38 is close to the largest finite float, about 3.4e38, so merely doubling it in float
    // would overflow.
    KeyframeCurve curve{Keyframe(0.0f, nan, nan, nan), Keyframe(nan, 5.0f), Keyframe(1.0f, 1.0f, nan, nan),
                        Keyframe(2.0f, 3.0e38f, 3.0e38f, 3.0e38f), Keyframe(inf, 1.0f)};
    EXPECT_EQ(curve.Length(), 3) << "keys without a finite time are left out";
    EXPECT_EQ(curve.AddKey(nan, 1.0f), -1);
    // The times cover NaN, both infinities, keys and points between them; 1.999 lies just before
    // the huge key, whose tangents are huge as well.
    for (const float t : {nan, -inf, -1.0f, 0.0f, 0.5f, 1.0f, 1.5f, 1.999f, 2.0f, inf})
        EXPECT_TRUE(std::isfinite(curve.Evaluate(t))) << t;
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f) << "a NaN value counts as 0";
}

} // namespace
