#pragma once
// DC_Modifier: free values a developer tunes live while trying something out; nothing in the game reads them. A
// read with no switch in the scene adds one with these defaults.

#include "engine/base/Vector3.h"
#include "framework/core/DebugComponent.h"

#include <string>
#include <vector>

namespace VUDaza
{

class DC_Modifier : public QBTools::DebugComponent<DC_Modifier>
{
public:
    float m_Float1 = 0;
    float m_Float2 = 0;
    float m_Float3 = 0;
    Engine::Vector3 m_Vector3;
    std::vector<std::string> m_Strings;

    static float Float1();
    static void SetFloat1(float value);
    static float Float2();
    static void SetFloat2(float value);
    static float Float3();
    static void SetFloat3(float value);
    static Engine::Vector3 Vector3();
    static void SetVector3(const Engine::Vector3& value);
    static std::vector<std::string> Strings();
    static void SetStrings(std::vector<std::string> strings);
};

} // namespace VUDaza
