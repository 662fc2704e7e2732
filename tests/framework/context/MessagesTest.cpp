// Messages and their object lists: the four parts, the Typed and NonTyped bodies, pops, the builder's factories and
// the enumeration casts.

#include "framework/context/BatchingList.h"
#include "framework/context/MessageBase.h"
#include "framework/context/MessageBuilder.h"
#include "framework/core/FSMState.h"
#include "tests/framework/context/ContextFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

using namespace QBTools;
using Engine::ArrayList;
using Engine::Value;

namespace ContextTests
{

namespace
{

// A message whose body the test scripts.
class ScriptedMessage : public GameMessage
{
public:
    // Runs the script if one is set and otherwise pushes nothing, so an unscripted message has an
    // empty body. The message passes itself in, because PushObject is called on a message and a
    // script has no other hold on it.
    void PushMessage(const ArrayList& list) override
    {
        if (m_Push) m_Push(*this, list);
    }
    // Mirrors PushMessage: the script has to pop in the order in which the other side pushed.
    void RebuildMessage(const ArrayList& list) override
    {
        if (m_Pop) m_Pop(*this, list);
    }
    std::function<void(ScriptedMessage&, const ArrayList&)> m_Push;
    std::function<void(ScriptedMessage&, const ArrayList&)> m_Pop;
};

// The body part of a message's list.
ArrayList Body(const ArrayList& list)
{
    // Index 2 follows the ids (0) and the routing (1); the debug part comes last, at 3. The result
    // shares its storage with the message's list, so an edit made through it reaches that list
    // too.
    return list[2].As<ArrayList>();
}

class MessagesTest : public ContextFixture
{
protected:
    // Tests here change the builder's binary format, enumeration width and factories through
    // static calls, which would outlive the test that made them. Resetting in the destructor also
    // covers a test that an ASSERT ended early.
    ~MessagesTest() override { MessageBuilder::ResetForTests(); }
};

} // namespace

TEST_F(MessagesTest, TheFourPartsCarryIdsRoutingBodyAndDebug)
{
    // The numbers below can be read off these calls: sender 4 and direction ServerToClient give
    // the routing {4, 1}, and sequence id 9 gives the debug bytes {1, 9}, a set flag followed by
    // the id. The ids part {2, 0} comes from PushRecreationIds.
    auto move = Engine::New<MoveMessage>();
    move->SetSenderId(4);
    move->SetNetDirection(ENetDirection::ServerToClient);
    move->SetSequenceId(9);
    const ArrayList list = move->ToObjectList();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0].As<ArrayList>().ToVector(), (std::vector<Value>{2, 0})) << "Game, then Move, as ints";
    EXPECT_EQ(list[1].As<ArrayList>().ToVector(), (std::vector<Value>{4, 1}));
    EXPECT_EQ(list[3].As<ArrayList>().ToVector(), (std::vector<Value>{uint8_t(1), uint8_t(9)}));

    // Without a sequence id the debug part holds the flag alone; with checksums, the body's sum follows.
    MessageBase::SetChecksum(true);
    // This new message was given no sequence id, so its debug part is the byte 0 followed by the
    // sum, two entries in total. The sum is taken over the body part alone; ids and routing don't
    // enter it.
    const ArrayList plain = Engine::New<MoveMessage>()->ToObjectList();
    const ArrayList debug = plain[3].As<ArrayList>();
    ASSERT_EQ(debug.Count(), 2);
    EXPECT_EQ(debug[0], Value(uint8_t(0)));
    EXPECT_EQ(debug[1], Value(SystemExtensions::Checksum(Body(plain))));
}

TEST_F(MessagesTest, BodiesInBothFormatsRoundTripThroughTheTaggedBinaryForm)
{
    // Both rows describe a MoveMessage with its initial values. NonTyped gathers the numbers in
    // two arrays at the front: the ints hold the cell 3 and the flag as 1, the floats hold the
    // speed 1.5 and then the target's 1, 2, 3, and just the text stays an entry of its own. Typed
    // keeps five entries in push order, with the flag as the byte 1.
    const struct
    {
        EBinaryFormat format;
        std::vector<Value> body;
    } cases[] = {
        {EBinaryFormat::NonTyped, {Engine::IntArray{3, 1}, Engine::FloatArray{1.5f, 1, 2, 3}, "a"}},
        {EBinaryFormat::Typed, {3, 1.5f, "a", uint8_t(1), Engine::Vector3(1, 2, 3)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Engine::EnumName(c.format));
        MessageBuilder::SetBinaryFormat(c.format);
        const ArrayList body = Body(Engine::New<MoveMessage>()->ToObjectList());
        ASSERT_EQ(body.Count(), static_cast<int>(c.body.size()));
        for (int i = 0; i < body.Count(); ++i)
        {
            // Kinds are compared first, so a value stored at another width is reported as such and
            // not merely as unequal.
            EXPECT_EQ(body[i].Kind(), c.body[static_cast<size_t>(i)].Kind()) << i;
            // Number arrays are compared by their contents. The fixed indexes 0 and 1 hold because
            // the NonTyped row alone contains arrays, with the ints before the floats.
            if (body[i].Kind() == Engine::ValueKind::IntArray)
                EXPECT_EQ(body[i].As<Engine::IntArray>().Vector(), c.body[0].As<Engine::IntArray>().Vector());
            else if (body[i].Kind() == Engine::ValueKind::FloatArray)
                EXPECT_EQ(body[i].As<Engine::FloatArray>().Vector(), c.body[1].As<Engine::FloatArray>().Vector());
            else
                EXPECT_EQ(body[i], c.body[static_cast<size_t>(i)]) << i;
        }

        // The five fields all get values that differ from the initial ones, so a pop that is left
        // out or done in the wrong order can't go unnoticed behind a default.
        auto sent = Engine::New<MoveMessage>();
        sent->m_Cell = -8;
        sent->m_Speed = 0.75f;
        sent->m_Text = "b";
        sent->m_Flag = false;
        sent->m_Target = Engine::Vector3(4, 5, 6);
        // The receiving side is told nothing but the list: RecreateMessage picks the class from
        // the ids, then the body is popped into the new object. A result of another class would
        // fail the ASSERT below.
        const auto back = MessageBuilder::RecreateMessage(ThroughBytes(sent->ToObjectList())).As<MoveMessage>();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->m_Cell, -8);
        EXPECT_EQ(back->m_Speed, 0.75f);
        EXPECT_EQ(back->m_Text, "b");
        EXPECT_FALSE(back->m_Flag);
        EXPECT_EQ(back->m_Target, Engine::Vector3(4, 5, 6));
        EXPECT_FALSE(back->PopFailed());
    }
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(MessagesTest, EveryKindOfValueComesBackInBothFormatsWithChecksums)
{
    // Set before the lists are made, since it is ToObjectList that adds the sum and the rebuild
    // that compares it.
    MessageBase::SetChecksum(true);
    for (const EBinaryFormat format : {EBinaryFormat::Typed, EBinaryFormat::NonTyped})
    {
        SCOPED_TRACE(Engine::EnumName(format));
        MessageBuilder::SetBinaryFormat(format);
        auto sent = Engine::New<EveryKindMessage>();
        // These three differ from the initial values. The other fields go out as they are, and the
        // rebuilt object starts with the same values, but RebuildMessage overwrites each field
        // with what it popped, so a pop that gave a default would still show.
        sent->m_Byte = 7;
        sent->m_Colour = ETestColour::Green;
        sent->m_Double = -0.5;
        const auto back = MessageBuilder::RecreateMessage(ThroughBytes(sent->ToObjectList())).As<EveryKindMessage>();
        ASSERT_TRUE(back);
        // With checksums off SumChecked is true as well, as the test of the three-part list shows;
        // it says something here because the switch is on.
        EXPECT_TRUE(back->SumChecked());
        EXPECT_FALSE(back->PopFailed());
        EXPECT_TRUE(back->m_Bool);
        EXPECT_EQ(back->m_Byte, 7);
        EXPECT_EQ(back->m_Short, -1234);
        EXPECT_EQ(back->m_Int, 70000);
        EXPECT_EQ(back->m_Colour, ETestColour::Green);
        EXPECT_EQ(back->m_Float, 0.25f);
        EXPECT_EQ(back->m_Double, -0.5);
        EXPECT_EQ(back->m_Vector2, Engine::Vector2(4, 5));
        EXPECT_EQ(back->m_Vector3, Engine::Vector3(6, 7, 8));
        EXPECT_EQ(back->m_Text, "text");
        EXPECT_EQ(back->m_Utf16.Value(), "é");
        EXPECT_EQ(back->m_Bytes.Vector(), (std::vector<uint8_t>{9, 10}));
        EXPECT_EQ(back->m_Ints.Vector(), (std::vector<int32_t>{11, -12}));
        EXPECT_EQ(back->m_Floats.Vector(), (std::vector<float>{13.5f}));
        EXPECT_EQ(back->m_List.ToVector(), (std::vector<Value>{1, "two"}));
        EXPECT_EQ(back->m_Table.Get("k"), Value(3));
    }
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(MessagesTest, ANonTypedBodyMayStartWithANumberArrayOfItsOwn)
{
    // In this format the pushed 7 goes into the int buffer, while the pushed array stays an entry
    // of the body. The body is therefore {7}, an empty float array, {5, 6}, and the reader must
    // not take the message's own array for its buffer.
    MessageBuilder::SetBinaryFormat(EBinaryFormat::NonTyped);
    const auto make = []
    {
        auto message = Engine::New<ScriptedMessage>();
        message->m_Push = [](ScriptedMessage& m, const ArrayList& list)
        {
            m.PushObject(list, Engine::IntArray{5, 6});
            m.PushObject(list, 7);
        };
        return message;
    };
    const ArrayList body = Body(make()->ToObjectList());
    ASSERT_EQ(body.Count(), 3) << "the int buffer, an empty float buffer, then the message's own array";
    EXPECT_EQ(body[1].As<Engine::FloatArray>().Length(), 0u);

    auto back = make();
    // Starts as a null array, so the ASSERT below proves that the pop script ran and found an
    // array.
    Engine::IntArray own(nullptr);
    int32_t number = 0;
    back->m_Pop = [&](ScriptedMessage& m, const ArrayList& list)
    {
        own = m.PopObject<Engine::IntArray>(list);
        number = m.PopObject<int32_t>(list);
    };
    // Rebuild is called on a ready object because ScriptedMessage adds no id of its own, so the
    // factories have nothing by which to choose it.
    back->Rebuild(ThroughBytes(make()->ToObjectList()));
    ASSERT_FALSE(own.IsNull());
    EXPECT_EQ(own.Vector(), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(number, 7);
}

TEST_F(MessagesTest, PushingNoneAppendsNothingSoLaterValuesMoveUp)
{
    auto message = Engine::New<ScriptedMessage>();
    message->m_Push = [](ScriptedMessage& m, const ArrayList& list)
    {
        // A none value leaves no gap or marker: "after" ends up at index 0, not 1. A message that
        // may push none therefore needs a reader that knows to leave out the matching pop, or
        // later fields shift by one.
        m.PushObject(list, Value());
        m.PushObject(list, "after");
    };
    const ArrayList body = Body(message->ToObjectList());
    EXPECT_EQ(body.ToVector(), std::vector<Value>{"after"});
}

TEST_F(MessagesTest, EnumerationsTakeTheDefaultWidthAndClampWithAWarning)
{
    // No width has been chosen yet, so the member goes out as an int, with its value 7 and not its
    // position in the enumeration.
    EXPECT_EQ(MessageBuilder::CastEnum(ETestColour::Blue), Value(7));
    MessageBuilder::SetDefaultEnumType(EIntType::Byte);
    // The width set above holds for calls that don't name one. 300 is over the byte's maximum of
    // 255, so it is clamped to 255 and not cut down to its low byte, which would be 44.
    EXPECT_EQ(MessageBuilder::CastEnum(static_cast<ETestColour>(300)), Value(uint8_t(255)));
    EXPECT_TRUE(m_Log.Contains("byte overflow - 300"));
    // A width given with the call wins over the Byte default. -40000 lies below the short's
    // minimum of -32768 and stops there.
    EXPECT_EQ(MessageBuilder::CastEnum(static_cast<ETestColour>(-40000), EIntType::Short), Value(int16_t(-32768)));
    EXPECT_TRUE(m_Log.Contains("short underflow - -40000"));
    // A width that is no member of EIntType gives none instead of falling back to the default
    // width. Pushing such a result would append nothing.
    EXPECT_TRUE(MessageBuilder::CastEnum(ETestColour::Red, static_cast<EIntType>(9)).IsNone());
    EXPECT_TRUE(m_Log.Contains("CastEnum: unhandled type - 9 - Red"));

    // Byte-wide ids and directions still rebuild the message.
    auto move = Engine::New<MoveMessage>();
    // The Byte width is still in force here, so the Game id leaves as the byte 2 where the first
    // test had the int 2. The reader accepts the narrower number for the ids and for the
    // direction.
    move->SetNetDirection(ENetDirection::Stored);
    const ArrayList list = ThroughBytes(move->ToObjectList());
    EXPECT_EQ(list[0].As<ArrayList>()[0], Value(uint8_t(2)));
    const auto back = MessageBuilder::RecreateMessage(list);
    ASSERT_TRUE(back.As<MoveMessage>());
    EXPECT_EQ(back->NetDirection(), ENetDirection::Stored);

    // Uncasting: bytes, shorts and ints; below -1 the default member, -1 itself passes.
    EXPECT_EQ(MessageBuilder::UncastEnum<ETestColour>(Value(int16_t(7))), ETestColour::Blue);
    // ETestColour has no member with the value -1, yet the number comes through unchanged, so
    // callers can meet a value that no case of a switch names.
    EXPECT_EQ(static_cast<int>(MessageBuilder::UncastEnum<ETestColour>(Value(-1))), -1);
    EXPECT_EQ(MessageBuilder::UncastEnum<ETestColour>(Value(-5)), ETestColour::Red);
    // Numbers are not converted: 2.0f is a whole number but not an integer kind, so it is reported
    // and the answer is -1.
    EXPECT_EQ(MessageBuilder::UncastEnumAsInt(Value(2.0f)), -1);
    EXPECT_TRUE(
        m_Log.Contains("UncastEnumAsInt: argument's type is neither byte, nor short, nor int - 2 - System.Single"));
}

TEST_F(MessagesTest, AListOfThreePartsRebuildsWithAPopError)
{
    for (const bool checksum : {false, true})
    {
        MessageBase::SetChecksum(checksum);
        const ArrayList list = Engine::New<MoveMessage>()->ToObjectList();
        // Takes away the debug part and leaves ids, routing and body in their places.
        list.RemoveAt(3);
        auto message = Engine::New<MoveMessage>();
        // The pushed cell is 3, which is also the field's initial value. Zeroing it first makes
        // sure that a 3 seen afterwards came out of the body.
        message->m_Cell = 0;
        message->Rebuild(list);
        EXPECT_EQ(message->m_Cell, 3) << "the body is read";
        EXPECT_FALSE(message->SequenceIdSet());
        // With checksums on there is no sum left to compare, so the message counts as unchecked.
        // With them off nothing is expected and the answer stays true.
        EXPECT_EQ(message->SumChecked(), !checksum);
        EXPECT_TRUE(message->PopFailed());
        EXPECT_TRUE(m_Log.Contains(
            "MoveMessage - Trying to pop object of type 'System.Collections.ArrayList' at idx 3 but list contains 3 "
            "objects"));
        // A consequence of the first error: the failed pop gave a null list for the debug part,
        // and popping the flag from that is reported too instead of crashing.
        EXPECT_TRUE(
            m_Log.Contains("MoveMessage - Trying to pop object of type 'System.Byte' at idx 0 but list is null"));
    }
}

TEST_F(MessagesTest, PopsThatFindAnotherTypeGiveTheDefault)
{
    // The rows fix how strict the pops are. A bool travels as a byte, so the byte 2 reads as true
    // while the int 2 is refused; a double travels as a float, so 0.5f is accepted; an enumeration
    // may come as a byte, and 1 is Green. A string popped from a none entry is empty, and an int
    // popped from a float is 0 with no line logged.
    const struct
    {
        Value stored;
        // Wraps what it popped in a Value, so rows with different result types fit into one table.
        std::function<Value(MessageBase&, const ArrayList&)> pop;
        Value expected;
        const char* line; // nullptr: no line
    } cases[] = {
        {1.5f, [](MessageBase& m, const ArrayList& l) { return Value(m.PopObjectNonBatched<int32_t>(l)); }, 0, nullptr},
        {2, [](MessageBase& m, const ArrayList& l) { return Value(m.PopObjectNonBatched<bool>(l)); }, false,
         "PopObjectNonBatched: couldn't pop bool. Expected byte value, got System.Int32"},
        {uint8_t(2), [](MessageBase& m, const ArrayList& l) { return Value(m.PopObjectNonBatched<bool>(l)); }, true,
         nullptr},
        {0.5f, [](MessageBase& m, const ArrayList& l) { return Value(m.PopObjectNonBatched<double>(l)); }, 0.5,
         nullptr},
        {"x", [](MessageBase& m, const ArrayList& l) { return Value(m.PopObjectNonBatched<double>(l)); }, 0.0,
         "PopObjectNonBatched: couldn't pop double. Expected float value, got System.String"},
        {uint8_t(1), [](MessageBase& m, const ArrayList& l) { return Value(m.PopObjectNonBatched<ETestColour>(l)); },
         ETestColour::Green, nullptr},
        {"x", [](MessageBase& m, const ArrayList& l) { return Value(m.PopObjectNonBatched<std::string>(l)); }, "x",
         nullptr},
        {Value(), [](MessageBase& m, const ArrayList& l) { return Value(m.PopObjectNonBatched<std::string>(l)); }, "",
         "Null object at index 0"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored.TypeName() + " -> " + c.expected.TypeName());
        // Without this a line logged for an earlier row could satisfy a later one, and the rows
        // that expect silence would see it.
        m_Log.Clear();
        // A new message for each row, so no state left by the previous pop carries over.
        auto message = Engine::New<ScriptedMessage>();
        EXPECT_EQ(c.pop(*message, ArrayList{c.stored}), c.expected);
        if (c.line)
            EXPECT_TRUE(m_Log.Contains(c.line));
        else
            EXPECT_TRUE(m_Log.Lines().empty());
    }

    // Past the end.
    auto message = Engine::New<ScriptedMessage>();
    // An empty list is one object short, not a wrong type. The result is a null list, which
    // callers have to tell apart from an empty one.
    EXPECT_TRUE(message->PopObjectNonBatched<ArrayList>(ArrayList{}).IsNull());
    EXPECT_TRUE(m_Log.Contains(
        "ScriptedMessage - Trying to pop object of type 'System.Collections.ArrayList' at idx 0 but list contains 0 "
        "objects"));
}

TEST_F(MessagesTest, SideBuffersShorterThanThePopsReportBothErrors)
{
    MessageBuilder::SetBinaryFormat(EBinaryFormat::NonTyped);
    // The body of a Move with one float too few for its vector, and no int at all.
    const ArrayList list = Engine::New<MoveMessage>()->ToObjectList();
    // The body is a handle on the list inside the message's parts, so the edits below change what
    // Rebuild reads, even though both variables are const.
    const ArrayList body = Body(list);
    // The body was {3, 1}, {1.5, 1, 2, 3}, "a". Removing entry 0 drops the int buffer and moves
    // the float buffer to index 0, where the next line replaces it.
    body.RemoveAt(0);
    // The speed takes 1.5, which leaves the two floats 1 and 2 for a vector that needs three. The
    // log line states this as "3 - 1": three floats in the buffer, reading at position 1.
    body.Set(0, Engine::FloatArray{1.5f, 1, 2});
    auto message = Engine::New<MoveMessage>();
    message->Rebuild(list);
    // The failed pop writes the type's default, 0, over the initial 3; a field doesn't keep its
    // old value when its pop fails.
    EXPECT_EQ(message->m_Cell, 0);
    // A vector is read whole or not at all: the two floats that were left don't end up in it.
    EXPECT_EQ(message->m_Target, Engine::Vector3());
    EXPECT_TRUE(message->PopFailed());
    EXPECT_TRUE(m_Log.Contains("BatchingList.GetInteger: no more ints in buffer - 0 - 0"));
    EXPECT_TRUE(
        m_Log.Contains("PopObjectBatched: an error occured while reading from ints or floats buffer - System.Int32"));
    EXPECT_TRUE(m_Log.Contains("BatchingList.GetVector3: not enough floats in buffer - 3 - 1"));
    EXPECT_TRUE(
        m_Log.Contains("PopObjectBatched: an error occured while reading from ints or floats buffer - Engine.Vector3"));

    BatchingList buffers;
    bool error = false;
    // On an empty buffer the float getter answers NaN and raises the error flag. NaN compares
    // unequal to itself, hence isnan and not EXPECT_EQ.
    EXPECT_TRUE(std::isnan(buffers.GetFloat(error)));
    EXPECT_TRUE(error);
    EXPECT_TRUE(m_Log.Contains("BatchingList.GetFloat: no more floats in buffer - 0 - 0"));
}

TEST_F(MessagesTest, TheBuilderFollowsTheIdsPathThroughTheFactories)
{
    // Builds a list whose ids can be wrong in ways no message would push. A real DeepMessage
    // supplies the other parts, and since the ids part is a handle, clearing and refilling it
    // changes the returned list.
    const auto ids = [](std::vector<Value> items)
    {
        ArrayList list = Engine::New<DeepMessage>()->ToObjectList();
        const ArrayList idList = list[0].As<ArrayList>();
        idList.Clear();
        for (Value& item : items)
            idList.Add(std::move(item));
        return list;
    };

    // The path runs through three steps: 2 selects the Game factory, the next 2 is Nested and
    // hands over to the narrower factory, and 0 is Deep.
    EXPECT_TRUE(MessageBuilder::RecreateMessage(ids({2, 2, 0})).As<DeepMessage>());

    // Remembered because the counter may already stand above zero; the check after the loop looks
    // at the difference.
    const int breaks = Engine::Console::BreakCount();
    // Two kinds of refusal are told apart. A path that ends too early, a number below -1 or an
    // entry that is no number gets a line naming the fault and its index. Well-formed numbers that
    // no factory turns into a message, such as 5 after Nested, give null quietly, and so do -1 and
    // an empty ids part.
    const struct
    {
        std::vector<Value> ids;
        const char* line; // nullptr: none is rebuilt without a line
    } refused[] = {
        {{2, 2},
         "MessageBuilder.RecreateMessage - No new Id to read, unable to rebuild message: 2 / 2 - [[2, 2], [-1, 0], [], "
         "[0]]"},
        {{2, 2, -3}, "MessageBuilder.RecreateMessage - the given ID is not an enum value (System.Int32) at idx(2)\n"},
        {{2, "Move"}, "MessageBuilder.RecreateMessage - the given ID is not an enum value (System.String) at idx(1)"},
        {{2, 2, 5}, nullptr},
        {{3, 0}, nullptr},
        {{-1, 0}, nullptr},
        {{}, nullptr},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(c.line ? c.line : "silent");
        m_Log.Clear();
        EXPECT_FALSE(MessageBuilder::RecreateMessage(ids(c.ids)));
        if (c.line)
            EXPECT_TRUE(m_Log.Contains(c.line));
        else
            EXPECT_TRUE(m_Log.Errors().empty() && !m_Log.Contains("RecreateMessage"));
    }
    EXPECT_EQ(Engine::Console::BreakCount(), breaks + 1) << "the missing id asks for the debugger";

    EXPECT_FALSE(MessageBuilder::RecreateMessage(ArrayList{}));
    EXPECT_TRUE(m_Log.Contains("MessageBuilder.RecreateMessage - vals is null or empty"));
    // A category without factory.
    MessageBuilder::RecreateGameMessage() = nullptr;
    EXPECT_FALSE(MessageBuilder::RecreateMessage(Engine::New<MoveMessage>()->ToObjectList()));
}

TEST_F(MessagesTest, DataGoesToTheStateOfTheSendersGameMachine)
{
    // A game state that keeps the last data it was handed, so the test can see whether a call
    // arrived and with what.
    struct Receiver : FSMState
    {
        Receiver() : FSMState(Value("Board")) {}
        void ReceiveData(const Value& reference, const std::vector<Value>& args) override
        {
            m_Reference = reference;
            m_Args = args;
        }
        Value m_Reference;
        std::vector<Value> m_Args;
    };
    const Engine::Ptr<UserContext> server = SingleDeviceServer();
    Manager()->CreateUserContext(false, false, EPlayerType::Human, true);
    const auto game = Engine::New<FSM>("Game");
    const auto receiver = Engine::New<Receiver>();
    game->RegisterState(receiver);
    // Data reaches a state through the user's game machine, so without this link no user would
    // have a "Board" state to receive it.
    Manager()->LinkFsmToUserContextes(game);

    auto message = Engine::New<MoveMessage>();
    message->SetSenderId(1);
    // Without an id the call goes to the sender, user 1, and returns that user. The true asks to
    // skip the local user, which doesn't matter here because user 1 is not the local one.
    EXPECT_EQ(message->SendDataToState(Value("Board"), Value("Moved"), true, {5}), Manager()->GetContext(1));
    EXPECT_EQ(receiver->m_Reference, Value("Moved"));
    EXPECT_EQ(receiver->m_Args, std::vector<Value>{5});

    // The local user is skipped when asked; unknown users and states are reported.
    receiver->m_Args.clear();
    // User 0 is the local user, so with true nothing is delivered and the result is null. The
    // arguments were cleared beforehand so that a delivery of 6 would show.
    EXPECT_FALSE(message->SendDataToState(server->Id(), Value("Board"), Value("Moved"), true, {6}));
    EXPECT_TRUE(receiver->m_Args.empty());
    EXPECT_FALSE(message->SendDataToState(7, Value("Board"), Value("Moved"), false, {}));
    EXPECT_TRUE(m_Log.Contains("ContextTests.MoveMessage.SendDataToState.UserContext(7) is invalid"));
    EXPECT_FALSE(message->SendDataToState(1, Value("Nowhere"), Value("Moved"), false, {}));
    EXPECT_TRUE(m_Log.Contains("ContextTests.MoveMessage.SendDataToState - Unable to retrive user's state (Nowhere) "
                               "is invalid"));
    // A null state is tolerated at this level: the user still comes back, as after a delivery.
    EXPECT_EQ(message->SendDataToStateProcess(server, nullptr, Value("Moved"), false, {}), server);
    game->Shutdown();
}

TEST_F(MessagesTest, VectorsPairsAndArraysConvertOnlyFromTheExactShape)
{
    EXPECT_EQ(MessageBase::FromArrayListToVector3(MessageBase::FromVector3ToArrayList({1, 2, 3})),
              Engine::Vector3(1, 2, 3));
    // The third entry is the int 3 and not a float, and that alone rejects the list: the result is
    // the zero vector, not (1, 2, 0).
    EXPECT_EQ(MessageBase::FromArrayListToVector3(ArrayList{1.0f, 2.0f, 3}), Engine::Vector3());
    EXPECT_EQ(MessageBase::FromFloatArrayToVector3(Engine::FloatArray{1, 2}), Engine::Vector3());
    EXPECT_EQ(MessageBase::FromFloatArrayToVector3(MessageBase::FromVector3ToFloatArray({4, 5, 6})),
              Engine::Vector3(4, 5, 6));
    EXPECT_EQ(MessageBase::FromArrayListToArray<int32_t>(ArrayList{1, 2}, 2), (std::vector<int32_t>{1, 2}));
    // The expected length has to match exactly; a list of two is neither padded nor read in part
    // when three are asked for.
    EXPECT_FALSE(MessageBase::FromArrayListToArray<int32_t>(ArrayList{1, 2}, 3));
    // The byte 2 is not widened to an int; one entry of another kind rejects the whole list.
    EXPECT_FALSE(MessageBase::FromArrayListToArray<int32_t>(ArrayList{1, uint8_t(2)}, 2));
    const auto pair = MessageBase::FromArrayListToIntPair(MessageBase::FromIntPairToArrayList(IntPair(-3, 4)));
    EXPECT_EQ(pair->A(), -3);
    EXPECT_EQ(pair->B(), 4);
    // A list of the wrong length still gives a pair, holding 0, so the result can be dereferenced
    // without a null check.
    EXPECT_EQ(MessageBase::FromArrayListToIntPair(ArrayList{1})->A(), 0);
}

} // namespace ContextTests
