#pragma once
// InteractiveEcoCitizenGesture: a good environmental habit to find, of one kind (EEcoCitizenGesture). A first find
// raises the global gesture counter (outside tutorials and replays); every find plays the kind's sound (the sorting
// bins climb a scale of five sounds on finds in quick succession) and its effect. A kind is complete when every
// gesture of it in the scene is found.

#include "game/app/Const.h"
#include "game/gameplay/InteractiveBaseObjective.h"

#include <map>
#include <vector>

namespace VUDaza
{

class InteractiveEcoCitizenGesture : public InteractiveBaseObjective
{
public:
    using List = std::vector<Engine::Ptr<InteractiveEcoCitizenGesture>>;

    // The live gestures of the scene, in initialisation order (kind Count included).
    static const List& EcoCitizenGestures();
    // The live gestures by kind; a kind without gesture has no entry.
    static const std::map<Const::EEcoCitizenGesture, List>& EnumToGestures();

    // The number of gestures of `kind` in the scene, with the found ones in `found`.
    static int CountFoundGestures(Const::EEcoCitizenGesture kind, int& found);
    // At least one gesture of `kind`, and all found.
    static bool IsGestureComplete(Const::EEcoCitizenGesture kind);

    Const::EEcoCitizenGesture Gesture() const { return m_Gesture; }

    void OnHit(bool restore) override;

    // The next sound of the bin scale at `volume`: Bin_0 again after more than BinSoundMaxTime (settings row) since
    // the last one, or after Bin_4.
    static void PlayBinSound(float volume);

    static void ResetForTests();

    Const::EEcoCitizenGesture m_Gesture = Const::EEcoCitizenGesture::Count;

protected:
    void OnInitialize() override;
    void OnDelete() override;

private:
    static List& s_EcoCitizenGestures();
    static std::map<Const::EEcoCitizenGesture, List>& s_EnumToGestures();
    static float& s_LastBinTime();
    static Const::EBinSound& s_BinSound();
};

} // namespace VUDaza
