#pragma once
// EcoGestureTBL: the order of the eco-citizen gestures, one row per gesture in the sheet "EcoGesture".

#include "engine/base/Ptr.h"
#include "framework/data/sheets/BaseTBL.h"
#include "game/app/Const.h"

#include <vector>

namespace VUDaza
{

class EcoGestureTBL : public QBTools::BaseTBL
{
public:
    static constexpr const char* c_SheetName = "EcoGesture";

    Const::EEcoCitizenGesture Gesture = Const::EEcoCitizenGesture::Bike;

    // The distinct gestures in the order of their first row; empty before Init.
    static const std::vector<Const::EEcoCitizenGesture>& s_Gestures();
    // Once per run: fetches the gestures and registers the fetch for every successful pull.
    static void Init();
    static void FetchEcoGesture();
    // The gesture at `index` (initialising first); Count for an index outside the list.
    static Const::EEcoCitizenGesture GetGesture(int index);

    static void ResetForTests();
};

} // namespace VUDaza
