// The compact binary readers on any bytes: the first byte picks the order of the types read from the rest; a reader
// either reads a value and moves the cursor forward, or refuses and leaves it where it was.

#include "framework/data/forms/BinarySerializer.h"
#include "fuzz/FuzzSupport.h"

using QBTools::BinarySerializer;

namespace
{
template <class T>
bool ReadOne(std::span<const uint8_t> buffer, int& idx)
{
    const int before = idx;
    T value{};
    const bool ok = BinarySerializer::UnSerializeB(buffer, idx, value);
    QuorvaneFuzz::Check(ok ? idx > before || std::is_same_v<T, std::string> : idx == before);
    QuorvaneFuzz::Check(idx >= 0 && idx <= static_cast<int>(buffer.size()));
    return ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    if (size == 0) return 0;
    const std::span<const uint8_t> buffer(data + 1, size - 1);
    uint32_t order = data[0];
    int idx = 0;
    for (int step = 0; step < 64; ++step)
    {
        bool ok = false;
        switch ((order + static_cast<uint32_t>(step)) % 12)
        {
        case 0:
            ok = ReadOne<bool>(buffer, idx);
            break;
        case 1:
            ok = ReadOne<uint8_t>(buffer, idx);
            break;
        case 2:
            ok = ReadOne<int16_t>(buffer, idx);
            break;
        case 3:
            ok = ReadOne<uint32_t>(buffer, idx);
            break;
        case 4:
            ok = ReadOne<int64_t>(buffer, idx);
            break;
        case 5:
            ok = ReadOne<float>(buffer, idx);
            break;
        case 6:
            ok = ReadOne<double>(buffer, idx);
            break;
        case 7:
            ok = ReadOne<std::string>(buffer, idx);
            break;
        case 8:
            ok = ReadOne<Engine::Vector2>(buffer, idx);
            break;
        case 9:
            ok = ReadOne<Engine::Vector3>(buffer, idx);
            break;
        case 10:
            ok = ReadOne<Engine::Color>(buffer, idx);
            break;
        default:
            ok = ReadOne<Engine::Quaternion>(buffer, idx);
            break;
        }
        if (!ok) order = order * 31 + 7;
        if (idx >= static_cast<int>(buffer.size())) break;
    }
    // A value read as text writes back to the same bytes when it was valid UTF-8.
    idx = 0;
    std::string text;
    if (BinarySerializer::UnSerializeB(buffer, idx, text))
    {
        int back = 0;
        std::string again;
        const auto bytes = BinarySerializer::SerializeB(text);
        QuorvaneFuzz::Check(BinarySerializer::UnSerializeB(bytes, back, again) && again == text);
    }
    return 0;
}
