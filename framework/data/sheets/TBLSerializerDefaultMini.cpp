/*
 * Hands the base constructor its own name, which the base puts in its console messages.
 */
#include "framework/data/sheets/TBLSerializerDefaultMini.h"

namespace Lib::Tablora
{

TBLSerializerDefaultMini::TBLSerializerDefaultMini(std::shared_ptr<ITBLConverter> converter)
    : TBLSerializerDefaultLit(std::move(converter), "TBLSerializerDefaultMini")
{
}

} // namespace Lib::Tablora
