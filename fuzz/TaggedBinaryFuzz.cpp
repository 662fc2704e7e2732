// The tagged binary readers on any bytes: never a read outside the input, never an exception; what they read back
// writes again into bytes that read without error.

#include "framework/data/forms/TypedBinarySerializer.h"
#include "fuzz/FuzzSupport.h"

using QBTools::TypedBinarySerializer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    const std::span<const uint8_t> bytes(data, size);

    TypedBinarySerializer::ParseBinary(bytes);

    // Every value in turn, as a reader of a stream would.
    int index = 0;
    bool error = false;
    while (!error && index < static_cast<int>(size))
    {
        const int before = index;
        const Engine::Value v = TypedBinarySerializer::ParseBinary(bytes, index, error);
        QuorvaneFuzz::Check(index >= 0 && index <= static_cast<int>(size));
        if (error) break;
        QuorvaneFuzz::Check(index > before);
        const auto again = TypedBinarySerializer::ToBinary(v);
        int reread = 0;
        bool rereadError = false;
        TypedBinarySerializer::ParseBinary(again, reread, rereadError);
        QuorvaneFuzz::Check(!rereadError && reread == static_cast<int>(again.size()));
    }

    // The untyped container readers from the start.
    index = 0;
    TypedBinarySerializer::ParseBinaryHashtable(bytes, false, index, error);
    index = 0;
    TypedBinarySerializer::ParseBinaryArrayList(bytes, false, index, error);
    index = 0;
    TypedBinarySerializer::ParseBinaryString(bytes, false, index, error);

    // Base64 text: the decoder refuses what is not Base64 with its format error (tried on a quarter of the inputs:
    // the error's stack trace is slow to take).
    if (size % 4 != 0) return 0;
    try
    {
        const Engine::ByteArray decoded = TypedBinarySerializer::FromBinaryString(QuorvaneFuzz::Text(data, size));
        const std::string text = TypedBinarySerializer::ToBinaryString(decoded);
        QuorvaneFuzz::Check(TypedBinarySerializer::FromBinaryString(text).Vector() == decoded.Vector());
    }
    catch (const Engine::FormatException&)
    {
    }
    return 0;
}
