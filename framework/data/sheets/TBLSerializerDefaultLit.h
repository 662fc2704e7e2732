#pragma once
// TBLSerializerDefaultLit: the sheet reader in use. Reads the sheet-data JSON (an object of arrays of row objects, in
// document order; see TBLAsset.h) into rows of each sheet's row class, filled member by member through the type
// registry: every registered field of the class (BaseTBL's Skip first) that the row object names gets its cell
// converted to the field's type; nothing from the converter sets the field to zero, false or empty; a field the row
// object does not name keeps its constructor value. A cell that does not read as its type is stored as the
// converter's answer and reported as a console warning. A field named "id" (any case) with a value keys the row;
// otherwise the key is the row's position in its array, in decimal.

#include "framework/data/sheets/ITBLConverter.h"
#include "framework/data/sheets/ITBLSerializer.h"

#include <memory>

namespace Lib::Tablora
{

class TBLSerializerDefaultLit : public ITBLSerializer
{
public:
    // Without a converter: logs "[TBLSerializerDefaultLit] Creating default converter 'TBLConverterDefault' ..." and
    // takes a TBLConverterDefault.
    explicit TBLSerializerDefaultLit(std::shared_ptr<ITBLConverter> converter = nullptr);

    std::optional<TBLData> Deserialize(const std::vector<SheetSerializeDesc>& sheets,
                                       std::string_view json) const override;

    const ITBLConverter& Converter() const { return *_converter; }

protected:
    TBLSerializerDefaultLit(std::shared_ptr<ITBLConverter> converter, std::string_view name);
    // The sheet a member of the top object feeds: the text before the first "!".
    virtual std::string SheetNameOf(std::string_view memberName) const;
    const std::string& Name() const { return _name; }

private:
    std::shared_ptr<ITBLConverter> _converter;
    std::string _name;
};

} // namespace Lib::Tablora
