#pragma once
// ITBLSerializer: turns the sheet-data JSON into typed rows.

#include "framework/data/sheets/TBLSheetDesc.h"
#include "framework/data/sheets/TBLSheetRows.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Lib::Tablora
{

class ITBLSerializer
{
public:
    virtual ~ITBLSerializer() = default;

    // The rows of every listed sheet found in `json`, by sheet name. Nothing (with a console error naming the
    // reader's complaint) when the text is not a JSON object of arrays of row objects.
    virtual std::optional<TBLData> Deserialize(const std::vector<SheetSerializeDesc>& sheets,
                                               std::string_view json) const = 0;
};

} // namespace Lib::Tablora
