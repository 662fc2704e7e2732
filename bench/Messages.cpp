// A message of 100 ints, 100 floats and 20 3D vectors in its two body formats, NonTyped (numbers in two side arrays)
// against Typed (every value tagged), through the four steps of a delivery: ToObjectList, Serialize (the envelope's
// bytes), Unserialize and Rebuild. The "bytes" counter is the envelope's size. NonTyped is meant to give fewer bytes
// and to be no slower at any step (last Release run: 1122 against 1318 bytes; 6.0 against 10.5 us, 0.52 against
// 0.57 us, 0.99 against 2.7 us and 1.8 against 3.6 us).

#include "engine/runtime/Application.h"
#include "framework/context/ContextManager.h"
#include "framework/context/GameMessage.h"
#include "framework/context/NetData.h"
#include "framework/context/UserContext.h"
#include "framework/core/Singleton.h"

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

namespace
{

using namespace QBTools;

class BenchMessage : public GameMessage
{
public:
    BenchMessage()
    {
        for (int i = 0; i < 100; ++i)
        {
            m_Ints[static_cast<size_t>(i)] = i * 1009 - 50000;
            m_Floats[static_cast<size_t>(i)] = static_cast<float>(i) * 0.37f - 12.0f;
        }
        for (int i = 0; i < 20; ++i)
            m_Vectors[static_cast<size_t>(i)] =
                Engine::Vector3(static_cast<float>(i), 0.5f * static_cast<float>(i), -1);
    }
    void PushRecreationIds(const Engine::ArrayList& list) override
    {
        GameMessage::PushRecreationIds(list);
        PushObject(list, 0);
    }
    void PushMessage(const Engine::ArrayList& list) override
    {
        for (const int32_t v : m_Ints)
            PushObject(list, v);
        for (const float v : m_Floats)
            PushObject(list, v);
        for (const Engine::Vector3& v : m_Vectors)
            PushObject(list, v);
    }
    void RebuildMessage(const Engine::ArrayList& list) override
    {
        for (int32_t& v : m_Ints)
            v = PopObject<int32_t>(list);
        for (float& v : m_Floats)
            v = PopObject<float>(list);
        for (Engine::Vector3& v : m_Vectors)
            v = PopObject<Engine::Vector3>(list);
    }

    std::array<int32_t, 100> m_Ints{};
    std::array<float, 100> m_Floats{};
    std::array<Engine::Vector3, 20> m_Vectors{};
};

// The manager the messages take, made once without the controller manager and its save file.
void Setup()
{
    static const bool done = []
    {
        Engine::Application::SetPersistentDataPath(
            (std::filesystem::temp_directory_path() / "quorvane-bench-messages").string());
        ContextManager::s_UseControllerManager() = false;
        Singleton<ContextManager>::Instance();
        MessageBuilder::RecreateGameMessage() = [](const Engine::ArrayList&, const Engine::ArrayList&, int)
        { return Engine::Ptr<MessageBase>(Engine::New<BenchMessage>()); };
        return true;
    }();
    (void)done;
}

Engine::ByteArray EnvelopeOf(const Engine::ArrayList& list)
{
    NetData envelope(UserContext::s_GameReference);
    envelope.PushData(list);
    return envelope.Serialize();
}

// Every step gets the same message in the format under test and reports the envelope's size.
template <EBinaryFormat Format>
struct Fixture
{
    Engine::Ptr<BenchMessage> message;
    Engine::ArrayList list = nullptr;
    Engine::ByteArray bytes = nullptr;

    explicit Fixture(benchmark::State& state)
    {
        Setup();
        MessageBuilder::SetBinaryFormat(Format);
        message = Engine::New<BenchMessage>();
        list = message->ToObjectList();
        bytes = EnvelopeOf(list);
        state.counters["bytes"] = static_cast<double>(bytes.Length());
    }
};

template <EBinaryFormat Format>
void ToObjectList(benchmark::State& state)
{
    Fixture<Format> f(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.message->ToObjectList());
}

template <EBinaryFormat Format>
void Serialize(benchmark::State& state)
{
    Fixture<Format> f(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(EnvelopeOf(f.list));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.Length()));
}

template <EBinaryFormat Format>
void Unserialize(benchmark::State& state)
{
    Fixture<Format> f(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(NetData::Unserialize(f.bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes.Length()));
}

template <EBinaryFormat Format>
void Rebuild(benchmark::State& state)
{
    Fixture<Format> f(state);
    const Engine::ArrayList received = NetData::Unserialize(f.bytes)[0].template As<Engine::ArrayList>();
    const auto target = Engine::New<BenchMessage>();
    for (auto _ : state)
    {
        target->Rebuild(received);
        benchmark::DoNotOptimize(target->m_Ints[99]);
    }
}

BENCHMARK(ToObjectList<EBinaryFormat::NonTyped>)->Name("NonTyped_ToObjectList");
BENCHMARK(ToObjectList<EBinaryFormat::Typed>)->Name("Typed_ToObjectList");
BENCHMARK(Serialize<EBinaryFormat::NonTyped>)->Name("NonTyped_Serialize");
BENCHMARK(Serialize<EBinaryFormat::Typed>)->Name("Typed_Serialize");
BENCHMARK(Unserialize<EBinaryFormat::NonTyped>)->Name("NonTyped_Unserialize");
BENCHMARK(Unserialize<EBinaryFormat::Typed>)->Name("Typed_Unserialize");
BENCHMARK(Rebuild<EBinaryFormat::NonTyped>)->Name("NonTyped_Rebuild");
BENCHMARK(Rebuild<EBinaryFormat::Typed>)->Name("Typed_Rebuild");

} // namespace
