// Envelopes of any bytes handed to the local user of a single-device context manager, with the context state
// machine and the test message family installed: never a read outside the input, never an exception, nothing left
// queued after the frame pass. The first byte picks the settings; the rest is the envelope:
//   bit 0  checksums on          bit 2  the Gaming state pushed
//   bit 1  NonTyped bodies       bit 3  a client device, the envelope coming from the server user
// QUORVANE_FUZZ_SEEDS=<folder> writes a few valid envelopes of every message of the family there, as a start corpus.

#include "engine/io/FileSystem.h"
#include "framework/context/ContextManager.h"
#include "framework/context/NetData.h"
#include "framework/context/UserContext.h"
#include "framework/core/Singleton.h"
#include "fuzz/FuzzSupport.h"
#include "tests/framework/context/TestMessages.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace QBTools;

namespace
{

struct Settings
{
    bool checksum;
    bool nonTyped;
    bool gaming;
    bool client;
};

Settings Decode(uint8_t bits)
{
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
}

// Fresh users and a fresh context state machine for every input, so that an input replays alone.
Engine::Ptr<UserContext> Prepare(const Settings& settings)
{
    const Engine::Ptr<ContextManager> manager = Singleton<ContextManager>::Instance();
    manager->ClearContextes();
    MessageBase::SetChecksum(settings.checksum);
    MessageBuilder::SetBinaryFormat(settings.nonTyped ? EBinaryFormat::NonTyped : EBinaryFormat::Typed);
    Engine::Ptr<UserContext> from;
    if (settings.client)
    {
        manager->CreateUserContext(false, true, EPlayerType::Human, true);
        from = manager->CreateUserContext(true, false, EPlayerType::Human, true);
    }
    else
    {
        manager->AddDefaultUserContext(EPlayerType::Human, EPlayerType::Human);
        from = manager->LocalUser();
    }
    if (settings.gaming) manager->SetState(EContextState::Gaming, FSM::EStack::Push);
    return from;
}

void WriteSeeds(const std::string& folder)
{
    Engine::FileSystem::CreateDirectories(folder);
    int count = 0;
    for (int bits = 0; bits < 16; ++bits)
    {
        const Settings settings = Decode(static_cast<uint8_t>(bits));
        Prepare(settings);
        std::vector<Engine::Ptr<MessageBase>> messages{
            Engine::New<ContextTests::MoveMessage>(), Engine::New<ContextTests::EveryKindMessage>(),
            Engine::New<ContextTests::DeepMessage>(), Engine::New<ContextTests::EndSyncTestMessage>(),
            Engine::New<ContextTests::RequestMessage>()};
        NetData envelope(UserContext::s_GameReference);
        for (size_t i = 0; i < messages.size(); ++i)
        {
            messages[i]->SetNetDirection(i == 4 ? ENetDirection::ClientToServer : ENetDirection::ServerToClient);
            messages[i]->SetSequenceId(static_cast<uint8_t>(i));
            envelope.PushData(messages[i]->ToObjectList());
        }
        const Engine::ByteArray bytes = envelope.Serialize();
        std::string seed(1, static_cast<char>(bits));
        seed.append(bytes.begin(), bytes.end());
        Engine::FileSystem::WriteFileAtomic(folder + "/seed" + std::to_string(count++), seed);
    }
}

bool Once()
{
    QuorvaneFuzz::Setup();
    ContextTests::InstallTestFactories();
    // The send log exercises the list text of every message sent on.
    QBLog::EnableLogType(ContextManager::c_NetTag, true);
    if (const char* folder = std::getenv("QUORVANE_FUZZ_SEEDS")) WriteSeeds(folder);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = Once();
    (void)ready;
    if (size == 0) return 0;
    const Engine::Ptr<UserContext> from = Prepare(Decode(data[0]));
    const Engine::Ptr<ContextManager> manager = Singleton<ContextManager>::Instance();
    const Engine::Ptr<UserContext> local = manager->LocalUser();
    ContextTests::Executed().clear();

    local->ReceiveData(UserContext::s_GameReference, Engine::ByteArray(std::vector<uint8_t>(data + 1, data + size)),
                       from);
    manager->FrameUpdate();
    QuorvaneFuzz::Check(manager->QueuedMessageCount() == 0);
    return 0;
}
