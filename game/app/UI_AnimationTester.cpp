/*
 * Turns a flag into a bump request, clearing it first so that one setting gives one request.
 */
#include "game/app/UI_AnimationTester.h"

#include "game/app/UI_BaseAnimator.h"

namespace VUDaza
{

void UI_AnimationTester::OnFrame()
{
    QBBehaviour::OnFrame();
    if (!m_TestBump) return;
    m_TestBump = false;
    UI_BaseAnimator::BumpOnceAndDelete(m_TestObject, nullptr, nullptr, 1.0f);
}

} // namespace VUDaza
