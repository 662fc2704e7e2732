#pragma once
// The physics settings in force: gravity, layer names and the layer collision matrix, read from
// content/Settings/Physics.json on first use (see Physics.h for the file).

#include "engine/base/Vector3.h"

#include <array>
#include <cstdint>
#include <string>

namespace Engine
{

struct PhysicsSettings
{
    static constexpr int c_Layers = 32;

    Vector3 gravity = Vector3(0, -9.81f, 0);
    std::array<std::string, c_Layers> names;
    // Bit b of collides[a]: layers a and b meet. Kept symmetric.
    std::array<uint32_t, c_Layers> collides;

    PhysicsSettings();

    // The settings, read from the content folder the first time.
    static PhysicsSettings& Current();
    // Reads the file again; a missing file gives the defaults, a bad one an error line and the defaults.
    static void Reload();
    static void Forget();
};

} // namespace Engine
