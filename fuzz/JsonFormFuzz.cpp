// The JSON reader on any text: a value or None, or the format error of a misplaced token; what it reads writes back
// into a text that reads again.

#include "framework/data/forms/CollectionSerializer.h"
#include "fuzz/FuzzSupport.h"

using QBTools::CollectionSerializer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    if (size == 0) return 0;
    const bool highPrecision = (data[0] & 1) != 0;
    const std::string_view text = QuorvaneFuzz::Text(data + 1, size - 1);
    Engine::Value value;
    try
    {
        value = CollectionSerializer::DecodeJson(text, highPrecision);
    }
    catch (const Engine::FormatException&)
    {
        return 0;
    }
    if (value.IsNone()) return 0;
    for (bool indent : {false, true})
    {
        const std::optional<std::string> json = CollectionSerializer::ToJson(value, indent, (data[0] >> 1) % 4 - 1);
        QuorvaneFuzz::Check(json.has_value());
        QuorvaneFuzz::Check(!CollectionSerializer::DecodeJson(*json, highPrecision).IsNone());
    }
    return 0;
}
