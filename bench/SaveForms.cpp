// A save-sized table (about 2,000 values: 100 map tables holding numbers, texts, a list and a table of objectives)
// written and read in the framework's JSON form, against nlohmann::json and RapidJSON on the same data and the same
// text; and the tagged binary form written and read, against a memcpy of its bytes.
// Goals, in one run (--benchmark_repetitions=5, medians): our JSON write below nlohmann::json's; the tagged binary
// read in at most a third of our JSON read's time, its write in at most half of our JSON write's.

#include "framework/data/forms/CollectionSerializer.h"
#include "framework/data/forms/TypedBinarySerializer.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstring>
#include <string>

namespace
{

using Engine::Value;

// Each map holds 7 single values, a list of 5 and 4 objectives of 2 numbers, so 20 leaves; 100
// maps give 2,000, and the two outer tables add 3. Nothing here is random, so every run measures
// the same data.
Engine::Hashtable MakeSave()
{
    Engine::Hashtable maps;
    for (int m = 0; m < 100; ++m)
    {
        Engine::Hashtable objectives;
        for (int o = 0; o < 4; ++o)
            objectives.Set("Objective_" + std::to_string(o), Engine::Hashtable{{"Found", 1}, {"MaxClueIdx", o + 1}});
        // The literal's type picks the converters' branch: 24 is stored as an int, 12.5f + ... as
        // a float. For m = 3 the map gets UL 20, MapState 3 and BestTime 298.25.
        Engine::Hashtable map{
            {"UL", 17 + m},
            {"MapState", m % 4},
            {"CurrentTime", 12.5f + static_cast<float>(m) * 0.37f},
            {"BestTime", 301.25f - static_cast<float>(m)},
            {"CharacterObjectiveCount", 24},
            {"EcoCitizenObjectiveCount", 9},
            {"Name", "Map number " + std::to_string(m) + " of the port city"},
            {"Visits", Engine::ArrayList{1, 2, 3, 5, 8}},
            {"Objectives", objectives},
        };
        maps.Set("Map_" + std::to_string(m), map);
    }
    return Engine::Hashtable{{"Maps", Engine::Hashtable{{"Rev", 0}, {"Value", maps}}},
                             {"FileRevision", Engine::Hashtable{{"Rev", 0}, {"Value", 10}}}};
}

// Copies the table depth first into a tree the peer can dump. Keys go through ToString because
// JSON member names must be text; two keys with the same text would collapse into one member, the
// later value winning.
nlohmann::json ToNlohmann(const Value& v)
{
    switch (v.Kind())
    {
    case Engine::ValueKind::Table:
    {
        // Made explicitly as an object, so that an empty table stays {} and does not become null;
        // the list case does the same for [].
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, value] : v.As<Engine::Hashtable>())
            object[key.ToString()] = ToNlohmann(value);
        return object;
    }
    case Engine::ValueKind::List:
    {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& item : v.As<Engine::ArrayList>())
            array.push_back(ToNlohmann(item));
        return array;
    }
    case Engine::ValueKind::Int:
        return v.As<int>();
    case Engine::ValueKind::Float:
        // Widening keeps the float's exact value: 301.25 stays short, but a float near 12.87
        // carries its rounding into the double and is dumped with more digits.
        return static_cast<double>(v.As<float>());
    // Only the map's name gets here. A kind added to MakeSave without its own case would become a
    // JSON string in both peers.
    default:
        return v.ToString();
    }
}

// Fills out in place, as RapidJSON values can be moved but not copied. The allocator must belong
// to the document that will hold out, since the nested values and strings live in its memory.
void ToRapid(const Value& v, rapidjson::Value& out, rapidjson::Document::AllocatorType& allocator)
{
    switch (v.Kind())
    {
    case Engine::ValueKind::Table:
        out.SetObject();
        for (const auto& [key, value] : v.As<Engine::Hashtable>())
        {
            rapidjson::Value member;
            ToRapid(value, member, allocator);
            // The key text is a temporary, so it is copied into the allocator; member is moved in
            // and left null. AddMember does not look for an existing name, so equal keys would
            // both be kept.
            out.AddMember(rapidjson::Value(key.ToString().c_str(), allocator), member, allocator);
        }
        return;
    case Engine::ValueKind::List:
        out.SetArray();
        for (const auto& item : v.As<Engine::ArrayList>())
        {
            rapidjson::Value element;
            ToRapid(item, element, allocator);
            out.PushBack(element, allocator);
        }
        return;
    case Engine::ValueKind::Int:
        out.SetInt(v.As<int>());
        return;
    case Engine::ValueKind::Float:
        out.SetDouble(v.As<float>());
        return;
    default:
        out.SetString(v.ToString().c_str(), allocator);
        return;
    }
}

// Members are initialised in declaration order, and text, nlohmann and bytes are all made from
// table, so table must stay first.
struct Data
{
    Engine::Hashtable table = MakeSave();
    std::string text = *QBTools::CollectionSerializer::ToJson(table, true);
    nlohmann::json nlohmann = ToNlohmann(table);
    rapidjson::Document rapid;
    std::vector<uint8_t> bytes = QBTools::TypedBinarySerializer::ToBinary(table);

    Data() { ToRapid(table, rapid, rapid.GetAllocator()); }
};

// Built on the first call and then shared read-only. Each benchmark calls it before its loop, so
// the building is never timed.
const Data& Save()
{
    static const Data data;
    return data;
}

void Ours_WriteJson(benchmark::State& state)
{
    const Data& d = Save();
    for (auto _ : state)
        benchmark::DoNotOptimize(QBTools::CollectionSerializer::ToJson(d.table, true));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.text.size()));
}

void Nlohmann_WriteJson(benchmark::State& state)
{
    const Data& d = Save();
    // One tab per level, the same indent the RapidJSON writer is given.
    for (auto _ : state)
        benchmark::DoNotOptimize(d.nlohmann.dump(1, '\t'));
    // The rate counts our own text's size, not the length of this dump, so the JSON writers' rates
    // differ by time alone.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.text.size()));
}

void RapidJson_WriteJson(benchmark::State& state)
{
    const Data& d = Save();
    for (auto _ : state)
    {
        // A new buffer for each pass keeps its growth in the timing, as dump also builds a new
        // string each time.
        rapidjson::StringBuffer buffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
        writer.SetIndent('\t', 1);
        d.rapid.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.text.size()));
}

void Ours_ReadJson(benchmark::State& state)
{
    const Data& d = Save();
    // The parsed table is a temporary, so releasing it is timed along with the parsing.
    for (auto _ : state)
        benchmark::DoNotOptimize(QBTools::CollectionSerializer::HashtableFromJson(d.text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.text.size()));
}

void Nlohmann_ReadJson(benchmark::State& state)
{
    const Data& d = Save();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(d.text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.text.size()));
}

void RapidJson_ReadJson(benchmark::State& state)
{
    const Data& d = Save();
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse(d.text.c_str(), d.text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.text.size()));
}

void Ours_WriteTaggedBinary(benchmark::State& state)
{
    const Data& d = Save();
    for (auto _ : state)
        benchmark::DoNotOptimize(QBTools::TypedBinarySerializer::ToBinary(d.table));
    // Counted in tagged bytes, so compare this with the JSON benchmarks by time, not by bytes per
    // second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes.size()));
}

void Ours_ReadTaggedBinary(benchmark::State& state)
{
    const Data& d = Save();
    for (auto _ : state)
        benchmark::DoNotOptimize(QBTools::TypedBinarySerializer::ParseBinaryHashtable(d.bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes.size()));
}

// The peer of the binary form: copying its bytes into a new buffer, as a reader that needs no decoding would.
void Memcpy_TaggedBinaryBytes(benchmark::State& state)
{
    const Data& d = Save();
    for (auto _ : state)
    {
        // The vector zeroes its bytes before the copy, so the time covers an allocation and a fill
        // besides the memcpy.
        std::vector<uint8_t> copy(d.bytes.size());
        std::memcpy(copy.data(), d.bytes.data(), d.bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.bytes.size()));
}

} // namespace

// The function names become the reported names, which --benchmark_filter matches.
BENCHMARK(Ours_WriteJson);
BENCHMARK(Nlohmann_WriteJson);
BENCHMARK(RapidJson_WriteJson);
BENCHMARK(Ours_ReadJson);
BENCHMARK(Nlohmann_ReadJson);
BENCHMARK(RapidJson_ReadJson);
BENCHMARK(Ours_WriteTaggedBinary);
BENCHMARK(Ours_ReadTaggedBinary);
BENCHMARK(Memcpy_TaggedBinaryBytes);
