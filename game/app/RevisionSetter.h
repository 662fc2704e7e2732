#pragma once
// RevisionSetter: writes "Rev: " and the revision into the label on its object when enabled, then disables itself.

#include "framework/core/QBBehaviour.h"

namespace VUDaza
{

class RevisionSetter : public QBTools::QBBehaviour
{
public:
    void OnEnable() override;
};

} // namespace VUDaza
