#pragma once
// IBinarySerializer: an object of the system's own classes that takes part in the compact binary form
// (BinarySerializer) with bytes of its own.

#include <cstdint>
#include <span>
#include <vector>

namespace QBTools
{

class IBinarySerializer
{
public:
    virtual ~IBinarySerializer() = default;
    // The object's own bytes.
    virtual std::vector<uint8_t> SerializeB() const = 0;
    // Reads the object's fields from `buffer` at `idx` and moves `idx` past them. Answers false for a buffer that
    // does not hold the fields (it must never read outside `buffer`).
    virtual bool UnSerializeB(std::span<const uint8_t> buffer, int& idx) = 0;
};

} // namespace QBTools
