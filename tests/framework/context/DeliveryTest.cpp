// Message delivery: queues, envelopes, the single-device round trip, sequence numbers, bad bytes; player data.

#include "framework/context/ContextBaseState.h"
#include "tests/framework/context/ContextFixture.h"

#include <gmock/gmock.h>

#include <functional>

using namespace QBTools;
using Engine::ArrayList;
using Engine::Value;

namespace ContextTests
{

namespace
{

// A user that counts the envelopes it receives and may leave the game on its first message.
class RecordingUser : public UserContext
{
public:
    void ReceiveData(const std::string& reference, const Engine::ByteArray& buffer,
                     const Engine::Ptr<INetworkable>& from) override
    {
        // Counted before the base class looks at the bytes, so envelopes that it refuses count
        // too.
        ++m_Envelopes;
        UserContext::ReceiveData(reference, buffer, from);
    }
    void ReceiveMessage(const Engine::Ptr<MessageBase>& msg) override
    {
        UserContext::ReceiveMessage(msg);
        // Leaving after the base call lets the current message run first; the rest of the same
        // envelope then meets a manager without users.
        if (m_LeaveOnMessage) OnLeave();
    }
    int m_Envelopes = 0;
    bool m_LeaveOnMessage = false;
};

class DeliveryTest : public ContextFixture
{
protected:
    DeliveryTest()
    {
        // Must be in place before a test makes its first user, because Local() casts to
        // RecordingUser and reads the fields of that class.
        ContextManager::UserContextCreator() = [] { return Engine::Ptr<UserContext>(Engine::New<RecordingUser>()); };
    }

    Engine::Ptr<RecordingUser> Local() const { return Manager()->LocalUser().As<RecordingUser>(); }

    // A client device: the local user (id 0) and the server user (id 1) on another device, in the Gaming state, with
    // the sequence started at `first` when given.
    Engine::Ptr<UserContext> ClientOf(std::optional<uint8_t> first)
    {
        // Clearing first restarts the user ids and forgets the sequence, so a test can call this
        // once for each case and start afresh.
        Manager()->ClearContextes();
        // The order of the two creations matters: the local user has to get id 0 and the server id
        // 1, the sender that ServerMove writes into its lists.
        Manager()->CreateUserContext(false, true, EPlayerType::Human, true);
        const Engine::Ptr<UserContext> server = Manager()->CreateUserContext(true, false, EPlayerType::Human, true);
        Manager()->SetState(EContextState::Gaming, FSM::EStack::Push);
        // The first message from the server sets the starting number. It also runs its Move, which
        // is why Executed is emptied afterwards.
        if (first) Receive({ServerMove(*first)}, server);
        Executed().clear();
        return server;
    }

    // The list of a Move that the server sent with that sequence id.
    static ArrayList ServerMove(uint8_t sequenceId, int cell = 3)
    {
        auto move = Engine::New<MoveMessage>();
        move->m_Cell = cell;
        move->SetSenderId(1);
        move->SetNetDirection(ENetDirection::ServerToClient);
        move->SetSequenceId(sequenceId);
        // Takes in all the values set above. For id 8 the list is [2, 0] for the kind, [1, 1] for
        // sender and direction, the body starting with the cell, and [1, 8] for the sequence flag
        // and number.
        return move->ToObjectList();
    }

    void Receive(std::initializer_list<ArrayList> lists, const Engine::Ptr<UserContext>& from)
    {
        // The user passed as `from` decides whether the sequence is checked, whatever sender the
        // lists name.
        Local()->ReceiveData(UserContext::s_GameReference, Envelope(lists), from);
    }
};

} // namespace

TEST_F(DeliveryTest, RetainedMessagesTravelTogetherOtherwiseEachSendFlushes)
{
    const Engine::Ptr<UserContext> user = SingleDeviceServer();
    Manager()->SetState(EContextState::Gaming, FSM::EStack::Push);
    auto first = Engine::New<MoveMessage>();
    first->m_Cell = 1;
    auto second = Engine::New<MoveMessage>();
    second->m_Cell = 2;

    user->SendMessage(first, false);
    user->SendMessage(second, false);
    // Messages are retained unless switched off, so both sends have only queued so far.
    EXPECT_TRUE(Executed().empty());
    EXPECT_EQ(Manager()->QueuedMessageCount(), 2u);
    Manager()->FrameUpdate();
    EXPECT_EQ(Local()->m_Envelopes, 1);
    EXPECT_EQ(Executed(), (std::vector<std::string>{"Move 1 from 0", "Move 2 from 0"}));
    EXPECT_EQ(Manager()->SequenceId(), 2) << "the server numbered both";

    Executed().clear();
    // From here on a send delivers before it returns, without waiting for a frame pass.
    Manager()->SetRetainMessages(false);
    user->SendMessage(first, false);
    EXPECT_EQ(Executed(), std::vector<std::string>{"Move 1 from 0"});
    user->SendMessage(second, false);
    // One envelope carried both messages in the frame pass, and each direct send added its own: 1
    // + 1 + 1.
    EXPECT_EQ(Local()->m_Envelopes, 3);
    EXPECT_EQ(Manager()->QueuedMessageCount(), 0u);
}

TEST_F(DeliveryTest, AClientRequestComesBackFromTheLocalServerInTheSameFramePass)
{
    const Engine::Ptr<UserContext> user = SingleDeviceServer();
    // With true the message goes out as a request to the server: direction 0 and no sequence
    // number in the list logged below.
    user->SendMessage(Engine::New<RequestMessage>(), true);
    EXPECT_TRUE(m_Log.Contains("CtxMsg - SendMessage: RequestMessage - [[0, 0], [0, 0], [], [0]]"));
    EXPECT_TRUE(Executed().empty());

    Manager()->FrameUpdate();
    EXPECT_EQ(Executed(), std::vector<std::string>{"Request from 0"});
    EXPECT_EQ(Local()->m_Envelopes, 2) << "to the server, then to everybody";
    // The server's answer has the same kind and sender, but direction 1 and the sequence flag with
    // number 0, the first one given out.
    EXPECT_TRUE(m_Log.Contains("CtxMsg - SendMessage: RequestMessage - [[0, 0], [0, 1], [], [1, 0]]"));
    EXPECT_EQ(Manager()->QueuedMessageCount(), 0u);
    EXPECT_FALSE(m_Log.Contains("Unhandled message"));

    // Nothing is logged under "CtxMsg" while the type is off.
    m_Log.Clear();
    QBLog::EnableLogType("CtxMsg", false);
    user->SendMessage(Engine::New<RequestMessage>(), true);
    EXPECT_FALSE(m_Log.Contains("SendMessage"));
}

TEST_F(DeliveryTest, EnvelopesForOtherDevicesAreBuiltAndDropped)
{
    // With false as the last argument SingleDevice is false, and what leaves the queue does not
    // come back to the local user.
    Manager()->CreateUserContext(true, true, EPlayerType::Human, false);
    EXPECT_FALSE(Manager()->SingleDevice());
    Manager()->LocalUser()->SendMessage(Engine::New<RequestMessage>(), true);
    Manager()->FrameUpdate();
    EXPECT_EQ(Local()->m_Envelopes, 0);
    // The empty queue shows that the request was taken out and dropped, not that it is still
    // waiting.
    EXPECT_EQ(Manager()->QueuedMessageCount(), 0u);

    // A direction outside the four is refused before any queue.
    auto odd = Engine::New<MoveMessage>();
    odd->SetNetDirection(static_cast<ENetDirection>(7));
    Manager()->SendMessage(odd);
    EXPECT_TRUE(m_Log.Contains("Unhandled NetDirection: 7"));
    EXPECT_EQ(Manager()->QueuedMessageCount(), 0u);
}

TEST_F(DeliveryTest, AClientAcceptsTheServersMessagesInSequence)
{
    const struct
    {
        // Held as int so that traces print numbers rather than characters. Each value is cast to a
        // byte when sent and also serves as the cell.
        std::vector<int> ids;
        // One entry for each id. In {3, 5, 4} the 3 starts the sequence, 5 is refused because 4 is
        // awaited, and since a refusal does not move the counter, 4 is then accepted.
        std::vector<bool> accepted;
        // The awaited number is logged before it wraps: after 255 the text says 256, although the
        // id that is accepted next is 0.
        const char* line; // nullptr: no sequence error
    } cases[] = {
        {{7, 8, 9}, {true, true, true}, nullptr},
        {{255, 0}, {true, true}, nullptr},
        {{3, 5, 4},
         {true, false, true},
         "Sequence received: 5 awaited: 4 message: ContextTests.MoveMessage\nThis "
         "error might be due to a null ref"},
        {{255, 5}, {true, false}, "Sequence received: 5 awaited: 256 message: ContextTests.MoveMessage"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        // Without a starting number the first id from the server is taken, whatever it is.
        const Engine::Ptr<UserContext> server = ClientOf(std::nullopt);
        m_Log.Clear();
        for (size_t i = 0; i < c.ids.size(); ++i)
        {
            // Emptied for each message, so the size below is 1 if this one ran and 0 if it was
            // refused.
            Executed().clear();
            Receive({ServerMove(static_cast<uint8_t>(c.ids[i]), c.ids[i])}, server);
            EXPECT_EQ(Executed().size(), c.accepted[i] ? 1u : 0u) << c.ids[i];
        }
        EXPECT_EQ(m_Log.Contains("Sequence received"), c.line != nullptr);
        if (c.line)
        {
            EXPECT_TRUE(m_Log.Contains(c.line));
        }
        EXPECT_TRUE(Manager()->SequenceInitialized());
    }

    // Only what comes from the server (or from nobody) is checked.
    ClientOf(3);
    // The list names the server as sender, but it comes from the local user, so 9 runs although 4
    // is awaited, and the counter stays at 3.
    Receive({ServerMove(9)}, Manager()->LocalUser());
    EXPECT_EQ(Executed().size(), 1u);
    EXPECT_EQ(Manager()->SequenceId(), 3);
    // A null origin is checked like the server: the same 9 is refused now.
    Local()->ReceiveData(UserContext::s_GameReference, Envelope({ServerMove(9)}), nullptr);
    EXPECT_TRUE(m_Log.Contains("Sequence received: 9 awaited: 4"));
}

TEST_F(DeliveryTest, BadEnvelopesAndListsAreDroppedWithTheSequenceUnchanged)
{
    const auto corrupt = [](const std::function<void(const ArrayList&)>& change)
    {
        // Number 8 is what is awaited after ClientOf(7), so the one change made to this list is
        // the sole reason for a refusal.
        const ArrayList list = ServerMove(8);
        // Works in place: copies of an ArrayList share their items, so the change shows in the
        // list that is packed next.
        change(list);
        return Envelope({list});
    };
    // Picks one of the four parts: 0 the ids, 1 the routing, 2 the body, 3 the sequence. The part
    // is shared with the message list, so editing it edits the message.
    const auto part = [](int index) { return [index](const ArrayList& l) { return l[index].As<ArrayList>(); }; };
    struct Case
    {
        const char* name;
        Engine::ByteArray bytes;
        // Pieces of log text, each of which has to appear.
        std::vector<const char*> lines;
    };
    // Made in the format under test.
    const auto makeCases = [&]() -> std::vector<Case>
    {
        // The cases go from the outside in: the bytes, the root, an item, then the parts of a
        // message. Faults in the ids leave no message to build; once the ids have named one, later
        // faults are logged as malformed with its class name.
        return {
            {"bytes that do not parse",
             Engine::ByteArray{4, 0, 0, 0, 0, 9},
             {"NetData.ExtractListFromMessage - error detected in byte buffer: GameRef",
              "UserContext.ReceiveData failed to extract datas - reference: GameRef - buffer: System.Byte[]"}},
            {"no bytes",
             Engine::ByteArray(nullptr),
             {"NetData.ExtractListFromMessage - error detected in byte buffer"}},
            {"a root that is no list",
             Engine::ByteArray(TypedBinarySerializer::ToBinary(Engine::Hashtable{{"a", 1}})),
             {"UserContext.ReceiveData failed to extract datas"}},
            {"an empty list",
             Envelope({}),
             {"NetData.ExtractListFromMessage - a message without body was received as: GameRef"}},
            {"an item that is no list",
             Engine::ByteArray(TypedBinarySerializer::ToBinary(ArrayList{5})),
             {"MessageBuilder.RecreateMessage - vals is null or empty", "Unhandled message: null - message: "}},
            {"three parts",
             corrupt([](const ArrayList& l) { l.RemoveAt(3); }),
             {"at idx 3 but list contains 3 objects", "Malformed message dropped: ContextTests.MoveMessage"}},
            {"ids that are no list",
             corrupt([](const ArrayList& l) { l.Set(0, 2); }),
             {"Unhandled message: [2, [1, 1]"}},
            {"an id that is no integer",
             corrupt([&](const ArrayList& l) { part(0)(l).Set(1, "Move"); }),
             {"the given ID is not an enum value (System.String) at idx(1)", "Unhandled message: "}},
            {"a negative id",
             corrupt([&](const ArrayList& l) { part(0)(l).Set(1, -2); }),
             {"the given ID is not an enum value (System.Int32) at idx(1)"}},
            {"a missing id",
             corrupt([&](const ArrayList& l) { part(0)(l).RemoveAt(1); }),
             {"No new Id to read, unable to rebuild message: 1 / 1"}},
            {"an unknown category",
             corrupt([&](const ArrayList& l) { part(0)(l).Set(0, 9); }),
             {"Unhandled message: [[9, 0]"}},
            {"routing that is no list",
             corrupt([](const ArrayList& l) { l.Set(1, "x"); }),
             {"Trying to pop object of type 'System.Int32' at idx 0 but list is null", "Malformed message dropped"}},
            {"a body too short",
             corrupt([&](const ArrayList& l) { l.Set(2, ArrayList{3}); }),
             {"Malformed message dropped: ContextTests.MoveMessage"}},
            {"a sequence flag without its id",
             corrupt([&](const ArrayList& l) { part(3)(l).RemoveAt(1); }),
             {"Trying to pop object of type 'System.Byte' at idx 1 but list contains 1 objects",
              "Malformed message dropped"}},
        };
    };
    for (const EBinaryFormat format : {EBinaryFormat::Typed, EBinaryFormat::NonTyped})
    {
        // Has to come before makeCases, whose Envelope calls serialize at once; cases made earlier
        // would hold bytes of the other format.
        MessageBuilder::SetBinaryFormat(format);
        for (const Case& c : makeCases())
        {
            SCOPED_TRACE(std::string(c.name) + " - " + Engine::EnumName(format));
            const Engine::Ptr<UserContext> server = ClientOf(7);
            m_Log.Clear();
            // Passes the raw bytes, because Receive would pack well-formed lists into a new
            // envelope.
            Local()->ReceiveData(UserContext::s_GameReference, c.bytes, server);
            for (const char* line : c.lines)
                EXPECT_TRUE(m_Log.Contains(line)) << line << "\n" << ::testing::PrintToString(m_Log.Texts());
            EXPECT_TRUE(Executed().empty());
            // Most broken lists carry number 8. Had one moved the counter, the good message with 8
            // sent next would be refused, as 9 would be awaited.
            EXPECT_EQ(Manager()->SequenceId(), 7);
            EXPECT_FALSE(m_Log.Contains("Sequence received"));
            // The next message in sequence still goes through.
            Receive({ServerMove(8)}, server);
            EXPECT_EQ(Executed().size(), 1u);
        }
    }

    // The bytes are well formed here; the reference alone causes the refusal.
    Local()->ReceiveData("Other", Envelope({ServerMove(8)}), nullptr);
    EXPECT_TRUE(m_Log.Contains("Unknow message reference: Other"));
}

TEST_F(DeliveryTest, AMessageWhoseChecksumDoesNotMatchIsDropped)
{
    // Switched on before the first list is built, so that the lists made here carry a checksum for
    // the receiver to compare.
    MessageBase::SetChecksum(true);
    const Engine::Ptr<UserContext> server = ClientOf(7);
    const ArrayList list = ServerMove(8);
    // Changes the cell from 3 to 4 after the checksum was taken. The body still has the right
    // shape, so nothing but the checksum can reveal it.
    list[2].As<ArrayList>().Set(0, 4);
    Receive({list}, server);
    EXPECT_TRUE(m_Log.Contains("Checksum failed on message: ContextTests.MoveMessage"));
    EXPECT_TRUE(Executed().empty());
    EXPECT_EQ(Manager()->SequenceId(), 7);
    // The untouched message with the same number is accepted, since the dropped one did not use it
    // up.
    Receive({ServerMove(8)}, server);
    EXPECT_EQ(Executed().size(), 1u);
}

TEST_F(DeliveryTest, ItemsAfterTheUserLeftFindNoManager)
{
    const Engine::Ptr<UserContext> server = ClientOf(std::nullopt);
    // Kept in a pointer because the manager has no local user left once the server has gone, and
    // the last step still needs this one.
    const Engine::Ptr<RecordingUser> local = Local();
    // Messages run through the user they came from: the server, whose leaving ends the game.
    server.As<RecordingUser>()->m_LeaveOnMessage = true;
    Receive({ServerMove(1), ServerMove(2)}, server);
    // The first Move ran and the server left right after it, so the second, though in the same
    // envelope and next in sequence, did not run.
    EXPECT_EQ(Executed().size(), 1u);
    EXPECT_TRUE(Manager()->Contextes().empty());
    EXPECT_TRUE(m_Log.Contains("UserContext.ReceiveData failed - ContextManager is null: GameRef - buffer: "
                               "System.Byte[]"));
    m_Log.Clear();
    local->ReceiveData(UserContext::s_GameReference, Envelope({ServerMove(3)}), server);
    EXPECT_TRUE(m_Log.Lines().empty()) << "a user shut down ignores envelopes";
}

TEST_F(DeliveryTest, PingsAreSmoothedOverTheLastThree)
{
    // Const fixes the handle and not its entries, so the setters below can be called on it.
    const PlayerData data;
    int updates = 0;
    data.PingUpdated().Add([&] { ++updates; });
    EXPECT_EQ(data.PingAsMilliseconds(), 30);
    data.SetPing(0);
    EXPECT_EQ(data.PingAsMilliseconds(), 1) << "raised to 1";
    data.ResetPing();
    for (const int ping : {10, 20, 40})
        data.SetPing(ping);
    // (10 + 20 + 40) / 3 is 23.3, cut to 23. The sample of 1 from before the reset has no part in
    // it.
    EXPECT_EQ(data.PingAsMilliseconds(), 23);
    EXPECT_TRUE(data.ReachLastPingCount());
    data.SetPing(100);
    // The oldest sample, 10, drops out: (20 + 40 + 100) / 3 is 53.3, cut to 53.
    EXPECT_EQ(data.PingAsMilliseconds(), 53);
    // Derived from the whole milliseconds, 53 / 1000; the uncut mean would give about 0.0533 and
    // fail.
    EXPECT_FLOAT_EQ(data.PingAsSeconds(), 0.053f);
    data.ResetPing();
    EXPECT_EQ(data.PingAsMilliseconds(), 30);
    EXPECT_FALSE(data.ReachLastPingCount());
    data.SetPing(7);
    EXPECT_EQ(data.PingAsMilliseconds(), 7) << "only the sample since the reset counts";
    // Six SetPing calls and two resets each raise the event once; reading the ping does not.
    EXPECT_EQ(updates, 8);

    // Every user's ping goes back to the default with a sync message made to reset it.
    const Engine::Ptr<UserContext> user = SingleDeviceServer();
    user->PlayerDatas().SetPing(90);
    // Executed on the spot, without a trip through the queue or an envelope.
    SyncMessage(true).Execute();
    EXPECT_EQ(user->PlayerDatas().PingAsMilliseconds(), 30);
}

TEST_F(DeliveryTest, PlayerDataStoresItsEntriesWithTheirTypes)
{
    const PlayerData data;
    EXPECT_EQ(data.Id(), -1);
    // Depends on the Id() call above: that read put the default into the table, where this lookup
    // finds it.
    EXPECT_EQ(data.Get(PlayerData::Key(PlayerData::EPlayerData::Id)), Value(-1)) << "the default is stored";
    EXPECT_TRUE(data.IsDirty());
    data.SetName("Estelle");
    data.SetSkillPoint(12);
    EXPECT_TRUE(data.Get(PlayerData::Key(PlayerData::EPlayerData::Name)).Is<StringUtf16>());
    // The brackets hold the skill points and the ping, which is the default 30 as no sample was
    // given.
    EXPECT_EQ(data.ToString(), "Estelle(12 - 30)");
    data.SetValue(PlayerData::EPlayerData::Name, "Noé");
    EXPECT_EQ(data.Name(), "Noé") << "a text set as an entry is stored as UTF-16 text too";
    data.CustomProperties().Set("Hat", 1);
    EXPECT_EQ(data.CustomProperties().Get("Hat"), Value(1)) << "the table made on first read is kept";

    // A copy from a table converts the name; the tagged binary form writes it as UTF-16.
    const PlayerData copy(Engine::Hashtable{{3, "Marius"}, {4, 5}});
    // Keys 3 and 4 of the source table are the name and the skill points, as this read and the
    // next show.
    EXPECT_EQ(copy.Name(), "Marius");
    EXPECT_EQ(copy.ToString(), "Marius(5 - 30)");
    const auto bytes = TypedBinarySerializer::ToBinary(Value(copy));
    const Value name = TypedBinarySerializer::ParseBinary(bytes).Get(3);
    EXPECT_TRUE(name.Is<StringUtf16>());
    // A UTF-16 text and a plain one compare equal when their characters match, so the type needs
    // its own check above.
    EXPECT_EQ(name, Value("Marius"));
    EXPECT_EQ(Value(copy).TypeName(), "QBTools.PlayerData");
}

} // namespace ContextTests
