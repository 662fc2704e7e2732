/*
 * Packs values into one int buffer and one float buffer and reads them back in order. Add or the
 * Set methods fill the buffers, and the Get methods consume them through a separate read index for
 * each. No types are recorded, so the reader has to ask for the same sequence that was written.
 * Adding 7, Vector2(1, 2) and 3.5 gives ints {7} and floats {1, 2, 3.5}, to be read as GetInteger,
 * GetVector2, GetFloat.
 */
#include "framework/context/BatchingList.h"

#include "framework/core/QBLog.h"

#include <limits>
#include <string>

namespace QBTools
{

using Engine::Value;
using Engine::ValueKind;

// Returns an empty value when the argument was stored. A kind that cannot be batched comes back
// unchanged, for the caller to handle.
Value BatchingList::Add(const Value& value)
{
    switch (value.Kind())
    {
    case ValueKind::Int:
        m_IntBuffer.push_back(std::get<int32_t>(value.Raw()));
        return {};
    case ValueKind::Float:
        m_FloatBuffer.push_back(std::get<float>(value.Raw()));
        return {};
    case ValueKind::Vector2:
    {
        const auto& v = std::get<Engine::Vector2>(value.Raw());
        m_FloatBuffer.insert(m_FloatBuffer.end(), {v.x, v.y});
        return {};
    }
    case ValueKind::Vector3:
    {
        const auto& v = std::get<Engine::Vector3>(value.Raw());
        m_FloatBuffer.insert(m_FloatBuffer.end(), {v.x, v.y, v.z});
        return {};
    }
    default:
        return value;
    }
}

void BatchingList::Clear()
{
    m_IntBuffer.clear();
    m_FloatBuffer.clear();
    m_IntIndex = 0;
    m_FloatIndex = 0;
}

void BatchingList::SetIntBuffer(const Engine::IntArray& values)
{
    if (values.IsNull())
        m_IntBuffer.clear();
    else
        m_IntBuffer.assign(values.begin(), values.end());
    // Reading restarts with the new contents; the float buffer and its index are untouched.
    m_IntIndex = 0;
}

void BatchingList::SetFloatBuffer(const Engine::FloatArray& values)
{
    if (values.IsNull())
        m_FloatBuffer.clear();
    else
        m_FloatBuffer.assign(values.begin(), values.end());
    m_FloatIndex = 0;
}

// `error` is set on failure but not reset on success, so a caller can clear it once, read several
// values and test it at the end.
int32_t BatchingList::GetInteger(bool& error)
{
    if (m_IntIndex < m_IntBuffer.size()) return m_IntBuffer[m_IntIndex++];
    QBLog::Log("Error", "BatchingList.GetInteger: no more ints in buffer - " + std::to_string(m_IntBuffer.size()) +
                            " - " + std::to_string(m_IntIndex));
    error = true;
    return 0;
}

float BatchingList::GetFloat(bool& error)
{
    if (m_FloatIndex < m_FloatBuffer.size()) return m_FloatBuffer[m_FloatIndex++];
    QBLog::Log("Error", "BatchingList.GetFloat: no more floats in buffer - " + std::to_string(m_FloatBuffer.size()) +
                            " - " + std::to_string(m_FloatIndex));
    error = true;
    // NaN carries into later arithmetic, whereas 0 would look like real data.
    return std::numeric_limits<float>::quiet_NaN();
}

bool BatchingList::FloatsLeft(size_t count, const char* what)
{
    // The unsigned subtraction cannot wrap, because the reads here keep the index at or below the
    // size. With 5 floats and index 3, two are left: enough for GetVector2, not for GetVector3.
    if (m_FloatBuffer.size() - m_FloatIndex >= count) return true;
    QBLog::Log("Error", std::string(what) + ": not enough floats in buffer - " + std::to_string(m_FloatBuffer.size()) +
                            " - " + std::to_string(m_FloatIndex));
    return false;
}

Engine::Vector2 BatchingList::GetVector2(bool& error)
{
    if (!FloatsLeft(2, "BatchingList.GetVector2"))
    {
        // Nothing is consumed on failure, so a single leftover float can still be read with
        // GetFloat.
        error = true;
        return {};
    }
    const Engine::Vector2 v(m_FloatBuffer[m_FloatIndex], m_FloatBuffer[m_FloatIndex + 1]);
    m_FloatIndex += 2;
    return v;
}

Engine::Vector3 BatchingList::GetVector3(bool& error)
{
    if (!FloatsLeft(3, "BatchingList.GetVector3"))
    {
        error = true;
        return {};
    }
    const Engine::Vector3 v(m_FloatBuffer[m_FloatIndex], m_FloatBuffer[m_FloatIndex + 1],
                            m_FloatBuffer[m_FloatIndex + 2]);
    m_FloatIndex += 3;
    return v;
}

} // namespace QBTools
