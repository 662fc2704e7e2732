#pragma once
// Runs frames of a headless player from a script. Each step acts on the backend (touches, mouse, keys, screen) and
// then runs one frame; the check reads what that frame saw, under a trace naming the step:
//
//   struct Step { const char* what; std::function<void(HeadlessBackend&)> act; int touches; };
//   RunScript(player, steps, [](const Step& s) { EXPECT_EQ(Input::TouchCount(), s.touches); });

#include "engine/runtime/HeadlessBackend.h"
#include "engine/runtime/Player.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace QuorvaneTest
{

// `Step` has a `what` (text) and an `act` (callable with the backend; may be empty); any other members are the
// step's expectations for `check`.
template <class Step>
void RunScript(Engine::Player& player, const std::vector<Step>& steps, const std::function<void(const Step&)>& check,
               float dt = 1.0f / 64.0f)
{
    auto& backend = static_cast<Engine::HeadlessBackend&>(player.GetBackend());
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + std::string(step.what));
        if (step.act) step.act(backend);
        player.RunFrame(dt);
        check(step);
    }
}

} // namespace QuorvaneTest
