// The XML readers on any document: they give a table, None or nothing added, or the table's own argument errors (a
// repeated or unreadable key); never another failure.

#include "framework/data/forms/CollectionSerializer.h"
#include "fuzz/FuzzSupport.h"

#include <map>
#include <sstream>

using QBTools::CollectionSerializer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuorvaneFuzz::Setup();
    pugi::xml_document document;
    if (!document.load_buffer(data, size)) return 0;
    const pugi::xml_node root = document.first_child();
    try
    {
        const Engine::Hashtable table = CollectionSerializer::HashtableFromXML(root);
        if (!table.IsNull())
        {
            pugi::xml_document written;
            CollectionSerializer::ToXML(table, written, written.append_child("SaveGame"));
            std::ostringstream out;
            written.save(out);
            pugi::xml_document reread;
            QuorvaneFuzz::Check(static_cast<bool>(reread.load_string(out.str().c_str())));
        }
    }
    catch (const Engine::Exception&)
    {
        // Refused keys (ArgumentException) and values without a text form (NotSupportedException).
    }
    try
    {
        std::vector<Engine::Value> objects;
        CollectionSerializer::FillICollectionFromXML(root, objects, true);
        std::vector<int32_t> ints;
        CollectionSerializer::FillICollectionFromXML(root, ints, false);
        std::map<std::string, float> map;
        CollectionSerializer::FillIDictionaryFromXML(root, map, false, false);
        CollectionSerializer::GetIDictionaryFromXML(root);
    }
    catch (const Engine::ArgumentException&)
    {
    }
    return 0;
}
