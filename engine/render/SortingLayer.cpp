/*
 * Stores the ordered layer names in one process-wide list and turns a name into its signed
 * distance from "Default". Each function that writes the list keeps "Default" in it, and the value
 * lookup relies on that.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace Engine
{

namespace
{
std::vector<std::string>& List()
{
    // Never destroyed: the engine outlives any player, also one kept in static storage.
    static auto* layers = new std::vector<std::string>{std::string(SortingLayer::c_Default)};
    return *layers;
}
} // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names)
{
    // Built aside and moved in at the end, so `names` may even be the list returned by Layers().
    std::vector<std::string> layers;
    for (const auto& name : names)
        if (std::find(layers.begin(), layers.end(), name) == layers.end()) layers.push_back(name);
    if (std::find(layers.begin(), layers.end(), c_Default) == layers.end()) layers.emplace_back(c_Default);
    List() = std::move(layers);
}

const std::vector<std::string>& SortingLayer::Layers()
{
    return List();
}

int SortingLayer::GetLayerValueFromName(std::string_view name)
{
    const auto& layers = List();
    const auto it = std::find(layers.begin(), layers.end(), name);
    if (it == layers.end()) return 0;
    const auto base = std::find(layers.begin(), layers.end(), c_Default);
    // With the layers Back, Default, Front the values are -1, 0 and 1.
    return static_cast<int>(it - layers.begin()) - static_cast<int>(base - layers.begin());
}

bool SortingLayer::Exists(std::string_view name)
{
    const auto& layers = List();
    return std::find(layers.begin(), layers.end(), name) != layers.end();
}

void SortingLayer::ResetForTests()
{
    List() = {std::string(c_Default)};
}

} // namespace Engine
