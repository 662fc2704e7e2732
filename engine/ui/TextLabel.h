#pragma once
// Engine::TextLabel: a component that shows a text. Localization and text sizing work against this; the UI toolkit's
// plain and rich-text labels derive from it and draw, measure and lay the text out.

#include "engine/scene/Behaviour.h"

#include <string>

namespace Engine
{

void RegisterEngineTypes();

class TextLabel : public Behaviour
{
public:
    TextLabel() = default;

    // The text shown (rich-text tags included for a rich-text label).
    virtual const std::string& Text() const { return m_Text; }
    virtual void SetText(std::string text) { m_Text = std::move(text); }

protected:
    TextLabel(const TextLabel& other) : Behaviour(other), m_Text(other.m_Text) {}

private:
    friend void RegisterEngineTypes();
    std::string m_Text;
};

} // namespace Engine
