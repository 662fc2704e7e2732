#pragma once
// IStringSerializer: an object of the system's own classes that takes part in the value text form
// (StringSerializer) and in the XML forms of CollectionSerializer with a text of its own.

#include <string>
#include <string_view>

namespace QBTools
{

class IStringSerializer
{
public:
    virtual ~IStringSerializer() = default;
    // The object's own text.
    virtual std::string SerializeS() const = 0;
    // Reads the object's fields from `buffer` starting at `index` and moves `index` past what it read. It must never
    // read outside `buffer`; `index` may already be at or past its end.
    virtual void UnSerializeS(std::string_view buffer, int& index) = 0;
};

} // namespace QBTools
