#pragma once
// TBLSerializerDefaultMini: TBLSerializerDefaultLit matching each member of the top object against the sheet names
// whole, range included (a member "LevelDesign!A1:M13" feeds no sheet named LevelDesign).

#include "framework/data/sheets/TBLSerializerDefaultLit.h"

namespace Lib::Tablora
{

class TBLSerializerDefaultMini : public TBLSerializerDefaultLit
{
public:
    // Without a converter: logs "[TBLSerializerDefaultMini] Creating default converter 'TBLConverterDefault' ...".
    explicit TBLSerializerDefaultMini(std::shared_ptr<ITBLConverter> converter = nullptr);

protected:
    std::string SheetNameOf(std::string_view memberName) const override { return std::string(memberName); }
};

} // namespace Lib::Tablora
