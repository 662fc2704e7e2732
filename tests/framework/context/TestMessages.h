/*
 * Supplies small messages that can be pushed, rebuilt and run without any game code. On the way
 * out PushRecreationIds adds a message's own ids behind those of its base class, and PushMessage
 * writes the body; on the way back a factory reads the ids to make a fresh object, whose
 * RebuildMessage pops the body in the same order. InstallTestFactories has to run before such a
 * list can be rebuilt. The executed lines, the hook and the validity answer are function statics
 * shared by the whole program, so they last until something changes them.
 */
#pragma once
// A message family of the tests (and of the envelope fuzz target), installed through the builder's factories:
//   ids [Game, Move]            MoveMessage: 3, 1.5, "a", true, (1, 2, 3) (or what the test sets)
//   ids [Game, EveryKind]       EveryKindMessage: one value of every kind a body carries
//   ids [Game, Nested, Deep]    DeepMessage: a two-id path through a narrower factory
//   ids [Sync, End]             EndSyncTestMessage: sets the end flag
//   ids [Common, Request]       RequestMessage: a client request whose validity the test sets
// Every Execute appends a line to Executed(); MoveMessage then runs MoveHook() when one is set.

#include "engine/base/Value.h"
#include "framework/context/CommonMessage.h"
#include "framework/context/GameMessage.h"
#include "framework/context/MessageBuilder.h"
#include "framework/context/SyncMessage.h"
#include "framework/data/forms/StringUtf16.h"

#include <functional>
#include <string>
#include <vector>

namespace ContextTests
{

// The values travel in the ids part and tests spell them as plain numbers, for instance {2, 2, 0}
// for Game, Nested, Deep. Renumbering a member breaks those tests.
QB_ENUM(ETestGame, int, Move = 0, EveryKind = 1, Nested = 2)
QB_ENUM(ETestNested, int, Deep = 0)
QB_ENUM(ETestSync, int, End = 0)
QB_ENUM(ETestCommon, int, Request = 0)
QB_ENUM(ETestColour, int, Red = 0, Green = 1, Blue = 7)

inline std::vector<std::string>& Executed()
{
    // A static inside an inline function is a single object for all source files that include this
    // header. Lines pile up until a test clears them.
    static std::vector<std::string> lines;
    return lines;
}

// What a MoveMessage does after its line: a test's way of changing the users while a message runs.
inline std::function<void()>& MoveHook()
{
    // Starts empty, which MoveMessage checks before calling. A hook that captures a test's locals
    // by reference must not be called once that test has returned.
    static std::function<void()> hook;
    return hook;
}

class MoveMessage : public QBTools::GameMessage
{
public:
    // The base class goes first, so its id stands at index 0 and Move at index 1. The builder
    // walks the ids from the front, so the reverse order would lead to another factory.
    void PushRecreationIds(const Engine::ArrayList& list) override
    {
        GameMessage::PushRecreationIds(list);
        PushObject(list, ETestGame::Move);
    }
    void PushMessage(const Engine::ArrayList& list) override
    {
        PushObject(list, m_Cell);
        PushObject(list, m_Speed);
        PushObject(list, m_Text);
        PushObject(list, m_Flag);
        PushObject(list, m_Target);
    }
    // The list carries no field names; the order of the pops alone ties a value to its field. A
    // field added to PushMessage has to be added here at the same place.
    void RebuildMessage(const Engine::ArrayList& list) override
    {
        m_Cell = PopObject<int32_t>(list);
        m_Speed = PopObject<float>(list);
        m_Text = PopObject<std::string>(list);
        m_Flag = PopObject<bool>(list);
        m_Target = PopObject<Engine::Vector3>(list);
    }
    void Execute() override
    {
        // The line is written before the hook runs, so it is there even if the hook removes the
        // users the message was sent to.
        Executed().push_back("Move " + std::to_string(m_Cell) + " from " + std::to_string(m_SenderId));
        if (MoveHook()) MoveHook()();
    }

    // Tests expect these initial values literally, in bodies such as {3, 1.5, "a", ...} and in
    // lines such as "Move 3 from 0".
    int32_t m_Cell = 3;
    float m_Speed = 1.5f;
    std::string m_Text = "a";
    bool m_Flag = true;
    Engine::Vector3 m_Target{1, 2, 3};
};

class EveryKindMessage : public QBTools::GameMessage
{
public:
    void PushRecreationIds(const Engine::ArrayList& list) override
    {
        GameMessage::PushRecreationIds(list);
        PushObject(list, ETestGame::EveryKind);
    }
    // Pushes the fields in the order of their declaration; RebuildMessage has to follow it line by
    // line.
    void PushMessage(const Engine::ArrayList& list) override
    {
        PushObject(list, m_Bool);
        PushObject(list, m_Byte);
        PushObject(list, m_Short);
        PushObject(list, m_Int);
        PushObject(list, m_Colour);
        PushObject(list, m_Float);
        PushObject(list, m_Double);
        PushObject(list, m_Vector2);
        PushObject(list, m_Vector3);
        PushObject(list, m_Text);
        PushObject(list, m_Utf16);
        PushObject(list, m_Bytes);
        PushObject(list, m_Ints);
        PushObject(list, m_Floats);
        PushObject(list, m_List);
        PushObject(list, m_Table);
    }
    void RebuildMessage(const Engine::ArrayList& list) override
    {
        m_Bool = PopObject<bool>(list);
        m_Byte = PopObject<uint8_t>(list);
        m_Short = PopObject<int16_t>(list);
        m_Int = PopObject<int32_t>(list);
        m_Colour = PopObject<ETestColour>(list);
        m_Float = PopObject<float>(list);
        m_Double = PopObject<double>(list);
        m_Vector2 = PopObject<Engine::Vector2>(list);
        m_Vector3 = PopObject<Engine::Vector3>(list);
        m_Text = PopObject<std::string>(list);
        m_Utf16 = PopObject<QBTools::StringUtf16>(list);
        m_Bytes = PopObject<Engine::ByteArray>(list);
        m_Ints = PopObject<Engine::IntArray>(list);
        m_Floats = PopObject<Engine::FloatArray>(list);
        m_List = PopObject<Engine::ArrayList>(list);
        m_Table = PopObject<Engine::Hashtable>(list);
    }
    void Execute() override { Executed().push_back("EveryKind " + std::to_string(m_Int)); }

    bool m_Bool = true;
    // 200 is above 127, so a byte treated as signed on the way would come back negative.
    uint8_t m_Byte = 200;
    int16_t m_Short = -1234;
    // Too large for 16 bits, whose unsigned maximum is 65535, so an int sent in a short would
    // show.
    int32_t m_Int = 70000;
    ETestColour m_Colour = ETestColour::Blue;
    float m_Float = 0.25f;
    // A double is popped from a float, so values used here need an exact float form; 2.5 and 0.25
    // have one, 0.1 would not come back equal.
    double m_Double = 2.5;
    Engine::Vector2 m_Vector2{4, 5};
    Engine::Vector3 m_Vector3{6, 7, 8};
    std::string m_Text = "text";
    // A character outside ASCII: one UTF-16 unit but two UTF-8 bytes, so mixing up the two
    // encodings would show.
    QBTools::StringUtf16 m_Utf16{"é"};
    Engine::ByteArray m_Bytes{9, 10};
    Engine::IntArray m_Ints{11, -12};
    Engine::FloatArray m_Floats{13.5f};
    Engine::ArrayList m_List{1, "two"};
    Engine::Hashtable m_Table{{"k", 3}};
};

// Has no fields and overrides neither body method, so its body part is empty and the ids are what
// identifies it.
class DeepMessage : public QBTools::GameMessage
{
public:
    void PushRecreationIds(const Engine::ArrayList& list) override
    {
        GameMessage::PushRecreationIds(list);
        PushObject(list, ETestGame::Nested);
        PushObject(list, ETestNested::Deep);
    }
    void Execute() override { Executed().push_back("Deep"); }
};

class EndSyncTestMessage : public QBTools::SyncMessage
{
public:
    // The flag is set at construction and not pushed as a field here, so a rebuilt message has it
    // because the factory constructs a new one.
    EndSyncTestMessage() { m_EndSyncMessage = true; }
    void PushRecreationIds(const Engine::ArrayList& list) override
    {
        SyncMessage::PushRecreationIds(list);
        PushObject(list, ETestSync::End);
    }
    void Execute() override
    {
        // The base class has its own work on Execute; leaving out this call would leave just the
        // line in the log.
        SyncMessage::Execute();
        Executed().push_back("EndSync");
    }
};

class RequestMessage : public QBTools::CommonMessage
{
public:
    // What CheckValidity answers, for every request.
    static bool& Valid()
    {
        // Shared by all requests, including those rebuilt from a list, which a test could not
        // reach one by one. A test that sets it to false has to set it back.
        static bool valid = true;
        return valid;
    }
    void PushRecreationIds(const Engine::ArrayList& list) override
    {
        CommonMessage::PushRecreationIds(list);
        PushObject(list, ETestCommon::Request);
    }
    // A check that is not the server's fails whatever Valid() says.
    bool CheckValidity(bool serverCheck) override { return serverCheck && Valid(); }
    void Execute() override { Executed().push_back("Request from " + std::to_string(m_SenderId)); }
};

// Installs the three factories of the family.
inline void InstallTestFactories()
{
    using QBTools::MessageBase;
    using QBTools::MessageBuilder;
    // Assigns to the builder's factory slot, so installing twice simply replaces the first
    // function.
    MessageBuilder::RecreateGameMessage() = [](const Engine::ArrayList& vals, const Engine::ArrayList& ids,
                                               int idsIdx) -> Engine::Ptr<MessageBase>
    {
        // Here idsIdx points behind the category id, at 1 for the ids [2, 0]. Reading the entry
        // directly relies on the builder, which has already refused a path that ends here or an
        // entry that is no enumeration value.
        switch (MessageBuilder::UncastEnum<ETestGame>(ids[idsIdx]))
        {
        case ETestGame::Move:
            return Engine::New<MoveMessage>();
        case ETestGame::EveryKind:
            return Engine::New<EveryKindMessage>();
        case ETestGame::Nested:
            // Goes back through the builder instead of reading the next id here, so that id gets
            // the same checks. For [2, 2, 0] this factory runs at index 1 and the inner one at
            // index 2.
            return MessageBuilder::RecreateMessage(
                vals, ids, idsIdx + 1,
                [](const Engine::ArrayList&, const Engine::ArrayList& deepIds, int deepIdx) -> Engine::Ptr<MessageBase>
                {
                    if (MessageBuilder::UncastEnum<ETestNested>(deepIds[deepIdx]) == ETestNested::Deep)
                        return Engine::New<DeepMessage>();
                    return nullptr;
                });
        default:
            // Null means that no message has this id; RecreateMessage passes it on to its caller
            // without logging a line.
            return nullptr;
        }
    };
    MessageBuilder::RecreateSyncMessage() = [](const Engine::ArrayList&, const Engine::ArrayList& ids,
                                               int idsIdx) -> Engine::Ptr<MessageBase>
    {
        if (MessageBuilder::UncastEnum<ETestSync>(ids[idsIdx]) == ETestSync::End)
            return Engine::New<EndSyncTestMessage>();
        return nullptr;
    };
    MessageBuilder::RecreateCommonMessage() = [](const Engine::ArrayList&, const Engine::ArrayList& ids,
                                                 int idsIdx) -> Engine::Ptr<MessageBase>
    {
        if (MessageBuilder::UncastEnum<ETestCommon>(ids[idsIdx]) == ETestCommon::Request)
            return Engine::New<RequestMessage>();
        return nullptr;
    };
}

} // namespace ContextTests
