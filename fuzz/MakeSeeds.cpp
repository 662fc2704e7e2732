// Writes the seed corpus of every fuzz target: a few well-formed inputs each, made by the writers of the same
// formats (so they follow the formats as they change), the shipped content files, and the inputs that once crashed a
// reader (kept as regression cases).
//
//   build/fuzz/fuzz/fuzz_seeds build/fuzz/corpus     (the target fuzz_corpus does it)
//   build/fuzz/fuzz/fuzz_scene_file -max_total_time=60 build/fuzz/corpus/scene_file

#include "engine/io/FileSystem.h"
#include "engine/resources/AssetPackageFile.h"
#include "engine/resources/Texture2D.h"
#include "framework/data/forms/BinarySerializer.h"
#include "framework/data/forms/CollectionSerializer.h"
#include "framework/data/forms/TypedBinarySerializer.h"
#include "fuzz/FuzzSupport.h"

#include <pugixml.hpp>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace FS = Engine::FileSystem;

// The corpus folder given on the command line. main sets it before the first Seed call, and every
// seed path is joined to it.
std::string g_Out;

// Writes one input to target/name below g_Out. The length travels with the view, so zero bytes
// inside a seed survive. Two seeds of one target need different names, since they share a folder.
void Seed(const std::string& target, const std::string& name, std::string_view bytes)
{
    const std::string folder = FS::Join(g_Out, target);
    std::string error;
    // The folder has to exist before the file can be written; when creating it fails, the write is
    // not tried and the one error text covers both cases.
    if (!FS::CreateDirectories(folder, &error) || !FS::WriteFileAtomic(FS::Join(folder, name), bytes, &error))
    {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
        std::exit(1);
    }
}

// Copies byte for byte by range, so a zero byte does not end the string, and the result outlives
// the temporary buffer of the writer.
std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string Repeat(std::string_view part, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// A table with a value of every kind the forms write.
Engine::Hashtable Sample()
{
    // 1 << 40 does not fit 32 bits, 0.5 and 0.25 are exact in binary, and the quotes and the
    // two-byte UTF-8 letter need care in the text forms. The nested list and table exercise
    // recursion.
    return Engine::Hashtable{{"int", 3},
                             {"long", int64_t{1} << 40},
                             {"float", 0.5f},
                             {"double", 0.25},
                             {"bool", true},
                             {"text", "Caf\xC3\xA9 \"quoted\""},
                             {"vector", Engine::Vector3(1, 2, 3)},
                             {"list", Engine::ArrayList{1, "two", Engine::ArrayList{3.0f}}},
                             {"table", Engine::Hashtable{{"inner", Engine::Hashtable{{"k", 1}}}}},
                             {"ints", Engine::IntArray(std::vector<int32_t>{1, 2, 3})}};
}

// A save file's table: "FileRevision" 2 and the keys the save-file target declares.
Engine::Hashtable SaveTable()
{
    // Every entry made by this helper has revision 0. "Text" is set apart below because it carries
    // revision 1, the number SaveFileLoadFuzz passes for that key.
    const auto entry = [](const Engine::Value& value) { return Engine::Hashtable{{"Rev", 0}, {"Value", value}}; };
    Engine::Hashtable table{
        {"FileRevision", entry(2)}, {"Int", entry(7)}, {"Table", entry(Engine::Hashtable{{"k", 2.5f}})}};
    table.Set("Text", Engine::Hashtable{{"Rev", 1}, {"Value", "saved"}});
    return table;
}

std::string XmlOf(const Engine::Hashtable& table)
{
    pugi::xml_document document;
    QBTools::CollectionSerializer::ToXML(table, document, document.append_child("SaveGame"));
    std::ostringstream out;
    document.save(out);
    return out.str();
}

// Copies each readable file of a content folder under its own name. A file that cannot be read is
// skipped, while a failed write ends the program in Seed.
void ContentFiles(const std::string& target, const std::string& folder)
{
    const std::string dir = FS::Join(QUORVANE_CONTENT_DIR, folder);
    for (const std::string& name : FS::ListDirectory(dir))
        if (const auto bytes = FS::ReadFile(FS::Join(dir, name))) Seed(target, name, *bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_Out = argv[1];
    QuorvaneFuzz::Setup();
    using QBTools::BinarySerializer;
    using QBTools::CollectionSerializer;
    using QBTools::TypedBinarySerializer;
    const Engine::Hashtable sample = Sample();

    Seed("tagged_binary", "table", Text(TypedBinarySerializer::ToBinary(sample)));
    Seed("tagged_binary", "untyped", Text(TypedBinarySerializer::ToBinary(sample, false)));
    // Four values back to back: TaggedBinaryFuzz reads on from a moving index, so its loop gets
    // more than one pass.
    Seed("tagged_binary", "values",
         Text(TypedBinarySerializer::ToBinary("text")) + Text(TypedBinarySerializer::ToBinary(Engine::Vector2(1, 2))) +
             Text(TypedBinarySerializer::ToBinary(int32_t{-5})) + Text(TypedBinarySerializer::ToBinary(2.5)));

    // Built by count, because a string made from the literal "\0" would be empty.
    std::string compact(1, '\0');
    // The integers need their width: 200 is above a signed byte, -300 needs 16 bits, 70000 exceeds
    // 65535, and the last needs more than 32.
    for (const auto& bytes :
         {BinarySerializer::SerializeB(true), BinarySerializer::SerializeB(uint8_t{200}),
          BinarySerializer::SerializeB(int16_t{-300}), BinarySerializer::SerializeB(uint32_t{70000}),
          BinarySerializer::SerializeB(int64_t{-1} << 40), BinarySerializer::SerializeB(0.5f),
          BinarySerializer::SerializeB(0.25), BinarySerializer::SerializeB(std::string("text")),
          BinarySerializer::SerializeB(Engine::Vector2(1, 2)), BinarySerializer::SerializeB(Engine::Vector3(1, 2, 3)),
          BinarySerializer::SerializeB(Engine::Color(1, 0, 0, 1)),
          BinarySerializer::SerializeB(Engine::Quaternion(0, 0, 0, 1))})
        compact += Text(bytes);
    Seed("compact_binary", "every_type", compact);

    // JsonFormFuzz takes the first byte as options: bit 0 is high precision, and bits 1 and 2
    // minus 1 become the third ToJson argument. Byte 0 gives normal precision and -1.
    Seed("json_form", "indented", std::string(1, '\0') + CollectionSerializer::ToJson(sample, true).value_or("{}"));
    Seed("json_form", "compact_high_precision",
         std::string(1, '\1') + CollectionSerializer::ToJson(sample, false).value_or("{}"));
    Seed("json_form", "save", std::string(1, '\0') + CollectionSerializer::ToJson(SaveTable(), true).value_or("{}"));

    // The XML form has no lists.
    Engine::Hashtable xmlSample = Sample();
    // Keys are removed from a second Sample(), so the table used for the other forms stays whole.
    xmlSample.Remove("list");
    xmlSample.Remove("ints");
    Seed("xml_form", "table", XmlOf(xmlSample));
    // ValueTextFuzz picks the first prototype by text length: 79 bytes % 13 prototypes = 1, the
    // uint8_t one. Adding one byte shifts the whole sequence.
    Seed("value_text", "values", "\"Caf\\u00e9\" 12 -7 True 0.5 1,5 1E-05 (1, 2) (1, 2, 3) (1, 0, 0, 1) (1, 0, 0, 0)");

    // The first byte, modulo 3, is cast to the output mode in SaveFileLoadFuzz. The bytes 0, 1 and
    // 2 here must keep matching the order of that enum.
    Seed("save_file", "json", std::string(1, '\0') + CollectionSerializer::ToJson(SaveTable(), true).value_or("{}"));
    Seed("save_file", "xml", std::string(1, '\1') + XmlOf(SaveTable()));
    Seed("save_file", "binary", std::string(1, '\2') + Text(TypedBinarySerializer::ToBinary(SaveTable())));

    ContentFiles("scene_file", "Scenes");
    ContentFiles("scene_file", "Resources/Test");
    // Regression cases: children nested 12,000 levels (a stack overflow in the recursive reader), a field value
    // nested 65,000 levels (one while the error text was built).
    Seed("scene_file", "deep_children",
         "[" + Repeat(R"({"name":"a","children":[)", 12000) + R"({"name":"z"})" + Repeat("]}", 12000) + "]");
    Seed("scene_file", "deep_field",
         R"([{"name":"a","components":[{"type":"Engine.Camera","fields":{"m_Nope":)" + Repeat("[", 65000) +
             Repeat("]", 65000) + "}}]}]");

    ContentFiles("language_table", "Resources/Localization");
    // "Rows" and "Other" are sheets SheetDataFuzz declares, "Unknown" is not. Count and Ints come
    // both as text and as JSON values, and Big exceeds 32 bits.
    Seed("sheet_data", "rows",
         R"({"Rows!A1:I3":[{"Count":"3","Ratio":"0.5","Precise":"1.25","Flag":"True","Big":"9000000000",)"
         R"("Name":"first","Kind":"One","Ints":"1,2,3","Names":"a,b"},{"Count":4,"Flag":false,"Ints":[4,5]}],)"
         R"("Other":[{"id":"x","Count":"1"}],"Unknown":[{"Count":"9"}]})");
    if (const auto shipped = FS::ReadFile(FS::Join(QUORVANE_CONTENT_DIR, "Resources/Tablora/TBL.json")))
        Seed("sheet_data", "shipped_asset", *shipped);

    Engine::AssetPackageWriter writer;
    // 4 by 4 pixels with 4 channels make 64 bytes; the count must follow the size passed to
    // EncodePNG.
    const std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    const Engine::ByteArray png = Engine::Texture2D::EncodePNG(4, 4, rgba);
    writer.AddAsset("assets/texts/hello.txt", "hello");
    writer.AddAsset("assets/ui/icon.png", std::string(png.begin(), png.end()));
    writer.AddAsset("assets/data/table.json", R"({"a": 1})");
    writer.AddScene("assets/scenes/quay.json", R"([{ "name": "Quay" }])");
    Seed("asset_package", "small", writer.ToBytes());

    // Rich text: a size byte and a settings byte (wrap 1, links 2, tags 4, alignment from bit 3), then the text.
    Seed("rich_text", "tags",
         std::string("\x20\x07", 2) + "Hello <color=red>world</color> <size=30>big</size> <link=\"id\">link</link>");
    // Size byte 16 gives font size 4 + 16 = 20 and width 32; 0x21 means wrap and alignment 4. The
    // literal is split because the letter a after \xA0 would be read as another hex digit.
    Seed("rich_text", "wrapped",
         std::string("\x10\x21", 2) + "A line of words long enough to wrap\nand\xC2\xA0"
                                      "a caf\xC3\xA9");
    // Settings byte 6 turns on links and tags without wrap. The sizes -5 and 100000 aim at both
    // font size limits, and the last tag is never closed.
    Seed("rich_text", "bad_tags", std::string("\x20\x06", 2) + "<size=-5>x</size><size=100000>y<color=#12>z<color=red");
    Seed(
        "material", "grayable",
        R"({"shader": "UI/Grayable", "renderQueue": 3000, "floats": {"_GrayLevel": 0.5}, "colors": {"_Color": [1, 0, 0]}})");
    Seed("material", "alpha_test", R"({"shader": "Sprites/AlphaTest", "floats": {"_AlphaTest": 0.25}})");
    return 0;
}
