#pragma once
// A small anti-aliased 2D rasteriser: paths of lines and Bezier curves filled with the non-zero rule by exact
// signed-area coverage, strokes built as unions of quads and joins, solid and gradient paints, clipping, soft
// shadows and premultiplied source-over blending in float. Every result depends only on IEEE arithmetic.

#include <cstdint>
#include <memory>
#include <vector>

namespace QuorvaneArt
{

struct Vec2
{
    double x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s)
{
    return {a.x * s, a.y * s};
}
inline Vec2 Mix(Vec2 a, Vec2 b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
double Length(Vec2 v);

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine
{
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This transform applied after other.
    Affine Then(const Affine& other) const;
    Affine Inverse() const;
    // Square root of the area scale: how wide a unit line becomes.
    double Scale() const;

    static Affine Translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotation(double radians);
};

// Straight (not premultiplied) colour, channels in [0, 1].
struct Color
{
    float r = 0, g = 0, b = 0, a = 0;
};
// 0xRRGGBB with an alpha.
Color Rgb(uint32_t rgb, double alpha = 1.0);
Color WithAlpha(Color c, double alpha);
Color MixColor(Color a, Color b, double t);
// Towards white (amount > 0) or black (amount < 0).
Color Shade(Color c, double amount);

class Path
{
public:
    Path& MoveTo(Vec2 p);
    Path& LineTo(Vec2 p);
    Path& QuadTo(Vec2 c, Vec2 p);
    Path& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    Path& Close();
    Path& MoveTo(double x, double y) { return MoveTo(Vec2{x, y}); }
    Path& LineTo(double x, double y) { return LineTo(Vec2{x, y}); }

    // Closed shapes; reverse = true runs them the other way, to cut a hole in a shape of the same path.
    Path& Rect(double x, double y, double w, double h, bool reverse = false);
    Path& RoundRect(double x, double y, double w, double h, double radius, bool reverse = false);
    Path& Ellipse(double cx, double cy, double rx, double ry, bool reverse = false);
    Path& Circle(double cx, double cy, double r, bool reverse = false) { return Ellipse(cx, cy, r, r, reverse); }
    Path& Polygon(const std::vector<Vec2>& points);
    // A regular star or polygon: points tips at radius outer and inner, first tip at angle start (radians).
    Path& Star(double cx, double cy, int points, double outer, double inner, double start);
    // A smooth closed curve through the points (Catmull-Rom turned into cubic Beziers).
    Path& SmoothClosed(const std::vector<Vec2>& points);
    // A smooth open curve through the points.
    Path& SmoothOpen(const std::vector<Vec2>& points);
    // Every point of other, transformed.
    Path& Append(const Path& other, const Affine& t = Affine{});

    // The contours as polylines under the transform; curves are split finely enough for sub-pixel error.
    std::vector<std::vector<Vec2>> Flatten(const Affine& t, std::vector<bool>* closed = nullptr) const;
    bool Empty() const { return m_Commands.empty(); }

private:
    enum class Op : uint8_t
    {
        Move,
        Line,
        Quad,
        Cubic,
        Close
    };
    struct Command
    {
        Op op;
        Vec2 p[3];
    };
    std::vector<Command> m_Commands;
    Vec2 m_Start, m_Last;
};

struct GradientStop
{
    double at;
    Color color;
};

class Paint
{
public:
    Paint(Color c) : m_Kind(Kind::Solid), m_Stops{{0, c}} {} // NOLINT: a colour paints as itself
    static Paint Linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops);
    static Paint Linear(Vec2 from, Vec2 to, Color a, Color b) { return Linear(from, to, {{0, a}, {1, b}}); }
    static Paint Radial(Vec2 centre, double radius, std::vector<GradientStop> stops);
    static Paint Radial(Vec2 centre, double radius, Color a, Color b)
    {
        return Radial(centre, radius, {{0, a}, {1, b}});
    }

private:
    friend class Canvas;
    enum class Kind
    {
        Solid,
        Linear,
        Radial
    };
    Paint() = default;
    Color At(double t) const;

    Kind m_Kind = Kind::Solid;
    Vec2 m_From, m_To;
    double m_Radius = 1;
    std::vector<GradientStop> m_Stops;
};

struct StrokeStyle
{
    double width = 2;
    bool roundCaps = true;
};

class Canvas
{
public:
    Canvas(int width, int height, Color background = {});

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }

    // The drawing transform (user space to pixels) with a save stack that also holds the clip.
    void Save();
    void Restore();
    void Translate(double x, double y) { Concat(Affine::Translation(x, y)); }
    void Scale(double sx, double sy) { Concat(Affine::Scaling(sx, sy)); }
    void Scale(double s) { Concat(Affine::Scaling(s, s)); }
    void Rotate(double radians) { Concat(Affine::Rotation(radians)); }
    // Applies t before the current transform (t is in the current user space).
    void Concat(const Affine& t);
    const Affine& Transform() const { return m_Transform; }

    void Fill(const Path& path, const Paint& paint, double opacity = 1.0);
    void Stroke(const Path& path, const StrokeStyle& style, const Paint& paint, double opacity = 1.0);
    void Stroke(const Path& path, double width, const Paint& paint, double opacity = 1.0)
    {
        Stroke(path, StrokeStyle{width, true}, paint, opacity);
    }
    // The path's shape, offset by (dx, dy) in user units and blurred by blur pixels, in the colour.
    void Shadow(const Path& path, double dx, double dy, double blur, Color color);
    // Limits later drawing to the path (intersected with the current clip) until the matching Restore.
    void Clip(const Path& path);

    // 8-bit pixels, straight alpha, rows from the top.
    std::vector<uint8_t> Rgba8() const;
    // 8-bit opaque pixels composed over black.
    std::vector<uint8_t> Rgb8() const;

private:
    struct Box
    {
        int x0, y0, x1, y1; // pixels [x0, x1) x [y0, y1)
    };
    struct State
    {
        Affine transform;
        std::shared_ptr<std::vector<float>> clip;
    };

    // Accumulates coverage of device-space polygons over a box of the scratch buffer.
    Box Rasterize(const std::vector<std::vector<Vec2>>& polygons, int pad);
    // Coverage of the last rasterization, row by row (consumes the scratch buffer).
    void Resolve(const Box& box, std::vector<float>& coverage);
    void Composite(const Box& box, const std::vector<float>& coverage, const Paint& paint, double opacity);
    void AddLine(Vec2 p0, Vec2 p1, const Box& box);

    int m_Width, m_Height;
    std::vector<float> m_Pixels; // premultiplied RGBA
    std::vector<float> m_Scratch;
    std::vector<float> m_Coverage;
    Affine m_Transform;
    std::shared_ptr<std::vector<float>> m_Clip;
    std::vector<State> m_Stack;
};

} // namespace QuorvaneArt
