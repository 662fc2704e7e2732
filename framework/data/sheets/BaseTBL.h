#pragma once
// BaseTBL: the base of every tuning-row class. A row class is a plain reference object whose public members are the
// columns of one sheet; the sheet reader fills them by member name through Engine::TypeRegistry, so a row class
// registers itself and each column it reads, with BaseTBL as its base type:
//
//   class CameraTBL : public QBTools::BaseTBL
//   {
//   public:
//       float KeyboardPanSpeed = 0;
//       std::vector<float> SnifferMoveMus;
//   };
//   Engine::TypeRegistry::Register<CameraTBL, QBTools::BaseTBL>("VUDaza.CameraTBL")
//       .Field("KeyboardPanSpeed", &CameraTBL::KeyboardPanSpeed)
//       .Field("SnifferMoveMus", &CameraTBL::SnifferMoveMus);
//
// Column types the reader converts: bool, uint8_t, int16_t, int32_t, uint32_t, int64_t, float, double, std::string,
// any QB_ENUM enumeration, std::vector of any of those (a cell "1,2,3"), and Engine::ByteArray/IntArray/FloatArray.
// A column the sheet does not have keeps the member's constructor value (give members zero initialisers: row classes
// set no defaults of their own); an empty cell sets the member to zero, false or empty. A member named "id" (any
// case) gives the row its key. The inherited `Skip` column drops the row from TBL::GetSheet.

#include "engine/base/Color.h"
#include "engine/base/RefObject.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

#include <vector>

namespace QBTools
{

class BaseTBL : public Engine::RefObject
{
public:
    // Set on rows the sheet marks to drop.
    bool Skip = false;

    // (list[0], list[1]); each missing element is 0.
    static Engine::Vector2 GetVector2(const std::vector<float>& list);
    // (list[0], list[1], list[2]); each missing element is 0.
    static Engine::Vector3 GetVector3(const std::vector<float>& list);
    // Red, green, blue, alpha from list[0..3] as 0 to 255 (the low 8 bits of each); a missing channel is 255.
    static Engine::Color GetColor(const std::vector<int32_t>& list);
    // Red, green, blue, alpha from list[0..3]; a missing channel is 1.
    static Engine::Color GetColor(const std::vector<float>& list);

    // Interpolates from list[0] to list[1] by t clamped to [0, 1]; a negative t is replaced by a uniform draw of
    // Lehmer::Range(0, 1). An empty list answers 0, a one-element list that element. A null list logs
    // "LevelModule.Range() failed - values == null" and answers 0.
    // The int form answers list[0] when both ends are equal and otherwise cuts the result toward zero (downward ranges
    // work too); the float form answers list[0] whenever list[1] is not greater.
    static int32_t Range(const std::vector<int32_t>* values, float t);
    static float Range(const std::vector<float>* values, float t);
    static int32_t Range(const std::vector<int32_t>& values, float t) { return Range(&values, t); }
    static float Range(const std::vector<float>& values, float t) { return Range(&values, t); }
};

} // namespace QBTools
