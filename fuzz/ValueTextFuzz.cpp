// The value text readers on any text: each kind of prototype reads in turn from a moving index; the index never goes
// backwards and never leaves the text by more than one separator.

#include "engine/base/Text.h"
#include "framework/data/forms/StringSerializer.h"
#include "fuzz/FuzzSupport.h"

using QBTools::StringSerializer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    const std::string_view text = QuorvaneFuzz::Text(data, size);
    const Engine::Value prototypes[] = {
        Engine::Value(std::string()),
        Engine::Value(uint8_t{0}),
        Engine::Value(int16_t{0}),
        Engine::Value(false),
        Engine::Value(uint32_t{0}),
        Engine::Value(0),
        Engine::Value(int64_t{0}),
        Engine::Value(0.0f),
        Engine::Value(0.0),
        Engine::Value(Engine::Vector2()),
        Engine::Value(Engine::Vector3()),
        Engine::Value(Engine::Color()),
        Engine::Value(Engine::Quaternion()),
    };
    int index = 0;
    for (int step = 0; step < 40 && index < static_cast<int>(size); ++step)
    {
        Engine::Value prototype = prototypes[(size + static_cast<size_t>(step)) % std::size(prototypes)];
        const int before = index;
        StringSerializer::EatWhitespace(text, index);
        StringSerializer::UnSerializeS(text, index, prototype);
        QuorvaneFuzz::Check(index >= before && index <= static_cast<int>(size) + 1);
        // Every value read writes back into a text that reads to the same kind.
        const std::string written = StringSerializer::SerializeS(prototype);
        Engine::Value again = prototypes[(size + static_cast<size_t>(step)) % std::size(prototypes)];
        int from = 0;
        StringSerializer::UnSerializeS(written, from, again);
        QuorvaneFuzz::Check(again.Kind() == prototype.Kind());
        // A text that was valid UTF-8 comes back the same (invalid sequences are written as U+FFFD).
        if (prototype.Kind() == Engine::ValueKind::String)
        {
            const std::string& read = std::get<std::string>(prototype.Raw());
            if (Engine::Text::Utf16ToUtf8(Engine::Text::Utf8ToUtf16(read)) == read)
                QuorvaneFuzz::Check(again == prototype);
        }
    }
    return 0;
}
