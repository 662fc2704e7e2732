#pragma once
// VelocitySearch: the launch-speed search shared by PhysicPrediction and PhysicPredictionComponent. A first speed is
// drawn in [0.5 d, 3 d] (d: origin to target); each refinement halves the interval on the side the last prediction
// missed (too far: the upper end comes down), and the best speed follows the last step that improved on the one
// before. The slope form also bends the direction's vertical part by a tenth of each vertical miss beyond 0.3.

#include "engine/base/Vector3.h"
#include "engine/runtime/Random.h"

#include <cstdint>

namespace QBTools
{

struct VelocitySearch
{
    Engine::Vector3 origin;
    Engine::Vector3 direction;
    Engine::Vector3 target;
    float tolerance = 0.0f;
    // Refinements at most; the first speed is the answer when `refine` is false.
    int64_t maxRefinements = 0;
    bool refine = true;
    bool bendSlope = false;

    // `predict` (launch velocity) -> the end position of that prediction. Returns the launch velocity found (along
    // the bent direction for the slope form).
    template <class Predict>
    Engine::Vector3 Run(Predict&& predict)
    {
        const float distance = Engine::Vector3::Distance(origin, target);
        float low = 0.5f * distance;
        float high = 3.0f * distance;
        float speed = Engine::Random::Range(low, high);
        Engine::Vector3 end = predict(direction * speed);
        if (!refine) return direction * speed;

        float error = Engine::Vector3::Distance(target, end);
        float best = speed;
        float reach = Engine::Vector3::Distance(origin, end);
        for (int64_t i = 0; i < maxRefinements && error > tolerance; ++i)
        {
            if (bendSlope)
            {
                const float miss = target.y - end.y;
                if (miss < -0.3f || miss > 0.3f) direction.y += miss * 0.1f;
            }
            if (reach > distance)
                high = speed;
            else
                low = speed;
            speed = (low + high) / 2.0f;
            end = predict(direction * speed);
            const float newError = Engine::Vector3::Distance(target, end);
            if (newError < error) best = speed;
            error = newError;
            reach = Engine::Vector3::Distance(origin, end);
        }
        return direction * best;
    }
};

} // namespace QBTools
