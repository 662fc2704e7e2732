/*
 * Static getters and setters over the fields of the one instance that Inst() returns; a write
 * shows in the next read.
 */
#include "game/app/DC_Modifier.h"

namespace VUDaza
{

float DC_Modifier::Float1()
{
    return Inst()->m_Float1;
}
void DC_Modifier::SetFloat1(float value)
{
    Inst()->m_Float1 = value;
}
float DC_Modifier::Float2()
{
    return Inst()->m_Float2;
}
void DC_Modifier::SetFloat2(float value)
{
    Inst()->m_Float2 = value;
}
float DC_Modifier::Float3()
{
    return Inst()->m_Float3;
}
void DC_Modifier::SetFloat3(float value)
{
    Inst()->m_Float3 = value;
}
Engine::Vector3 DC_Modifier::Vector3()
{
    return Inst()->m_Vector3;
}
void DC_Modifier::SetVector3(const Engine::Vector3& value)
{
    Inst()->m_Vector3 = value;
}
std::vector<std::string> DC_Modifier::Strings()
{
    // Returns a copy: changing it leaves the stored list as it was until SetStrings is called.
    return Inst()->m_Strings;
}
void DC_Modifier::SetStrings(std::vector<std::string> strings)
{
    // Taken by value and moved, so a temporary is not copied.
    Inst()->m_Strings = std::move(strings);
}

} // namespace VUDaza
