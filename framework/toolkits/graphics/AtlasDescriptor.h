#pragma once
// AtlasDescriptor: the sprites of one atlas by name, the form a generated source descriptor declares (a class whose
// static members are SpriteData records). C++ finds no type by name, so descriptors live in a process-wide registry:
// code registers them, and ReadFile reads a generated "<name>.h" descriptor, so that the packer's output reaches the
// UV remapper without a rebuild.
//
// The file form, line by line (numbers in the invariant culture, a final "f" allowed):
//   #pragma once                               (optional)
//   #include "framework/toolkits/graphics/SpriteData.h"
//   using namespace QBTools;
//   struct <Name>
//   {
//   <tab>static inline const <Type> <sprite> = <Type>(<x>f, <y>f, <width>f, <height>f);   (any number of lines)
//   };
// A file that breaks it registers nothing and logs an error line naming the file and the line.

#include "engine/base/Ptr.h"
#include "framework/toolkits/graphics/SpriteData.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QBTools
{

class AtlasDescriptor
{
public:
    explicit AtlasDescriptor(std::string fullName) : m_FullName(std::move(fullName)) {}

    // As registered: a namespace-qualified name ("Game.Atlases.Props") or a plain one.
    const std::string& FullName() const { return m_FullName; }
    // The part after the last '.'.
    std::string Name() const;

    // Adds (or replaces) a member; a null record is a member that holds no sprite.
    void Add(std::string spriteName, Engine::Ptr<SpriteData> sprite);
    // True when a member of that exact name exists (its record may be null).
    bool HasMember(std::string_view spriteName) const;
    // The member's record; null when the member is missing or holds none.
    Engine::Ptr<SpriteData> Get(std::string_view spriteName) const;
    // Member names in declaration order.
    std::vector<std::string> MemberNames() const;

    // The registry. Register replaces a descriptor of the same full name.
    static void Register(std::shared_ptr<const AtlasDescriptor> descriptor);
    // By full name, then by the part after the last '.'; null when none.
    static std::shared_ptr<const AtlasDescriptor> Find(std::string_view name);
    // Reads and registers a descriptor file; null (with an error line naming the file and line) when it breaks the
    // form or cannot be read.
    static std::shared_ptr<const AtlasDescriptor> ReadFile(const std::string& path);
    // Parses descriptor text (`fileName` names it in errors); null on a broken form. Registers nothing.
    static std::shared_ptr<const AtlasDescriptor> Parse(std::string_view text, std::string_view fileName);
    static void ResetForTests();

private:
    std::string m_FullName;
    std::vector<std::pair<std::string, Engine::Ptr<SpriteData>>> m_Members;
};

} // namespace QBTools
