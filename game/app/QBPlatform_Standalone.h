#pragma once
// QBPlatform_Standalone: the launch behaviour of the desktop build: QBPlatform's creation, then the package and
// scene load.

#include "game/app/QBPlatform.h"

namespace VUDaza
{

class QBPlatform_Standalone : public QBPlatform
{
public:
    void OnCreate() override;
};

} // namespace VUDaza
