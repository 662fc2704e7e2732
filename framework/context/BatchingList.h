#pragma once
// BatchingList: the two side buffers of a NonTyped message body. While a body is pushed, numbers go into an int and a
// float buffer instead of the list; while it is popped, they are read back in the same order from the two arrays that
// came at the front of the body.

#include "engine/base/Array.h"
#include "engine/base/Value.h"

#include <cstdint>
#include <vector>

namespace QBTools
{

class BatchingList
{
public:
    // An int (exactly) goes into the int buffer; a float, a 2D vector (x, y) or a 3D vector (x, y, z) into the float
    // buffer; those give None. Any other value (None included) is returned unchanged for the list.
    Engine::Value Add(const Engine::Value& value);

    // New arrays copied from the buffers.
    Engine::IntArray IntBuffer() const { return Engine::IntArray(m_IntBuffer); }
    Engine::FloatArray FloatBuffer() const { return Engine::FloatArray(m_FloatBuffer); }
    bool IntBufferEmpty() const { return m_IntBuffer.empty(); }
    bool FloatBufferEmpty() const { return m_FloatBuffer.empty(); }

    // Empties both buffers and puts both read positions back to 0.
    void Clear();
    // Replaces one buffer's content (a null array empties it) and puts its read position back to 0.
    void SetIntBuffer(const Engine::IntArray& values);
    void SetFloatBuffer(const Engine::FloatArray& values);

    // Reads at the read positions, which move on. A buffer that runs out logs an "Error" line, sets `error` and gives
    // 0 (ints), NaN (floats) or the zero vector; the position does not move then.
    int32_t GetInteger(bool& error);
    float GetFloat(bool& error);
    Engine::Vector2 GetVector2(bool& error);
    Engine::Vector3 GetVector3(bool& error);

private:
    // True when `count` floats are left; otherwise the error line "<what>: not enough floats in buffer - ...".
    bool FloatsLeft(size_t count, const char* what);

    std::vector<int32_t> m_IntBuffer;
    std::vector<float> m_FloatBuffer;
    size_t m_IntIndex = 0;
    size_t m_FloatIndex = 0;
};

} // namespace QBTools
