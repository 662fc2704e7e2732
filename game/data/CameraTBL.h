#pragma once
// CameraTBL: the map camera's tuning, the single row of the sheet "Camera".

#include "engine/base/Ptr.h"
#include "framework/data/sheets/BaseTBL.h"

#include <vector>

namespace VUDaza
{

class CameraTBL : public QBTools::BaseTBL
{
public:
    static constexpr const char* c_SheetName = "Camera";

    float KeyboardPanSpeed = 0;
    float KeyboardPinchSpeed = 0;
    float MouseRollPinchSpeed = 0;
    float SmartphonePinchSpeed = 0;
    float PinchDistanceStrength = 0;
    float PinchDistanceInfluence = 0;
    float ColliderSizeMin = 0;
    float OrthoSizeMinGap = 0;
    float MoveToMapZoomMu = 0;
    float MoveToObjectiveZoomMu = 0;
    // Seconds.
    float MoveToMinTime = 0;
    // The zoom mu of each magnifying-glass move, in turn.
    std::vector<float> SnifferMoveMus;
    float SnifferRandomOffset = 0;
    // Seconds.
    float SnifferMoveTime = 0;

    // The stored row, fetched (and the fetch registered) while none is stored; none while the sheet has no row.
    static Engine::Ptr<CameraTBL> Instance();
    // Fetches the row and registers the fetch for every successful pull.
    static void Init();
    // The sheet's first row becomes the stored one; an empty sheet keeps the previous row.
    static void FetchCamera();

    // The zoom mu of the magnifying glass's move number `objectiveCount`, cycling through SnifferMoveMus; 0.5
    // without a list.
    float GetSnifferMu(int objectiveCount) const;

    static void ResetForTests();
};

} // namespace VUDaza
