#pragma once
// Engine::Matrix4x4: a 4x4 float matrix, stored column by column (m00, m10, m20, m30, m01, ...; mRC is row R,
// column C). Points are column vectors: M * v, and A * B applies B first. Projection matrices follow the usual
// clip-space convention of the renderer: camera space looks down -z, depth maps to [-1, 1].
// Equality is approximate: the four columns compare as Vector4.

#include "engine/base/Quaternion.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine
{

struct Matrix4x4
{
    float m00 = 0.0f, m10 = 0.0f, m20 = 0.0f, m30 = 0.0f;
    float m01 = 0.0f, m11 = 0.0f, m21 = 0.0f, m31 = 0.0f;
    float m02 = 0.0f, m12 = 0.0f, m22 = 0.0f, m32 = 0.0f;
    float m03 = 0.0f, m13 = 0.0f, m23 = 0.0f, m33 = 0.0f;

    constexpr Matrix4x4() = default;
    // The matrix with the given columns.
    constexpr Matrix4x4(const Vector4& column0, const Vector4& column1, const Vector4& column2, const Vector4& column3)
        : m00(column0.x), m10(column0.y), m20(column0.z), m30(column0.w), m01(column1.x), m11(column1.y),
          m21(column1.z), m31(column1.w), m02(column2.x), m12(column2.y), m22(column2.z), m32(column2.w),
          m03(column3.x), m13(column3.y), m23(column3.z), m33(column3.w)
    {
    }

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity()
    {
        return {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    // Element by its index in storage order (row + column * 4), 0 to 15; any other throws IndexOutOfRangeException.
    float& operator[](int index);
    float operator[](int index) const;
    // Element at `row`, `column`, each 0 to 3; any other throws IndexOutOfRangeException.
    float& operator()(int row, int column);
    float operator()(int row, int column) const;
    // Rows and columns 0 to 3; any other index throws IndexOutOfRangeException.
    Vector4 GetColumn(int index) const;
    Vector4 GetRow(int index) const;
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);
    // The translation part (the fourth column).
    Vector3 GetPosition() const { return {m03, m13, m23}; }
    bool IsIdentity() const { return *this == Identity(); }

    // The projective transform of a point: divides by the resulting w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Transform of a point by an affine matrix (the bottom row is taken as 0, 0, 0, 1).
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Transform of a direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    // The zero matrix for a singular (or non-finite) matrix.
    Matrix4x4 Inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& m) { return m.Inverse(); }
    Matrix4x4 Transpose() const;
    static Matrix4x4 Transpose(const Matrix4x4& m) { return m.Transpose(); }
    float Determinant() const;
    static float Determinant(const Matrix4x4& m) { return m.Determinant(); }

    // Scales by `scale`, then rotates by `rotation` (a unit quaternion), then translates by `position`.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
    {
        *this = TRS(position, rotation, scale);
    }
    static Matrix4x4 Translate(const Vector3& vector);
    static Matrix4x4 Rotate(const Quaternion& q) { return TRS(Vector3::Zero(), q, Vector3::One()); }
    static Matrix4x4 Scale(const Vector3& vector);
    // Orthographic projection of the box [left, right] x [bottom, top] x [-zNear, -zFar] to clip space.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Perspective projection with the vertical field of view `fov` in degrees and `aspect` = width / height.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    // The transform that places an object at `from` with +z towards `to` and +y as close to `up` as it can (an
    // object-to-world matrix, not a view matrix).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    // Four rows, each of four tab-separated numbers and a line feed; the format ("F5" by default) applies to each.
    std::string ToString() const;
    std::string ToString(std::string_view format) const;
    int32_t GetHashCode() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& m, const Vector4& v)
    {
        return {m.m00 * v.x + m.m01 * v.y + m.m02 * v.z + m.m03 * v.w,
                m.m10 * v.x + m.m11 * v.y + m.m12 * v.z + m.m13 * v.w,
                m.m20 * v.x + m.m21 * v.y + m.m22 * v.z + m.m23 * v.w,
                m.m30 * v.x + m.m31 * v.y + m.m32 * v.z + m.m33 * v.w};
    }
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b)
    {
        for (int c = 0; c < 4; ++c)
            if (!(a.GetColumn(c) == b.GetColumn(c))) return false;
        return true;
    }
};

} // namespace Engine
