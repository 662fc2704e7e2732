// The sheet-data reader on any text: rows filled through the type registry, or a refusal; never a crash.

#include "engine/base/TypeRegistry.h"
#include "framework/data/sheets/BaseTBL.h"
#include "framework/data/sheets/TBLSerializerDefaultLit.h"
#include "fuzz/FuzzSupport.h"

namespace
{
QB_ENUM(EFuzzKind, int, None = 0, One = 1, Two = 2)

// A row with a column of every kind the reader converts.
class FuzzRow : public QBTools::BaseTBL
{
public:
    int Count = 0;
    float Ratio = 0;
    double Precise = 0;
    bool Flag = false;
    int64_t Big = 0;
    std::string Name;
    EFuzzKind Kind = EFuzzKind::None;
    std::vector<int> Ints;
    std::vector<std::string> Names;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    static const std::vector<Lib::Tablora::SheetSerializeDesc> sheets = [] {
        Engine::TypeRegistry::Register<FuzzRow, QBTools::BaseTBL>("Fuzz.FuzzRow")
            .Field("Count", &FuzzRow::Count)
            .Field("Ratio", &FuzzRow::Ratio)
            .Field("Precise", &FuzzRow::Precise)
            .Field("Flag", &FuzzRow::Flag)
            .Field("Big", &FuzzRow::Big)
            .Field("Name", &FuzzRow::Name)
            .Field("Kind", &FuzzRow::Kind)
            .Field("Ints", &FuzzRow::Ints)
            .Field("Names", &FuzzRow::Names);
        return std::vector<Lib::Tablora::SheetSerializeDesc>{
            {"Rows", Engine::TypeRegistry::Find<FuzzRow>()}, {"Other", Engine::TypeRegistry::Find<FuzzRow>()}};
    }();
    static const Lib::Tablora::TBLSerializerDefaultLit reader;
    reader.Deserialize(sheets, QuorvaneFuzz::Text(data, size));
    return 0;
}
