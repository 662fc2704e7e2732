#pragma once
// QBPlatform_Android: the launch behaviour of the phone build: QBPlatform's creation, then the package and scene
// load.

#include "game/app/QBPlatform.h"

namespace VUDaza
{

class QBPlatform_Android : public QBPlatform
{
public:
    void OnCreate() override;
};

} // namespace VUDaza
