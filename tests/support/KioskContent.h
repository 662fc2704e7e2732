#pragma once
// Content files for the kiosk runs (the whole-game tests, the long kiosk program): the core scene launched in kiosk
// mode straight into Airport, a small fixture airport whose characters hide behind a bar and past the screen's edge,
// and an end popup for content folders that hold none yet.

#include <string>

namespace QuorvaneTest
{

// `coreSystems` (the text of a core scene) with its launcher switched to the kiosk mode and the first map Airport;
// empty when the text is no core scene.
std::string KioskCoreSystems(const std::string& coreSystems);
// The fixture airport: the shipped heads-up canvas, the Airport picture in a box of 80 x 40 units, a bar of its own
// (the bar's art) 80 pixels high over the screen's bottom, one character in view ("Objective_InView"), one under the bar and one far past the right edge.
std::string FixtureAirport();
// An end popup: its text "PopUpText" and the buttons "Validate" and "Close".
std::string FixtureMapEndPopUp();

} // namespace QuorvaneTest
