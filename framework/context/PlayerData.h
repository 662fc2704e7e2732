#pragma once
// PlayerData: the change-tracked table that describes one user (QBHashtable), keyed by the integer values of
// EPlayerData, with the user's smoothed ping. Like every table it is a handle: copies share the entries, the ping and
// the PingUpdated event.
//
//   entry               stored as      read default
//   InternalNetVersion  int            0
//   ExternalNetVersion  int            0
//   Id                  int            -1
//   Name                StringUtf16    empty (the tagged binary form writes it as UTF-16)
//   SkillPoint          int            0
//   GUID                string         empty
//   CustomProperties    hash table     a new empty table
//
// Reading an entry that is missing stores its default (QBHashtable::GetValue). Main thread only.

#include "engine/base/Event.h"
#include "framework/data/saves/QBHashtable.h"

#include <array>
#include <string>

namespace QBTools
{

class PlayerDataStorage;

class PlayerData : public QBHashtable
{
public:
    QB_NESTED_ENUM(EPlayerData, int, InternalNetVersion = 0, ExternalNetVersion = 1, Id = 2, Name = 3, SkillPoint = 4,
                   GUID = 5, CustomProperties = 6)
    using PingUpdatedDlg = Engine::Event<>;

    // Samples the smoothed ping averages.
    static constexpr int c_LastPingCount = 3;
    // The smoothed ping before any sample, in milliseconds.
    static constexpr int c_DefaultPing = 30;

    // A new empty table.
    PlayerData();
    // A new table holding every entry of `table` through CheckEntry (a text under Name becomes a StringUtf16).
    explicit PlayerData(const Engine::Hashtable& table);
    // A null reference.
    PlayerData(std::nullptr_t) : QBHashtable(nullptr) {}

    // The entry as a T; a missing entry stores and gives `defaultValue` (see QBHashtable::GetValue).
    template <class T>
    T GetValue(EPlayerData key, const T& defaultValue) const
    {
        return QBHashtable::GetValue<T>(Key(key), defaultValue);
    }
    // Stores the entry and marks the change (QBHashtable::SetValue); a text under Name is stored as a StringUtf16.
    void SetValue(EPlayerData key, Engine::Value value) const;

    int InternalNetVersion() const { return GetValue<int32_t>(EPlayerData::InternalNetVersion, 0); }
    void SetInternalNetVersion(int version) const { SetValue(EPlayerData::InternalNetVersion, version); }
    int ExternalNetVersion() const { return GetValue<int32_t>(EPlayerData::ExternalNetVersion, 0); }
    void SetExternalNetVersion(int version) const { SetValue(EPlayerData::ExternalNetVersion, version); }
    int Id() const { return GetValue<int32_t>(EPlayerData::Id, -1); }
    void SetId(int id) const { SetValue(EPlayerData::Id, id); }
    // The text of the stored StringUtf16.
    std::string Name() const;
    void SetName(const std::string& name) const;
    int SkillPoint() const { return GetValue<int32_t>(EPlayerData::SkillPoint, 0); }
    void SetSkillPoint(int points) const { SetValue(EPlayerData::SkillPoint, points); }
    std::string GUID() const { return GetValue<std::string>(EPlayerData::GUID, std::string()); }
    void SetGUID(const std::string& guid) const { SetValue(EPlayerData::GUID, guid); }
    Engine::Hashtable CustomProperties() const;
    void SetCustomProperties(const Engine::Hashtable& properties) const;

    // One ping sample in milliseconds (raised to 1 when below): the smoothed ping becomes the truncated mean of the
    // last c_LastPingCount samples, then PingUpdated is raised.
    void SetPing(int milliseconds) const;
    // The smoothed ping back to c_DefaultPing with no sample counted (the stored samples stay); PingUpdated is raised.
    void ResetPing() const;
    int PingAsMilliseconds() const;
    float PingAsSeconds() const;
    // All c_LastPingCount samples are filled.
    bool ReachLastPingCount() const;
    PingUpdatedDlg& PingUpdated() const;

    // "{name}({skill points} - {smoothed ping})".
    std::string ToString() const;

    static Engine::Value Key(EPlayerData key) { return Engine::Value(static_cast<int32_t>(key)); }

private:
    PlayerDataStorage& PlayerStorage() const;
};

// The storage of a PlayerData: the entries, their change state and the ping.
class PlayerDataStorage : public QBHashtableData
{
public:
    std::string TypeName() const override { return "QBTools.PlayerData"; }
    Engine::Value CheckEntry(const QBHashtable& self,
                             const std::pair<Engine::Value, Engine::Value>& entry) const override;

    // Copies of the Name and SkillPoint entries, kept by every write of them.
    std::string m_Name;
    int m_SkillPoint = 0;
    int m_SmoothPing = PlayerData::c_DefaultPing;
    std::array<int, PlayerData::c_LastPingCount> m_LastPing{};
    int m_LastPingIdx = 0;
    int m_CurrentLastPingCount = 0;
    PlayerData::PingUpdatedDlg m_PingUpdated;
};

} // namespace QBTools
