/*
 * Runs the battery saver frame by frame and checks what reaches the platform: frame-rate cap,
 * vertical sync count and cameras on or off. A battery profile holds these three values for a
 * performance setting, a request picks the setting, and the saver component applies it on a later
 * frame, while recent input holds it at High. Requests and profile are static state, with the
 * profile also stored in Saves/Battery.json, so the fixture resets the saver before and after each
 * test. Tests that look at the platform add a saver and run frames before they check.
 */
#include "framework/input/BatterySaver.h"

#include "engine/io/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Lifetime.h"
#include "framework/core/Finder.h"
#include "framework/core/SingletonConstructor.h"
#include "tests/framework/input/UninputFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace UninputTests
{

using QBTools::BatteryProfile;
using QBTools::BatterySaver;
using QBTools::EBatteryProfile;
using QBTools::EPerfSetting;

// The root runs the real input manager; the saver and the cameras come after it in the frame.
class BatterySaverTest : public UninputFixture
{
protected:
    // The Battery log type has to be on because the tests match its lines, and the remote test
    // device lets them feed touches through Backend().
    BatterySaverTest()
    {
        BatterySaver::ResetForTests();
        QBTools::QBLog::EnableLogType("Battery", true);
        Uninput::SetUseRemoteTestDevice(true);
        Uninput::SetDetectMouseOverUI(false);
    }
    // This body runs before the base class members are destroyed, so the save file is let go while
    // m_DataDir still exists.
    ~BatterySaverTest() override
    {
        BatterySaver::ResetForTests();
        QBTools::SaveFile::ResetForTests();
    }

    void AddSaver() { Engine::SceneObject::Create("Saver")->AddComponent<BatterySaver>(); }
    Engine::Ptr<Engine::Camera> AddCamera(const std::string& name)
    {
        return Engine::SceneObject::Create(name)->AddComponent<Engine::Camera>();
    }
    std::string SavePath() const { return m_DataDir.File("Saves/Battery.json"); }
    std::string SaveText() const { return Engine::FileSystem::ReadFile(SavePath()).value_or(""); }
    // The stored "BatteryProfile" value; null when there is no readable file.
    nlohmann::json StoredProfile() const
    {
        // The last argument turns off exceptions: a missing file reads as "", parses to a
        // discarded value that is no object, and so yields null.
        const nlohmann::json save = nlohmann::json::parse(SaveText(), nullptr, false);
        return save.is_object() ? save["BatteryProfile"]["Value"] : nlohmann::json();
    }

    // What the platform was given: frame-rate cap, vertical sync, cameras on.
    static std::string Platform()
    {
        return std::to_string(Engine::Application::TargetFrameRate()) + " fps, vsync " +
               std::to_string(Engine::Screen::VSyncCount()) + ", " +
               (BatterySaver::CamerasActive() ? "cameras on" : "cameras off");
    }
    // Press and release each get a frame of their own, so one call advances the saver by two
    // frames.
    void Touch()
    {
        Backend().TouchDown(1, Engine::Vector2(100, 100));
        RunFrames(1);
        Backend().TouchUp(1, Engine::Vector2(100, 100));
        RunFrames(1);
    }
};

TEST_F(BatterySaverTest, AFirstRunSavesTheTypicalProfileAndAppliesHigh)
{
    AddSaver();
    RunFrames(1);
    // A profile is stored as its number: 2 for Typical here, 1 for Mild and 0 for Scrooge in the
    // tests below.
    EXPECT_EQ(StoredProfile(), 2);
    EXPECT_EQ(Platform(), "60 fps, vsync 1, cameras on");
    EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), EPerfSetting::High);
    EXPECT_TRUE(m_Log.Contains(
        "BatterySaver.ApplyBatteryProfile() | perfSetting: High | fps: 60 | vSyncCount: 1 | noCamera: False"));
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(BatterySaverTest, InputBoostsToHighUntilTwoSecondsOfQuiet)
{
    const Engine::Ptr<Engine::Camera> camera = AddCamera("Main Camera");
    AddSaver();
    RunFrames(1);
    BatterySaver::SetBatteryProfile(EBatteryProfile::Scrooge);
    BatterySaver::SetPerfSetting(EPerfSetting::Static, Engine::Value("R"));
    EXPECT_TRUE(m_Log.Contains("BatterySaver.SetPerfSetting() |  perfSetting: Static |  reference: R"));
    // A request is not applied within the call. The first frame still shows the old Typical
    // values, and the second brings the Scrooge values for Static.
    RunFrames(1);
    EXPECT_EQ(Platform(), "60 fps, vsync 1, cameras on") << "one frame later: not yet";
    RunFrames(1);
    EXPECT_EQ(Platform(), "3 fps, vsync 0, cameras off");
    EXPECT_FALSE(camera->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Engine::Camera::EnabledCameraCount(), 0);

    // A touch: High within its frame (the root's input manager runs first).
    Backend().TouchDown(1, Engine::Vector2(100, 100));
    RunFrames(1);
    EXPECT_EQ(Platform(), "15 fps, vsync 0, cameras on");
    EXPECT_TRUE(camera->GetSceneObject()->ActiveSelf());
    Backend().TouchUp(1, Engine::Vector2(100, 100));
    RunFrames(1); // the touch's last frame is the last input
    // The quiet time counts from the release frame: after 127 frames two seconds have not yet
    // passed, and the 128th completes them and brings Static back.
    RunFrames(127);
    EXPECT_EQ(BatterySaver::GetCurrentPerfSetting(), EPerfSetting::High);
    RunFrames(1);
    EXPECT_EQ(Platform(), "3 fps, vsync 0, cameras off") << "2 s after the last input";

    // Reverting goes back to the setting that was in force before R made its request, here High,
    // and again takes two frames.
    BatterySaver::RevertPerfSetting(Engine::Value("R"));
    EXPECT_TRUE(m_Log.Contains("BatterySaver.RevertPerfSetting() reference: R"));
    RunFrames(2);
    EXPECT_EQ(Platform(), "15 fps, vsync 0, cameras on");
    EXPECT_EQ(BatterySaver::GetLastPerfSetting(Engine::Value("R")), EPerfSetting::High) << "the entry stays";
    EXPECT_TRUE(m_Log.Errors().empty());
}

// The setting is High before and after, so comparing settings alone would miss the change. The
// file is written at once, while the platform follows two frames later, from 60 fps and vsync 1 to
// 30 fps and vsync 2.
TEST_F(BatterySaverTest, ANewProfileAppliesEvenWhenTheSettingStays)
{
    AddSaver();
    RunFrames(1);
    BatterySaver::SetBatteryProfile(EBatteryProfile::Mild);
    EXPECT_TRUE(m_Log.Contains("BatterySaver.SetBatteryProfile() | profile: Mild"));
    EXPECT_EQ(StoredProfile(), 1);
    RunFrames(2);
    EXPECT_EQ(Platform(), "30 fps, vsync 2, cameras on");
}

TEST_F(BatterySaverTest, ACameraDestroyedWhileOffIsSkipped)
{
    const Engine::Ptr<Engine::Camera> kept = AddCamera("Kept");
    const Engine::Ptr<Engine::Camera> doomed = AddCamera("Doomed");
    AddSaver();
    RunFrames(1);
    BatterySaver::SetPerfSetting(EPerfSetting::Static);
    RunFrames(2);
    // Both cameras must really be off here, otherwise the touch below would have nothing to switch
    // back on and the destroyed one would not be met.
    ASSERT_EQ(Platform(), "60 fps, vsync 1, cameras off");
    Engine::Destroy(doomed->GetSceneObject());
    RunFrames(1);
    Touch();
    EXPECT_EQ(Platform(), "60 fps, vsync 1, cameras on");
    EXPECT_TRUE(kept->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(Engine::Camera::EnabledCameraCount(), 1);
    EXPECT_TRUE(m_Log.Errors().empty());
}

TEST_F(BatterySaverTest, RefusedRequestsChangeNothing)
{
    AddSaver();
    RunFrames(1);
    // ElementsAre below accepts exactly two lines, so those from the start-up have to go first.
    m_Log.Clear();
    BatterySaver::SetPerfSetting(EPerfSetting::Count);
    BatterySaver::SetBatteryProfile(EBatteryProfile::Count);
    EXPECT_THAT(m_Log.Texts(),
                testing::ElementsAre(
                    testing::HasSubstr("BatterySaver.SetPerfSetting() failed - Unhandled EPerfSetting.Count"),
                    testing::HasSubstr("BatterySaver.SetBatteryProfile() failed - Unhandled EBatteryProfile.Count")));
    EXPECT_EQ(BatterySaver::GetNextPerfSetting(), EPerfSetting::High);

    // The current profile again: no write.
    Engine::FileSystem::RemoveFile(SavePath());
    m_Log.Clear();
    BatterySaver::SetBatteryProfile(EBatteryProfile::Typical);
    // The file was removed just above, so its return would give a write away.
    EXPECT_FALSE(Engine::FileSystem::Exists(SavePath()));
    EXPECT_TRUE(m_Log.Lines().empty());

    // The same setting again is logged as a duplicate and applies nothing.
    BatterySaver::SetPerfSetting(EPerfSetting::High);
    EXPECT_TRUE(
        m_Log.Contains("BatterySaver.SetPerfSetting() action duplication  |  perfSetting: High |  reference: null"));
}

// Each reference remembers the setting that was in force before its request: asking for Low while
// High is pending records High. Overriding replaces that memory, and reverting then requests the
// replaced value, Custom1. No saver is needed, as these calls only change the pending setting.
TEST_F(BatterySaverTest, RequestsAreRememberedByTheirCallersReference)
{
    const Engine::Value caller("Settings");
    BatterySaver::SetPerfSetting(EPerfSetting::Low, caller);
    EXPECT_EQ(BatterySaver::GetLastPerfSetting(caller), EPerfSetting::High);
    BatterySaver::OverrideLastPerfSetting(caller, EPerfSetting::Custom1);
    EXPECT_EQ(BatterySaver::GetLastPerfSetting(caller), EPerfSetting::Custom1);
    BatterySaver::RevertPerfSetting(caller);
    EXPECT_EQ(BatterySaver::GetNextPerfSetting(), EPerfSetting::Custom1);

    m_Log.Clear();
    const Engine::Value stranger("Stranger");
    BatterySaver::RevertPerfSetting(Engine::Value());
    BatterySaver::RevertPerfSetting(stranger);
    // Count serves as the answer for a null or unknown reference, next to a log line.
    EXPECT_EQ(BatterySaver::GetLastPerfSetting(Engine::Value()), EPerfSetting::Count);
    EXPECT_EQ(BatterySaver::GetLastPerfSetting(stranger), EPerfSetting::Count);
    BatterySaver::OverrideLastPerfSetting(Engine::Value(), EPerfSetting::Low);
    BatterySaver::OverrideLastPerfSetting(stranger, EPerfSetting::Low);
    EXPECT_THAT(m_Log.Texts(),
                testing::ElementsAre(
                    testing::HasSubstr("BatterySaver.RevertPerfSetting failed - revertReference is null"),
                    testing::HasSubstr("BatterySaver.RevertPerfSetting() failed - unable to revert 'Stranger', it is "
                                       "unknown!"),
                    testing::HasSubstr("BatterySaver.GetLastPerfSetting fail revertReference is null"),
                    testing::HasSubstr("BatterySaver.GetLastPerfSetting fail revertReference unknown"),
                    testing::HasSubstr("BatterySaver.OverrideLastPerfSetting fail revertReference is null"),
                    testing::HasSubstr("BatterySaver.OverrideLastPerfSetting fail revertReference unknown")));
    EXPECT_EQ(BatterySaver::GetNextPerfSetting(), EPerfSetting::Custom1);
}

TEST_F(BatterySaverTest, AProfileChosenBeforeAnySaverBecomesTheFilesDefault)
{
    // Without a saver the choice is held in memory only; the first saver then writes it to the new
    // file in place of Typical.
    BatterySaver::SetBatteryProfile(EBatteryProfile::Mild);
    EXPECT_EQ(BatterySaver::GetBatteryProfile(), EBatteryProfile::Mild);
    EXPECT_FALSE(Engine::FileSystem::Exists(SavePath())) << "no file to write to yet";
    AddSaver();
    RunFrames(1);
    EXPECT_EQ(StoredProfile(), 1);
    EXPECT_EQ(Platform(), "30 fps, vsync 2, cameras on");
}

TEST_F(BatterySaverTest, AHandEditedProfileThatIsNoProfileReadsAsTheDefault)
{
    const struct
    {
        const char* stored;
        EBatteryProfile profile;
        bool error;
    } cases[] = {{"0", EBatteryProfile::Scrooge, false},
                 {"\"abc\"", EBatteryProfile::Typical, true},
                 {"5", EBatteryProfile::Typical, true},
                 {"-3", EBatteryProfile::Typical, true}};
    for (const auto& c : cases)
    {
        // The saver reads the file when it starts, so the reset and the edited text must both come
        // before AddSaver().
        BatterySaver::ResetForTests();
        const std::string text = std::string("{\"FileRevision\":{\"Rev\":0,\"Value\":0},\"BatteryProfile\":{\"Rev\":0,"
                                             "\"Value\":") +
                                 c.stored + "}}";
        m_DataDir.Write("Saves/Battery.json", text);
        m_Log.Clear();
        AddSaver();
        RunFrames(1);
        EXPECT_EQ(BatterySaver::GetBatteryProfile(), c.profile) << c.stored;
        EXPECT_EQ(m_Log.Count("'BatteryProfile' holds no battery profile"), c.error ? 1 : 0) << c.stored;
        EXPECT_EQ(SaveText(), text) << "nothing is rewritten until a setter writes";
    }
}

TEST_F(BatterySaverTest, CamerasMayBeSwitchedOffOnlyForStaticAndNeverOnWebGL)
{
    const auto profile = Engine::New<BatteryProfile>();
    profile->Initialize();
    EXPECT_EQ(profile->GetVSync(EPerfSetting::Custom2), 1);
    EXPECT_EQ(profile->GetFramerate(EPerfSetting::Static), -1);
    profile->SetSetting(EPerfSetting::Static, 0, 3, true);
    EXPECT_TRUE(profile->GetNoCamera(EPerfSetting::Static));
    // Only the camera flag is refused here; the frame rate of 8 from the same call is still
    // stored.
    profile->SetSetting(EPerfSetting::Low, 0, 8, true);
    EXPECT_FALSE(profile->GetNoCamera(EPerfSetting::Low));
    EXPECT_EQ(profile->GetFramerate(EPerfSetting::Low), 8);
    EXPECT_TRUE(m_Log.Contains("BatterProfile.SetSetting() failed - noCamera is prohibited with: Low"));

    QBTools::QBLog::EnableLogType("Info", true);
    Engine::Application::SetPlatform(Engine::RuntimePlatform::WebGLPlayer);
    // On WebGL even Static may not switch cameras off, and the call replaces the true stored
    // earlier with false.
    profile->SetSetting(EPerfSetting::Static, 0, 3, true);
    EXPECT_FALSE(profile->GetNoCamera(EPerfSetting::Static));
    EXPECT_TRUE(m_Log.Contains("BatterProfile.SetSetting() failed - noCamera is prohibited on WebGL"));
    Engine::Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);

    // Count lies one past the last setting and throws. After Shutdown() even a valid setting such
    // as High does, because no entries are left.
    EXPECT_THROW(profile->GetVSync(EPerfSetting::Count), Engine::IndexOutOfRangeException);
    profile->Shutdown();
    EXPECT_THROW(profile->GetVSync(EPerfSetting::High), Engine::IndexOutOfRangeException);
}

} // namespace UninputTests
