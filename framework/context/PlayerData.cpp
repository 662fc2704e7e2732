/*
 * Keeps a user's entries in a change-tracked table and smooths the user's ping over the latest
 * samples. The entries, the ping and its event live in one PlayerDataStorage that the methods
 * reach through the handle, which is why even the setters are const. Writes through SetValue also
 * refresh plain copies of the name and skill points, which ToString reads.
 */
#include "framework/context/PlayerData.h"

#include "framework/data/forms/StringUtf16.h"

namespace QBTools
{

using Engine::Value;

namespace
{
// A text under the Name key is stored as a StringUtf16.
Value NameEntry(const Value& value)
{
    if (value.Is<std::string>()) return Value(StringUtf16(value.As<std::string>()));
    return value;
}

bool IsKey(const Value& key, PlayerData::EPlayerData which)
{
    return key == PlayerData::Key(which);
}
} // namespace

Value PlayerDataStorage::CheckEntry(const QBHashtable& self, const std::pair<Value, Value>& entry) const
{
    // Only Name needs a conversion; other keys keep the base class's check.
    if (IsKey(entry.first, PlayerData::EPlayerData::Name)) return NameEntry(entry.second);
    return QBHashtableData::CheckEntry(self, entry);
}

PlayerData::PlayerData() : QBHashtable(std::make_shared<PlayerDataStorage>(), nullptr) {}

PlayerData::PlayerData(const Engine::Hashtable& table) : QBHashtable(std::make_shared<PlayerDataStorage>(), &table)
{
    // The base constructor has already filled the entries, but the plain copies are still at their
    // defaults, so they are read back here. An entry of another type leaves its copy as it is.
    PlayerDataStorage& storage = PlayerStorage();
    if (const Value* name = Find(Key(EPlayerData::Name)); name && name->Is<StringUtf16>())
        storage.m_Name = name->As<StringUtf16>().Value();
    if (const Value* points = Find(Key(EPlayerData::SkillPoint)); points && points->Is<int32_t>())
        storage.m_SkillPoint = points->As<int32_t>();
}

PlayerDataStorage& PlayerData::PlayerStorage() const
{
    return static_cast<PlayerDataStorage&>(Storage());
}

void PlayerData::SetValue(EPlayerData key, Value value) const
{
    PlayerDataStorage& storage = PlayerStorage();
    if (key == EPlayerData::Name)
    {
        // Converted before the copy is taken, so the copy and the stored entry hold the same text.
        // A value that is no text leaves the copy empty.
        value = NameEntry(value);
        storage.m_Name = value.Is<StringUtf16>() ? value.As<StringUtf16>().Value() : std::string();
    }
    else if (key == EPlayerData::SkillPoint)
        storage.m_SkillPoint = value.Is<int32_t>() ? value.As<int32_t>() : 0;
    QBHashtable::SetValue(Key(key), std::move(value));
}

std::string PlayerData::Name() const
{
    return GetValue<StringUtf16>(EPlayerData::Name, StringUtf16::Empty()).Value();
}

void PlayerData::SetName(const std::string& name) const
{
    SetValue(EPlayerData::Name, StringUtf16(name));
}

Engine::Hashtable PlayerData::CustomProperties() const
{
    // The new table is stored when the entry is missing, so the next read gives that stored table
    // and not another new one.
    return GetValue<Engine::Hashtable>(EPlayerData::CustomProperties, Engine::Hashtable());
}

void PlayerData::SetCustomProperties(const Engine::Hashtable& properties) const
{
    SetValue(EPlayerData::CustomProperties, properties);
}

void PlayerData::SetPing(int milliseconds) const
{
    PlayerDataStorage& s = PlayerStorage();
    s.m_LastPing[static_cast<size_t>(s.m_LastPingIdx)] = milliseconds < 1 ? 1 : milliseconds;
    // The index names the next slot to write and wraps: 0, 1, 2, 0.
    s.m_LastPingIdx = (s.m_LastPingIdx + 1) % c_LastPingCount;
    if (s.m_CurrentLastPingCount < c_LastPingCount) ++s.m_CurrentLastPingCount;
    // The filled samples, walking back from the newest.
    int64_t sum = 0;
    // Adding c_LastPingCount keeps the slot from going negative. After samples 10, 20, 40 and 80
    // the index is 1, so the slots read are 0, 2 and 1: 80 + 40 + 20 = 140, and the mean is 46.
    for (int i = 1; i <= s.m_CurrentLastPingCount; ++i)
        sum += s.m_LastPing[static_cast<size_t>((s.m_LastPingIdx - i + c_LastPingCount) % c_LastPingCount)];
    // The count is at least 1 here, because this call has just added a sample.
    s.m_SmoothPing = static_cast<int>(sum / s.m_CurrentLastPingCount);
    s.m_PingUpdated.Invoke();
}

void PlayerData::ResetPing() const
{
    PlayerDataStorage& s = PlayerStorage();
    s.m_SmoothPing = c_DefaultPing;
    // With the count at 0 the old samples no longer weigh in: a first SetPing(60) after this gives
    // 60. The write index can stay where it is, since the mean walks back from it.
    s.m_CurrentLastPingCount = 0;
    s.m_PingUpdated.Invoke();
}

int PlayerData::PingAsMilliseconds() const
{
    return PlayerStorage().m_SmoothPing;
}

float PlayerData::PingAsSeconds() const
{
    return static_cast<float>(PlayerStorage().m_SmoothPing) * 0.001f;
}

bool PlayerData::ReachLastPingCount() const
{
    return PlayerStorage().m_CurrentLastPingCount == c_LastPingCount;
}

PlayerData::PingUpdatedDlg& PlayerData::PingUpdated() const
{
    return PlayerStorage().m_PingUpdated;
}

std::string PlayerData::ToString() const
{
    const PlayerDataStorage& s = PlayerStorage();
    // Reads the copies and not the getters, which would store defaults for missing entries and so
    // change the table.
    return s.m_Name + "(" + std::to_string(s.m_SkillPoint) + " - " + std::to_string(s.m_SmoothPing) + ")";
}

} // namespace QBTools
