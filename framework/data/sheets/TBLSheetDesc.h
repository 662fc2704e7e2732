#pragma once
// One entry of the sheet-data asset's sheet list: which sheet to request and which row class reads it.

#include "engine/base/Enum.h"

#include <string>

namespace Engine
{
struct TypeInfo;
}

namespace Lib::Tablora
{

struct TBLSheetDesc
{
    // How the web service lays the sheet out in its reply.
    QB_NESTED_ENUM(Dimension, int, Rows = 0, Columns = 1)

    std::string _sheetName;
    // The row class, by name as the type registry knows it ("VUDaza.CameraTBL" or "CameraTBL").
    std::string _targetClass;
    Dimension _majorDimension = Dimension::Rows;

    const std::string& SheetName() const { return _sheetName; }
    void SetSheetName(std::string name) { _sheetName = std::move(name); }
    const std::string& TargetClass() const { return _targetClass; }
    void SetTargetClass(std::string name) { _targetClass = std::move(name); }
    Dimension MajorDimension() const { return _majorDimension; }
    void SetMajorDimension(Dimension dimension) { _majorDimension = dimension; }
};

// What the serializer gets for one sheet: its name and its resolved row class (null when the name resolved to
// nothing; such a sheet is not read).
struct SheetSerializeDesc
{
    std::string SheetName;
    const Engine::TypeInfo* TargetType = nullptr;
};

} // namespace Lib::Tablora
