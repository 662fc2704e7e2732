/*
 * Builds a list of distinct gestures from the sheet, held in one shared state that the registered
 * fetch rebuilds. GetGesture initialises on demand, while s_Gestures returns the list as it
 * stands.
 */
#include "game/data/EcoGestureTBL.h"

#include "game/data/RowFetch.h"

#include <algorithm>

namespace VUDaza
{

using Const::EEcoCitizenGesture;

namespace
{
struct State
{
    bool initialized = false;
    std::vector<EEcoCitizenGesture> gestures;
};

State& Gestures()
{
    static State state;
    return state;
}
} // namespace

const std::vector<EEcoCitizenGesture>& EcoGestureTBL::s_Gestures()
{
    return Gestures().gestures;
}

void EcoGestureTBL::Init()
{
    // The flag stays set even when the sheet was empty; from then on the list changes through the
    // fetch alone.
    if (Gestures().initialized) return;
    Gestures().initialized = true;
    FetchEcoGesture();
    RowFetch::RegisterOnce(&EcoGestureTBL::FetchEcoGesture);
}

void EcoGestureTBL::FetchEcoGesture()
{
    std::vector<EEcoCitizenGesture>& gestures = Gestures().gestures;
    // The list is rebuilt in place, so a reference from s_Gestures sees the new content. Rows A,
    // B, A give A, B.
    gestures.clear();
    for (const Engine::Ptr<EcoGestureTBL>& row : QBTools::TBL::GetSheet<EcoGestureTBL>(c_SheetName))
        if (std::find(gestures.begin(), gestures.end(), row->Gesture) == gestures.end())
            gestures.push_back(row->Gesture);
}

EEcoCitizenGesture EcoGestureTBL::GetGesture(int index)
{
    Init();
    const std::vector<EEcoCitizenGesture>& gestures = Gestures().gestures;
    if (index < 0 || index >= static_cast<int>(gestures.size())) return EEcoCitizenGesture::Count;
    return gestures[static_cast<size_t>(index)];
}

void EcoGestureTBL::ResetForTests()
{
    Gestures() = State();
}

} // namespace VUDaza
