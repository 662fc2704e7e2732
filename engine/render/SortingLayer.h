#pragma once
// Engine::SortingLayer: the project's sorting layers, drawn in list order (renderers of a later layer draw over those
// of an earlier one). The list always holds "Default"; a layer's value is its place relative to "Default" (negative
// before it), which is what draw order compares.

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class SortingLayer
{
public:
    static constexpr std::string_view c_Default = "Default";

    // The layers in drawing order (a project setting, made once at start-up). "Default" is added at the end when the
    // list lacks it; repeated names count once.
    static void SetLayers(const std::vector<std::string>& names);
    static const std::vector<std::string>& Layers();
    // The layer's value; 0 (the value of "Default") for a name that is no layer.
    static int GetLayerValueFromName(std::string_view name);
    static bool Exists(std::string_view name);

    static void ResetForTests();
};

} // namespace Engine
