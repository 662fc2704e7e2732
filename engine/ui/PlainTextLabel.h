#pragma once
// Engine::PlainTextLabel: the UI's ordinary label: a TextLabel with colour and size tags, without links.

#include "engine/ui/TextLabel.h"

namespace Engine
{

class PlainTextLabel : public TextLabel
{
public:
    PlainTextLabel() = default;
};

} // namespace Engine
