/*
 * Links a child component to the input manager singleton when it is initialized.
 */
#include "framework/input/UninputComponent.h"

#include "framework/input/Uninput.h"

namespace QBTools
{

void UninputComponent::Initialize()
{
    QBObject::Initialize();
    m_Uninput = Uninput::Instance();
}

} // namespace QBTools
