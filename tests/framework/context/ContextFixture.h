#pragma once
// The fixture of the context tests: the context manager from the singleton tables (with the controller manager and
// its save file in the test's data folder), the test message family installed, the context log types on, and every
// static of the context framework back to its start value afterwards.

#include "framework/context/ContextManager.h"
#include "framework/context/MessageBase.h"
#include "framework/context/NetData.h"
#include "framework/context/UserContext.h"
#include "framework/core/Singleton.h"
#include "framework/data/forms/TypedBinarySerializer.h"
#include "tests/framework/context/TestMessages.h"
#include "tests/framework/input/ControllersFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace ContextTests
{

class ContextFixture : public ControllerTests::ControllersFixture
{
protected:
    ContextFixture()
    {
        for (const char* type : {"NetSync", "CtxMsg", "Debug"})
            QBTools::QBLog::EnableLogType(type, true);
        InstallTestFactories();
        Manager();
    }
    ~ContextFixture() override
    {
        if (QBTools::SingletonConstructor::ContainsInstance(typeid(QBTools::ContextManager)))
            Manager()->ClearContextes();
        QBTools::MessageBuilder::ResetForTests();
        QBTools::MessageBase::SetChecksum(false);
        QBTools::ContextManager::ResetForTests();
        RequestMessage::Valid() = true;
        Executed().clear();
        MoveHook() = nullptr;
    }

    static Engine::Ptr<QBTools::ContextManager> Manager()
    {
        return QBTools::Singleton<QBTools::ContextManager>::Instance();
    }

    // One local human user on this device: the local user, the server user and the server.
    static Engine::Ptr<QBTools::UserContext> SingleDeviceServer()
    {
        Manager()->AddDefaultUserContext();
        return Manager()->LocalUser();
    }

    // The bytes of an envelope holding these message lists.
    static Engine::ByteArray Envelope(std::initializer_list<Engine::ArrayList> lists)
    {
        QBTools::NetData envelope(QBTools::UserContext::s_GameReference);
        for (const Engine::ArrayList& list : lists)
            envelope.PushData(list);
        return envelope.Serialize();
    }

    // The lists back from their bytes, as a receiver gets them.
    static Engine::ArrayList ThroughBytes(const Engine::ArrayList& list)
    {
        const auto bytes = QBTools::TypedBinarySerializer::ToBinary(list);
        int index = 0;
        bool error = false;
        const Engine::Value back = QBTools::TypedBinarySerializer::ParseBinary(bytes, index, error);
        EXPECT_FALSE(error);
        return back.As<Engine::ArrayList>();
    }
};

} // namespace ContextTests
