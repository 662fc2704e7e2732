/*
 * Implements a 4x4 float matrix stored column by column: element access, transforms, inversion,
 * builders, text and hash. Checked access by index, row or column goes through c_Slots, where an
 * element sits at row + column * 4, while the arithmetic names members directly. Vectors are
 * treated as columns with the translation in m03, m13 and m23, so in a product the right-hand
 * matrix acts first. Several builders assign only some elements and rely on a default-constructed
 * matrix being all zero.
 */
#include "engine/base/Matrix4x4.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"

namespace Engine
{

namespace
{

// Members in storage order, so that indexed access needs no pointer arithmetic across members.
constexpr float Matrix4x4::*c_Slots[16] = {
    &Matrix4x4::m00, &Matrix4x4::m10, &Matrix4x4::m20, &Matrix4x4::m30, &Matrix4x4::m01, &Matrix4x4::m11,
    &Matrix4x4::m21, &Matrix4x4::m31, &Matrix4x4::m02, &Matrix4x4::m12, &Matrix4x4::m22, &Matrix4x4::m32,
    &Matrix4x4::m03, &Matrix4x4::m13, &Matrix4x4::m23, &Matrix4x4::m33,
};

// Valid for rows and columns alike; callers add their own message when it fails.
bool IsRowOrColumn(int index)
{
    return index >= 0 && index < 4;
}

} // namespace

float& Matrix4x4::operator[](int index)
{
    if (index < 0 || index >= 16) throw IndexOutOfRangeException("Invalid matrix index!");
    return this->*c_Slots[index];
}

float Matrix4x4::operator[](int index) const
{
    // The cast only reuses the bounds check and slot lookup of the other overload. The element is
    // copied out and nothing is written, so this works on const objects too.
    return const_cast<Matrix4x4&>(*this)[index];
}

float& Matrix4x4::operator()(int row, int column)
{
    // Both indices are checked separately because a bad pair can still give a slot below 16: row
    // 5, column 0 would silently reach m11.
    if (!IsRowOrColumn(row) || !IsRowOrColumn(column)) throw IndexOutOfRangeException("Invalid matrix index!");
    // Row 1, column 2 gives slot 1 + 8 = 9, which is m12.
    return this->*c_Slots[row + column * 4];
}

float Matrix4x4::operator()(int row, int column) const
{
    return const_cast<Matrix4x4&>(*this)(row, column);
}

Vector4 Matrix4x4::GetColumn(int index) const
{
    if (!IsRowOrColumn(index)) throw IndexOutOfRangeException("Invalid column index!");
    const int base = index * 4;
    return {this->*c_Slots[base], this->*c_Slots[base + 1], this->*c_Slots[base + 2], this->*c_Slots[base + 3]};
}

Vector4 Matrix4x4::GetRow(int index) const
{
    if (!IsRowOrColumn(index)) throw IndexOutOfRangeException("Invalid row index!");
    // Neighbours in a row are four slots apart, since each column occupies four consecutive slots.
    return {this->*c_Slots[index], this->*c_Slots[index + 4], this->*c_Slots[index + 8], this->*c_Slots[index + 12]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column)
{
    if (!IsRowOrColumn(index)) throw IndexOutOfRangeException("Invalid column index!");
    for (int row = 0; row < 4; ++row)
        this->*c_Slots[index * 4 + row] = column[row];
}

void Matrix4x4::SetRow(int index, const Vector4& row)
{
    if (!IsRowOrColumn(index)) throw IndexOutOfRangeException("Invalid row index!");
    for (int column = 0; column < 4; ++column)
        this->*c_Slots[index + column * 4] = row[column];
}

// Full projective transform: the bottom row gives a fourth component by which the result is
// divided. Needed for matrices from Perspective; with a bottom row of 0, 0, 0, 1 the divisor is 1
// and MultiplyPoint3x4 gives the same result more cheaply.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const
{
    const float x = m00 * p.x + m01 * p.y + m02 * p.z + m03;
    const float y = m10 * p.x + m11 * p.y + m12 * p.z + m13;
    const float z = m20 * p.x + m21 * p.y + m22 * p.z + m23;
    // A fourth component of 0 makes this infinite, and the result then holds infinities or NaN
    // instead of raising an error.
    const float w = 1.0f / (m30 * p.x + m31 * p.y + m32 * p.z + m33);
    return {x * w, y * w, z * w};
}

// Ignores the bottom row, so it suits matrices made of rotation, scale and translation but not
// projections.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const
{
    return {m00 * p.x + m01 * p.y + m02 * p.z + m03, m10 * p.x + m11 * p.y + m12 * p.z + m13,
            m20 * p.x + m21 * p.y + m22 * p.z + m23};
}

// Leaves out the fourth column, so directions are rotated and scaled but not moved. The result is
// not normalised.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const
{
    return {m00 * v.x + m01 * v.y + m02 * v.z, m10 * v.x + m11 * v.y + m12 * v.z, m20 * v.x + m21 * v.y + m22 * v.z};
}

// Inverse and determinant by Laplace expansion along the 2x2 minors of the top two and bottom two rows.
Matrix4x4 Matrix4x4::Inverse() const
{
    // The s values are minors of rows 0 and 1, the c values of rows 2 and 3. Each s pairs with the
    // c of the two remaining columns, its index counted from the other end: s0 uses columns 0 and
    // 1, c5 uses columns 2 and 3.
    const float s0 = m00 * m11 - m10 * m01;
    const float s1 = m00 * m12 - m10 * m02;
    const float s2 = m00 * m13 - m10 * m03;
    const float s3 = m01 * m12 - m11 * m02;
    const float s4 = m01 * m13 - m11 * m03;
    const float s5 = m02 * m13 - m12 * m03;
    const float c5 = m22 * m33 - m32 * m23;
    const float c4 = m21 * m33 - m31 * m23;
    const float c3 = m21 * m32 - m31 * m22;
    const float c2 = m20 * m33 - m30 * m23;
    const float c1 = m20 * m32 - m30 * m22;
    const float c0 = m20 * m31 - m30 * m21;
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // A matrix without an inverse gives the zero matrix, not an exception; callers that care must
    // test for it. The comparison is exact, so a nearly singular matrix is still inverted, with
    // very large elements.
    if (det == 0.0f || !std::isfinite(det)) return Zero();
    const float inv = 1.0f / det;

    Matrix4x4 r;
    // These are the cofactors, already transposed, divided by the determinant. Signs alternate
    // like a chessboard, so each line must keep its own pattern.
    r.m00 = (m11 * c5 - m12 * c4 + m13 * c3) * inv;
    r.m01 = (-m01 * c5 + m02 * c4 - m03 * c3) * inv;
    r.m02 = (m31 * s5 - m32 * s4 + m33 * s3) * inv;
    r.m03 = (-m21 * s5 + m22 * s4 - m23 * s3) * inv;
    r.m10 = (-m10 * c5 + m12 * c2 - m13 * c1) * inv;
    r.m11 = (m00 * c5 - m02 * c2 + m03 * c1) * inv;
    r.m12 = (-m30 * s5 + m32 * s2 - m33 * s1) * inv;
    r.m13 = (m20 * s5 - m22 * s2 + m23 * s1) * inv;
    r.m20 = (m10 * c4 - m11 * c2 + m13 * c0) * inv;
    r.m21 = (-m00 * c4 + m01 * c2 - m03 * c0) * inv;
    r.m22 = (m30 * s4 - m31 * s2 + m33 * s0) * inv;
    r.m23 = (-m20 * s4 + m21 * s2 - m23 * s0) * inv;
    r.m30 = (-m10 * c3 + m11 * c1 - m12 * c0) * inv;
    r.m31 = (m00 * c3 - m01 * c1 + m02 * c0) * inv;
    r.m32 = (-m30 * s3 + m31 * s1 - m32 * s0) * inv;
    r.m33 = (m20 * s3 - m21 * s1 + m22 * s0) * inv;
    return r;
}

float Matrix4x4::Determinant() const
{
    // Uses the same minors, order and signs as Inverse; change both together so that they agree on
    // which matrices are singular.
    const float s0 = m00 * m11 - m10 * m01;
    const float s1 = m00 * m12 - m10 * m02;
    const float s2 = m00 * m13 - m10 * m03;
    const float s3 = m01 * m12 - m11 * m02;
    const float s4 = m01 * m13 - m11 * m03;
    const float s5 = m02 * m13 - m12 * m03;
    const float c5 = m22 * m33 - m32 * m23;
    const float c4 = m21 * m33 - m31 * m23;
    const float c3 = m21 * m32 - m31 * m22;
    const float c2 = m20 * m33 - m30 * m23;
    const float c1 = m20 * m32 - m30 * m22;
    const float c0 = m20 * m31 - m30 * m21;
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

Matrix4x4 Matrix4x4::Transpose() const
{
    // The four-vector constructor takes columns, so passing rows swaps the two.
    return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)};
}

// Applies scale first, then rotation, then translation. The quaternion must have unit length,
// because the diagonal terms assume it; any other length distorts the axes.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& q, const Vector3& scale)
{
    // For a quarter turn about z, z and w are about 0.7071, so zz and wz are both 1. Then m00 is 0
    // and m10 is 1: the x axis turns onto y.
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 m;
    // Each rotation column is multiplied by one scale component, which makes the scale act along
    // the local axes.
    m.m00 = (1.0f - (yy + zz)) * scale.x;
    m.m10 = (xy + wz) * scale.x;
    m.m20 = (xz - wy) * scale.x;
    m.m01 = (xy - wz) * scale.y;
    m.m11 = (1.0f - (xx + zz)) * scale.y;
    m.m21 = (yz + wx) * scale.y;
    m.m02 = (xz + wy) * scale.z;
    m.m12 = (yz - wx) * scale.z;
    m.m22 = (1.0f - (xx + yy)) * scale.z;
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& vector)
{
    Matrix4x4 m = Identity();
    m.m03 = vector.x;
    m.m13 = vector.y;
    m.m23 = vector.z;
    return m;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& vector)
{
    Matrix4x4 m;
    m.m00 = vector.x;
    m.m11 = vector.y;
    m.m22 = vector.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // Maps the box to -1..1 on each axis, looking along negative z. With zNear 1 and zFar 11, m22
    // is -0.2 and m23 is -1.2, so z = -1 gives -1 and z = -11 gives 1. Opposite bounds must
    // differ, or the divisions are by zero.
    Matrix4x4 m;
    m.m00 = 2.0f / (right - left);
    m.m11 = 2.0f / (top - bottom);
    m.m22 = -2.0f / (zFar - zNear);
    m.m03 = -(right + left) / (right - left);
    m.m13 = -(top + bottom) / (top - bottom);
    m.m23 = -(zFar + zNear) / (zFar - zNear);
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar)
{
    // The angle is the full vertical field of view in degrees: 90 halves to 45, whose tangent is
    // 1, so f is 1.
    const float f = 1.0f / Mathf::Tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 m;
    m.m00 = f / aspect;
    m.m11 = f;
    m.m22 = (zFar + zNear) / depth;
    m.m23 = 2.0f * zFar * zNear / depth;
    // Copies -z into the fourth component, so the later division shrinks distant points. m33 must
    // stay 0 for this.
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up)
{
    // The result places an object at from with its z axis pointing at to; it maps local space to
    // world space and is not a view matrix.
    const Vector3 forward = (to - from).Normalized();
    const Vector3 right = Vector3::Cross(up, forward).Normalized();
    // A zero view or an up along it has no basis of its own: take the quaternion's fallbacks.
    if (forward.SqrMagnitude() == 0.0f || right.SqrMagnitude() == 0.0f)
        return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
    // Forward and right are perpendicular unit vectors here, so their cross product needs no
    // normalising.
    return {right, Vector3::Cross(forward, right), forward, {from.x, from.y, from.z, 1.0f}};
}

// Order matters: Translate(1, 0, 0) * Scale(2, 2, 2) takes the point (1, 0, 0) to x = 3, the
// reverse order to x = 4. Writing into a separate result keeps the inputs intact while they are
// still being read.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 r;
    r.m00 = a.m00 * b.m00 + a.m01 * b.m10 + a.m02 * b.m20 + a.m03 * b.m30;
    r.m01 = a.m00 * b.m01 + a.m01 * b.m11 + a.m02 * b.m21 + a.m03 * b.m31;
    r.m02 = a.m00 * b.m02 + a.m01 * b.m12 + a.m02 * b.m22 + a.m03 * b.m32;
    r.m03 = a.m00 * b.m03 + a.m01 * b.m13 + a.m02 * b.m23 + a.m03 * b.m33;
    r.m10 = a.m10 * b.m00 + a.m11 * b.m10 + a.m12 * b.m20 + a.m13 * b.m30;
    r.m11 = a.m10 * b.m01 + a.m11 * b.m11 + a.m12 * b.m21 + a.m13 * b.m31;
    r.m12 = a.m10 * b.m02 + a.m11 * b.m12 + a.m12 * b.m22 + a.m13 * b.m32;
    r.m13 = a.m10 * b.m03 + a.m11 * b.m13 + a.m12 * b.m23 + a.m13 * b.m33;
    r.m20 = a.m20 * b.m00 + a.m21 * b.m10 + a.m22 * b.m20 + a.m23 * b.m30;
    r.m21 = a.m20 * b.m01 + a.m21 * b.m11 + a.m22 * b.m21 + a.m23 * b.m31;
    r.m22 = a.m20 * b.m02 + a.m21 * b.m12 + a.m22 * b.m22 + a.m23 * b.m32;
    r.m23 = a.m20 * b.m03 + a.m21 * b.m13 + a.m22 * b.m23 + a.m23 * b.m33;
    r.m30 = a.m30 * b.m00 + a.m31 * b.m10 + a.m32 * b.m20 + a.m33 * b.m30;
    r.m31 = a.m30 * b.m01 + a.m31 * b.m11 + a.m32 * b.m21 + a.m33 * b.m31;
    r.m32 = a.m30 * b.m02 + a.m31 * b.m12 + a.m32 * b.m22 + a.m33 * b.m32;
    r.m33 = a.m30 * b.m03 + a.m31 * b.m13 + a.m32 * b.m23 + a.m33 * b.m33;
    return r;
}

std::string Matrix4x4::ToString() const
{
    return ToString("F5");
}

std::string Matrix4x4::ToString(std::string_view format) const
{
    // An empty format behaves like the overload without arguments.
    if (format.empty()) format = "F5";
    std::string text;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            text += Number::Format((*this)(row, column), format);
            // Every row ends with a newline, the last one included.
            text += column < 3 ? '\t' : '\n';
        }
    return text;
}

int32_t Matrix4x4::GetHashCode() const
{
    // Elements are folded in storage order, and Combine depends on order, so rearranging them
    // changes the hash values.
    const Vector4 c0 = GetColumn(0), c1 = GetColumn(1), c2 = GetColumn(2), c3 = GetColumn(3);
    return MathHash::Combine(
        {c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w});
}

} // namespace Engine
