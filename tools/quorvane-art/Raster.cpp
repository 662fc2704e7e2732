/*
 * Turns vector outlines into antialiased pixels on a floating-point canvas and exports them as
 * 8-bit rows. A Path records drawing commands in user space; Flatten maps them through the current
 * transform into polylines in pixels. Rasterize then leaves signed edge contributions in a shared
 * scratch buffer, Resolve sums them into coverage and clears the buffer, and Composite blends the
 * paint through coverage and clip. Fill, Stroke and Shadow run these three steps in that order,
 * while Clip stops after Resolve and keeps the coverage as a mask. Since scratch and coverage
 * buffers are reused between calls, one canvas must not be drawn on by two threads at once.
 */
#include "tools/quorvane-art/Raster.h"

#include "tools/quorvane-art/Math.h"

#include <algorithm>
#include <cmath>

namespace QuorvaneArt
{

double Length(Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Affine Affine::Then(const Affine& o) const
{
    // o applied to the result of this.
    return {o.a * a + o.c * b, o.b * a + o.d * b,       o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * e + o.c * f + o.e, o.b * e + o.d * f + o.f};
}

// A transform that flattens the plane has no inverse, so a default-constructed Affine comes back
// instead of a division by zero.
Affine Affine::Inverse() const
{
    const double det = a * d - b * c;
    if (std::fabs(det) < 1e-300) return {};
    const double id = 1.0 / det;
    return {d * id, -b * id, -c * id, a * id, (c * f - d * e) * id, (b * e - a * f) * id};
}

// The square root of the area factor gives one average length factor: scaling by 2 across and 8
// down yields 4. Stroke uses it to turn a line width into pixels.
double Affine::Scale() const
{
    return std::sqrt(std::fabs(a * d - b * c));
}

Affine Affine::Rotation(double radians)
{
    const double s = Sin(radians), c = Cos(radians);
    return {c, s, -s, c, 0, 0};
}

Color Rgb(uint32_t rgb, double alpha)
{
    return {static_cast<float>(((rgb >> 16) & 0xFF) / 255.0), static_cast<float>(((rgb >> 8) & 0xFF) / 255.0),
            static_cast<float>((rgb & 0xFF) / 255.0), static_cast<float>(alpha)};
}

Color WithAlpha(Color c, double alpha)
{
    c.a = static_cast<float>(alpha);
    return c;
}

// t is not clamped, so values outside 0 to 1 extrapolate past the two colours.
Color MixColor(Color x, Color y, double t)
{
    const auto m = [t](float p, float q) { return static_cast<float>(p + (q - p) * t); };
    return {m(x.r, y.r), m(x.g, y.g), m(x.b, y.b), m(x.a, y.a)};
}

// Positive amounts move towards white and negative ones towards black. A channel of 0.4 becomes
// 0.55 at 0.25 and 0.3 at -0.25. The target carries the same alpha as c, so opacity is unchanged.
Color Shade(Color c, double amount)
{
    const Color target = amount >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
    return MixColor(c, target, std::fabs(amount));
}

// ---- Path ----

Path& Path::MoveTo(Vec2 p)
{
    m_Commands.push_back({Op::Move, {p, {}, {}}});
    m_Start = m_Last = p;
    return *this;
}

// On an empty path the first point becomes the start of a subpath, which lets callers build an
// outline from LineTo alone.
Path& Path::LineTo(Vec2 p)
{
    if (m_Commands.empty()) return MoveTo(p);
    m_Commands.push_back({Op::Line, {p, {}, {}}});
    m_Last = p;
    return *this;
}

Path& Path::QuadTo(Vec2 c, Vec2 p)
{
    // With no current point, the curve starts at its own control point.
    if (m_Commands.empty()) MoveTo(c);
    m_Commands.push_back({Op::Quad, {c, p, {}}});
    m_Last = p;
    return *this;
}

Path& Path::CubicTo(Vec2 c1, Vec2 c2, Vec2 p)
{
    if (m_Commands.empty()) MoveTo(c1);
    m_Commands.push_back({Op::Cubic, {c1, c2, p}});
    m_Last = p;
    return *this;
}

Path& Path::Close()
{
    if (!m_Commands.empty()) m_Commands.push_back({Op::Close, {}});
    m_Last = m_Start;
    return *this;
}

Path& Path::Rect(double x, double y, double w, double h, bool reverse)
{
    if (!reverse)
        MoveTo(x, y).LineTo(x + w, y).LineTo(x + w, y + h).LineTo(x, y + h);
    else
        MoveTo(x, y).LineTo(x, y + h).LineTo(x + w, y + h).LineTo(x + w, y);
    return Close();
}

// The radius is capped at half the shorter side, so a 20 x 8 box asked for radius 10 gets 4 and
// its arcs meet without crossing. The reverse order winds the other way: added inside a forward
// shape, it cancels the winding there and cuts a hole.
Path& Path::RoundRect(double x, double y, double w, double h, double r, bool reverse)
{
    r = std::min(r, std::min(w, h) * 0.5);
    if (r <= 0) return Rect(x, y, w, h, reverse);
    // This is the usual cubic approximation of a quarter circle: the handles reach about 0.552 of
    // the radius from each end of the arc towards the corner.
    const double k = r * 0.5522847498307936;
    if (!reverse)
    {
        MoveTo(x + r, y).LineTo(x + w - r, y);
        CubicTo({x + w - r + k, y}, {x + w, y + r - k}, {x + w, y + r}).LineTo(x + w, y + h - r);
        CubicTo({x + w, y + h - r + k}, {x + w - r + k, y + h}, {x + w - r, y + h}).LineTo(x + r, y + h);
        CubicTo({x + r - k, y + h}, {x, y + h - r + k}, {x, y + h - r}).LineTo(x, y + r);
        CubicTo({x, y + r - k}, {x + r - k, y}, {x + r, y});
    }
    else
    {
        MoveTo(x + r, y);
        CubicTo({x + r - k, y}, {x, y + r - k}, {x, y + r}).LineTo(x, y + h - r);
        CubicTo({x, y + h - r + k}, {x + r - k, y + h}, {x + r, y + h}).LineTo(x + w - r, y + h);
        CubicTo({x + w - r + k, y + h}, {x + w, y + h - r + k}, {x + w, y + h - r}).LineTo(x + w, y + r);
        CubicTo({x + w, y + r - k}, {x + w - r + k, y}, {x + w - r, y});
    }
    return Close();
}

// Four cubic quarters start and end at the rightmost point. Reversing only flips the sign of the
// vertical offsets, which gives the same shape with opposite winding, for use as a hole.
Path& Path::Ellipse(double cx, double cy, double rx, double ry, bool reverse)
{
    const double kx = rx * 0.5522847498307936, ky = ry * 0.5522847498307936;
    const double s = reverse ? -1.0 : 1.0;
    MoveTo(cx + rx, cy);
    CubicTo({cx + rx, cy + s * ky}, {cx + kx, cy + s * ry}, {cx, cy + s * ry});
    CubicTo({cx - kx, cy + s * ry}, {cx - rx, cy + s * ky}, {cx - rx, cy});
    CubicTo({cx - rx, cy - s * ky}, {cx - kx, cy - s * ry}, {cx, cy - s * ry});
    CubicTo({cx + kx, cy - s * ry}, {cx + rx, cy - s * ky}, {cx + rx, cy});
    return Close();
}

Path& Path::Polygon(const std::vector<Vec2>& points)
{
    if (points.empty()) return *this;
    MoveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        LineTo(points[i]);
    return Close();
}

// Outer and inner vertices alternate at steps of pi / points, so five points give ten vertices 36
// degrees apart, beginning with an outer one at angle start. A count of zero adds nothing.
Path& Path::Star(double cx, double cy, int points, double outer, double inner, double start)
{
    std::vector<Vec2> p;
    for (int i = 0; i < points * 2; ++i)
    {
        const double r = (i % 2 == 0) ? outer : inner;
        const double a = start + c_Pi * i / points;
        p.push_back({cx + r * Cos(a), cy + r * Sin(a)});
    }
    return Polygon(p);
}

// A closed Catmull-Rom spline through every given point. The tangent at p1 is half of p2 - p0, and
// a Bezier handle is a third of the tangent, hence the factor 1/6. Fewer than three points fall
// back to straight lines.
Path& Path::SmoothClosed(const std::vector<Vec2>& p)
{
    const size_t n = p.size();
    if (n < 3) return Polygon(p);
    MoveTo(p[0]);
    for (size_t i = 0; i < n; ++i)
    {
        const Vec2 p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
        CubicTo(p1 + (p2 - p0) * (1.0 / 6), p2 - (p3 - p1) * (1.0 / 6), p2);
    }
    return Close();
}

Path& Path::SmoothOpen(const std::vector<Vec2>& p)
{
    const size_t n = p.size();
    if (n == 0) return *this;
    MoveTo(p[0]);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        // The ends have no outer neighbour, so the end point stands in for it; this halves the
        // handle there and keeps the indices in range.
        const Vec2 p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[std::min(i + 2, n - 1)];
        CubicTo(p1 + (p2 - p0) * (1.0 / 6), p2 - (p3 - p1) * (1.0 / 6), p2);
    }
    return *this;
}

// Replays the commands through the normal builders so that start and last point stay current. The
// other path must not be this one, because commands are pushed while its list is being walked.
Path& Path::Append(const Path& other, const Affine& t)
{
    for (const Command& c : other.m_Commands)
    {
        switch (c.op)
        {
        case Op::Move:
            MoveTo(t.Apply(c.p[0]));
            break;
        case Op::Line:
            LineTo(t.Apply(c.p[0]));
            break;
        case Op::Quad:
            QuadTo(t.Apply(c.p[0]), t.Apply(c.p[1]));
            break;
        case Op::Cubic:
            CubicTo(t.Apply(c.p[0]), t.Apply(c.p[1]), t.Apply(c.p[2]));
            break;
        case Op::Close:
            Close();
            break;
        }
    }
    return *this;
}

namespace
{

// Segments for a curve whose control polygon is len pixels long: error well under a tenth of a pixel.
int CurveSteps(double len)
{
    // The count grows with the square root of the length: 100 pixels give 16 segments, 1 pixel
    // gives the minimum of 2, and the cap of 256 is reached at 25600 pixels.
    return static_cast<int>(Clamp(std::ceil(std::sqrt(len) * 1.6), 2.0, 256.0));
}

} // namespace

// Control points are transformed before the curves are split, so the number of segments follows
// the size on the canvas and not the size in user space. The closed flags are appended to the
// caller's vector, which should therefore start out empty.
std::vector<std::vector<Vec2>> Path::Flatten(const Affine& t, std::vector<bool>* closed) const
{
    std::vector<std::vector<Vec2>> out;
    std::vector<Vec2> cur;
    bool curClosed = false;
    Vec2 last;
    // Subpaths of fewer than two points are dropped together with their flag, so both output lists
    // keep matching indices. A lone MoveTo therefore draws nothing.
    const auto flush = [&]()
    {
        if (cur.size() >= 2)
        {
            out.push_back(std::move(cur));
            if (closed) closed->push_back(curClosed);
        }
        cur.clear();
        curClosed = false;
    };
    for (const Command& c : m_Commands)
    {
        switch (c.op)
        {
        case Op::Move:
            flush();
            last = t.Apply(c.p[0]);
            cur.push_back(last);
            break;
        case Op::Line:
            last = t.Apply(c.p[0]);
            cur.push_back(last);
            break;
        case Op::Quad:
        {
            const Vec2 p0 = last, p1 = t.Apply(c.p[0]), p2 = t.Apply(c.p[1]);
            const int n = CurveSteps(Length(p1 - p0) + Length(p2 - p1));
            for (int i = 1; i <= n; ++i)
            {
                const double u = static_cast<double>(i) / n, v = 1 - u;
                cur.push_back(
                    {v * v * p0.x + 2 * v * u * p1.x + u * u * p2.x, v * v * p0.y + 2 * v * u * p1.y + u * u * p2.y});
            }
            last = p2;
            break;
        }
        case Op::Cubic:
        {
            const Vec2 p0 = last, p1 = t.Apply(c.p[0]), p2 = t.Apply(c.p[1]), p3 = t.Apply(c.p[2]);
            const int n = CurveSteps(Length(p1 - p0) + Length(p2 - p1) + Length(p3 - p2));
            for (int i = 1; i <= n; ++i)
            {
                const double u = static_cast<double>(i) / n, v = 1 - u;
                const double w0 = v * v * v, w1 = 3 * v * v * u, w2 = 3 * v * u * u, w3 = u * u * u;
                cur.push_back(
                    {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x, w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y});
            }
            last = p3;
            break;
        }
        case Op::Close:
            curClosed = true;
            // The start has to be read before flush, which empties cur. It is not repeated at the
            // end of the polyline; Rasterize and Stroke join last to first themselves.
            if (!cur.empty()) last = cur.front();
            flush();
            break;
        }
    }
    flush();
    return out;
}

// ---- Paint ----

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops)
{
    Paint p;
    p.m_Kind = Kind::Linear;
    p.m_From = from;
    p.m_To = to;
    p.m_Stops = std::move(stops);
    return p;
}

Paint Paint::Radial(Vec2 centre, double radius, std::vector<GradientStop> stops)
{
    Paint p;
    p.m_Kind = Kind::Radial;
    p.m_From = centre;
    // The tiny lower limit keeps the division by the radius in Composite defined for a zero or
    // negative radius.
    p.m_Radius = radius > 1e-9 ? radius : 1e-9;
    p.m_Stops = std::move(stops);
    return p;
}

// Stops must be in ascending order. Outside their range the nearest end colour holds; between
// stops at 0.2 and 0.6, t = 0.3 mixes in a quarter of the second. Two stops at one offset make a
// hard edge, where t equal to the offset still takes the earlier colour.
Color Paint::At(double t) const
{
    if (m_Stops.empty()) return {};
    if (t <= m_Stops.front().at) return m_Stops.front().color;
    for (size_t i = 1; i < m_Stops.size(); ++i)
    {
        if (t <= m_Stops[i].at)
        {
            const double span = m_Stops[i].at - m_Stops[i - 1].at;
            const double u = span > 1e-12 ? (t - m_Stops[i - 1].at) / span : 1.0;
            return MixColor(m_Stops[i - 1].color, m_Stops[i].color, u);
        }
    }
    return m_Stops.back().color;
}

// ---- Canvas ----

Canvas::Canvas(int width, int height, Color bg)
    : m_Width(std::max(1, width)), m_Height(std::max(1, height)), m_Pixels(static_cast<size_t>(m_Width) * m_Height * 4)
{
    for (size_t i = 0; i < m_Pixels.size(); i += 4)
    {
        m_Pixels[i] = bg.r * bg.a;
        m_Pixels[i + 1] = bg.g * bg.a;
        m_Pixels[i + 2] = bg.b * bg.a;
        m_Pixels[i + 3] = bg.a;
    }
}

// Only the handle to the clip mask is stored. That is enough because Clip builds a new mask each
// time and leaves the saved one unchanged.
void Canvas::Save()
{
    m_Stack.push_back({m_Transform, m_Clip});
}

void Canvas::Restore()
{
    if (m_Stack.empty()) return;
    m_Transform = m_Stack.back().transform;
    m_Clip = m_Stack.back().clip;
    m_Stack.pop_back();
}

// The new transform acts on user coordinates before the ones already in place. After moving by
// (10, 0) and then scaling by 2, the point (1, 0) lands on (12, 0).
void Canvas::Concat(const Affine& t)
{
    m_Transform = t.Then(m_Transform);
}

// Returns the pixel box touched by the polygons, widened by pad and cut to the canvas, or an
// all-zero box when nothing is visible. A non-empty result leaves data in m_Scratch, so Resolve
// must follow with the same box before the next call.
Canvas::Box Canvas::Rasterize(const std::vector<std::vector<Vec2>>& polygons, int pad)
{
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto& poly : polygons)
        for (const Vec2& p : poly)
        {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    Box box{0, 0, 0, 0};
    if (minX > maxX || !(maxX > -1e9 && minX < 1e9 && maxY > -1e9 && minY < 1e9)) return box;
    // Coordinates are limited before the conversion to int, since far-off geometry could otherwise
    // exceed its range.
    box.x0 = std::max(0, FloorInt(Clamp(minX, -1e8, 1e8)) - pad);
    box.y0 = std::max(0, FloorInt(Clamp(minY, -1e8, 1e8)) - pad);
    box.x1 = std::min(m_Width, CeilInt(Clamp(maxX, -1e8, 1e8)) + pad);
    box.y1 = std::min(m_Height, CeilInt(Clamp(maxY, -1e8, 1e8)) + pad);
    if (box.x1 <= box.x0 || box.y1 <= box.y0) return Box{0, 0, 0, 0};
    // Each row has two spare cells because AddLine may write one cell past an edge lying on the
    // right border. The buffer only grows and is all zero between shapes, so old contents need no
    // clearing here.
    const size_t need = static_cast<size_t>(box.x1 - box.x0 + 2) * (box.y1 - box.y0);
    if (m_Scratch.size() < need) m_Scratch.resize(need, 0.0f);
    for (const auto& poly : polygons)
        for (size_t i = 0; i < poly.size(); ++i)
            AddLine(poly[i], poly[(i + 1) % poly.size()], box);
    return box;
}

void Canvas::AddLine(Vec2 p0, Vec2 p1, const Box& box)
{
    const double bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    p0 = {p0.x - box.x0, p0.y - box.y0};
    p1 = {p1.x - box.x0, p1.y - box.y0};
    // Horizontal edges and edges wholly above or below the box change no row's winding.
    if (p0.y == p1.y) return;
    if ((p0.y <= 0 && p1.y <= 0) || (p0.y >= bh && p1.y >= bh)) return;
    // Keep the part inside the box's rows.
    const auto atY = [](Vec2 a, Vec2 b, double y) { return Vec2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    if (p0.y < 0)
        p0 = atY(p0, p1, 0);
    else if (p0.y > bh)
        p0 = atY(p0, p1, bh);
    if (p1.y < 0)
        p1 = atY(p0, p1, 0);
    else if (p1.y > bh)
        p1 = atY(p0, p1, bh);
    if (p0.y == p1.y) return;

    // Parts left or right of the box are folded onto its edges, which keeps the winding of every row.
    double ts[4] = {0, 0, 0, 1};
    int n = 1;
    for (const double edge : {0.0, bw})
    {
        if ((p0.x < edge) != (p1.x < edge) && p0.x != p1.x)
        {
            const double t = (edge - p0.x) / (p1.x - p0.x);
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    ts[n++] = 1;
    // The left border is tested first, but an edge running leftwards meets the right one earlier.
    // From x = 30 to -10 with width 20 the crossings are found as 0.75 and 0.25, and must be
    // swapped so the pieces follow the edge.
    if (n == 4 && ts[1] > ts[2]) std::swap(ts[1], ts[2]);
    const double stride = bw + 2;
    float* acc = m_Scratch.data();
    for (int s = 0; s + 1 < n; ++s)
    {
        Vec2 a = Mix(p0, p1, ts[s]), b = Mix(p0, p1, ts[s + 1]);
        // The outer ends are copied and not interpolated, so rounding cannot open a gap between
        // this edge and its neighbour.
        if (s == 0) a = p0;
        if (s + 2 == n) b = p1;
        a.x = Clamp(a.x, 0, bw);
        b.x = Clamp(b.x, 0, bw);
        if (a.y == b.y) continue;
        double dir = 1;
        if (a.y > b.y)
        {
            std::swap(a, b);
            dir = -1;
        }
        const double dxdy = (b.x - a.x) / (b.y - a.y);
        double x = a.x;
        const int yStart = std::max(0, FloorInt(a.y));
        const int yEnd = std::min(static_cast<int>(bh), CeilInt(b.y));
        for (int y = yStart; y < yEnd; ++y)
        {
            const size_t line = static_cast<size_t>(y * stride);
            // The height of the edge inside this row: from y = 1.25 to 3.5 the rows get 0.75, 1
            // and 0.5.
            const double dy = std::min(static_cast<double>(y + 1), b.y) - std::max(static_cast<double>(y), a.y);
            const double xNext = x + dxdy * dy;
            const double d = dy * dir;
            double x0 = x, x1 = xNext;
            if (x0 > x1) std::swap(x0, x1);
            x0 = Clamp(x0, 0, bw);
            x1 = Clamp(x1, 0, bw);
            const double x0Floor = std::floor(x0);
            const int x0i = static_cast<int>(x0Floor);
            const double x1Ceil = std::ceil(x1);
            const int x1i = static_cast<int>(x1Ceil);
            // The edge stays within one pixel column here, so its mean x splits the contribution
            // between that cell and the next.
            if (x1i <= x0i + 1)
            {
                const double xmf = 0.5 * (x0 + x1) - x0Floor;
                acc[line + x0i] += static_cast<float>(d - d * xmf);
                acc[line + x0i + 1] += static_cast<float>(d * xmf);
            }
            else
            {
                // Across several columns the area grows as a triangle in the first, evenly in the
                // middle and as a triangle again in the last. From x = 0.5 to 2.5 over a full row
                // the cells get 0.0625, 0.4375, 0.4375 and 0.0625; the parts always add up to d.
                const double s1 = 1.0 / (x1 - x0);
                const double x0f = x0 - x0Floor;
                const double a0 = 0.5 * s1 * (1.0 - x0f) * (1.0 - x0f);
                const double x1f = x1 - x1Ceil + 1.0;
                const double am = 0.5 * s1 * x1f * x1f;
                acc[line + x0i] += static_cast<float>(d * a0);
                if (x1i == x0i + 2)
                    acc[line + x0i + 1] += static_cast<float>(d * (1.0 - a0 - am));
                else
                {
                    const double a1 = s1 * (1.5 - x0f);
                    acc[line + x0i + 1] += static_cast<float>(d * (a1 - a0));
                    for (int xi = x0i + 2; xi < x1i - 1; ++xi)
                        acc[line + xi] += static_cast<float>(d * s1);
                    const double a2 = a1 + (x1i - x0i - 3) * s1;
                    acc[line + x1i - 1] += static_cast<float>(d * (1.0 - a2 - am));
                }
                acc[line + x1i] += static_cast<float>(d * am);
            }
            x = xNext;
        }
    }
}

// The running sum is the winding weighted by area. Its absolute value is capped at 1, so overlaps
// of equal direction stay solid while opposite directions cancel into holes.
void Canvas::Resolve(const Box& box, std::vector<float>& coverage)
{
    const int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    coverage.assign(static_cast<size_t>(bw) * bh, 0.0f);
    const size_t stride = static_cast<size_t>(bw) + 2;
    for (int y = 0; y < bh; ++y)
    {
        float* row = m_Scratch.data() + y * stride;
        float* out = coverage.data() + static_cast<size_t>(y) * bw;
        float acc = 0;
        for (int x = 0; x < bw; ++x)
        {
            acc += row[x];
            // Cells are cleared as they are read, and the two spare ones after each row, because
            // Rasterize relies on finding zeros.
            row[x] = 0;
            const float c = std::fabs(acc);
            out[x] = c < 1.0f ? c : 1.0f;
        }
        row[bw] = 0;
        row[bw + 1] = 0;
    }
}

// Blends source over destination, with coverage, opacity, clip and the paint's alpha multiplied
// into one weight. Coverage must have been resolved for this same box.
void Canvas::Composite(const Box& box, const std::vector<float>& coverage, const Paint& paint, double opacity)
{
    const int bw = box.x1 - box.x0;
    const Affine inv = m_Transform.Inverse();
    const float op = static_cast<float>(opacity);
    Color solid = paint.m_Stops.empty() ? Color{} : paint.m_Stops.front().color;
    const Vec2 d = paint.m_To - paint.m_From;
    const double dd = d.x * d.x + d.y * d.y;
    for (int y = box.y0; y < box.y1; ++y)
    {
        const float* cov = coverage.data() + static_cast<size_t>(y - box.y0) * bw;
        float* px = m_Pixels.data() + (static_cast<size_t>(y) * m_Width + box.x0) * 4;
        const float* clip = m_Clip ? m_Clip->data() + static_cast<size_t>(y) * m_Width + box.x0 : nullptr;
        for (int x = 0; x < bw; ++x, px += 4)
        {
            float k = cov[x] * op;
            if (clip) k *= clip[x];
            if (k <= 0.0f) continue;
            Color c = solid;
            if (paint.m_Kind != Paint::Kind::Solid)
            {
                // Gradients are evaluated at the pixel centre mapped back to user space, so they
                // move, turn and scale with the shape.
                const Vec2 u = inv.Apply({box.x0 + x + 0.5, y + 0.5});
                double t = 0;
                if (paint.m_Kind == Paint::Kind::Linear)
                    t = dd > 1e-18 ? ((u.x - paint.m_From.x) * d.x + (u.y - paint.m_From.y) * d.y) / dd : 0;
                else
                    t = Length(u - paint.m_From) / paint.m_Radius;
                c = paint.At(t);
            }
            const float a = c.a * k;
            if (a <= 0.0f) continue;
            const float keep = 1.0f - a;
            px[0] = c.r * a + px[0] * keep;
            px[1] = c.g * a + px[1] * keep;
            px[2] = c.b * a + px[2] * keep;
            px[3] = a + px[3] * keep;
        }
    }
}

// Open subpaths are filled as if closed, since Rasterize joins the last point to the first.
void Canvas::Fill(const Path& path, const Paint& paint, double opacity)
{
    const Box box = Rasterize(path.Flatten(m_Transform), 0);
    if (box.x1 <= box.x0) return;
    Resolve(box, m_Coverage);
    Composite(box, m_Coverage, paint, opacity);
}

namespace
{

double SignedArea(const std::vector<Vec2>& p)
{
    double s = 0;
    for (size_t i = 0; i < p.size(); ++i)
    {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        s += a.x * b.y - b.x * a.y;
    }
    return s * 0.5;
}

// Stroke pieces overlap heavily. Giving them all the same winding makes overlaps add up and be
// capped, where mixed directions would punch holes.
void AddPositive(std::vector<std::vector<Vec2>>& out, std::vector<Vec2> poly)
{
    const double area = SignedArea(poly);
    if (std::fabs(area) < 1e-12) return;
    if (area < 0) std::reverse(poly.begin(), poly.end());
    out.push_back(std::move(poly));
}

// Rising angles already give positive area, so no orientation check is needed. A radius of 10
// pixels gives 12 sides, with limits of 8 and 96.
void AddDisc(std::vector<std::vector<Vec2>>& out, Vec2 c, double r)
{
    const int n = static_cast<int>(Clamp(std::ceil(r * 1.2), 8, 96));
    std::vector<Vec2> poly;
    poly.reserve(n);
    for (int i = 0; i < n; ++i)
    {
        const double a = c_TwoPi * i / n;
        poly.push_back({c.x + r * Cos(a), c.y + r * Sin(a)});
    }
    out.push_back(std::move(poly));
}

} // namespace

// Builds the line from one quad per segment plus joins and caps, then rasterizes all pieces
// together. Drawing them one by one would darken the overlaps of a translucent paint.
void Canvas::Stroke(const Path& path, const StrokeStyle& style, const Paint& paint, double opacity)
{
    std::vector<bool> closed;
    const auto lines = path.Flatten(m_Transform, &closed);
    const double hw = style.width * m_Transform.Scale() * 0.5;
    if (hw <= 0) return;
    std::vector<std::vector<Vec2>> pieces;
    for (size_t li = 0; li < lines.size(); ++li)
    {
        // Drop repeated points so every segment has a direction.
        std::vector<Vec2> pts;
        for (const Vec2& p : lines[li])
            if (pts.empty() || Length(p - pts.back()) > 1e-7) pts.push_back(p);
        const bool isClosed = closed[li] && pts.size() > 2;
        // Shapes such as Ellipse end exactly on their start; without removing that copy the
        // closing segment would have zero length and no normal.
        if (isClosed && Length(pts.front() - pts.back()) <= 1e-7) pts.pop_back();
        if (pts.size() < 2)
        {
            // A subpath whose points all coincide still shows as a dot when caps are round.
            if (!pts.empty() && style.roundCaps) AddDisc(pieces, pts[0], hw);
            continue;
        }
        const size_t n = pts.size();
        const size_t segs = isClosed ? n : n - 1;
        const auto normal = [&](size_t i)
        {
            const Vec2 dv = pts[(i + 1) % n] - pts[i];
            const double l = Length(dv);
            return Vec2{-dv.y / l * hw, dv.x / l * hw};
        };
        for (size_t i = 0; i < segs; ++i)
        {
            const Vec2 a = pts[i], b = pts[(i + 1) % n], nv = normal(i);
            AddPositive(pieces, {a + nv, b + nv, b - nv, a - nv});
        }
        // A closed line has a join at every point, an open one only at inner points.
        for (size_t i = isClosed ? 0 : 1; i < (isClosed ? n : n - 1); ++i)
        {
            const Vec2 n0 = normal((i + n - 1) % n), n1 = normal(i);
            const double cosTurn = (n0.x * n1.x + n0.y * n1.y) / (hw * hw);
            const Vec2 p = pts[i];
            // Turns sharper than about 14 degrees get a full disc, which rounds the join. Gentler
            // ones need just a thin wedge on each side: one fills the gap, the other falls within
            // the segments.
            if (cosTurn < 0.97)
                AddDisc(pieces, p, hw);
            else
            {
                AddPositive(pieces, {p, p + n0, p + n1});
                AddPositive(pieces, {p, p - n0, p - n1});
            }
        }
        if (!isClosed && style.roundCaps)
        {
            AddDisc(pieces, pts.front(), hw);
            AddDisc(pieces, pts.back(), hw);
        }
    }
    const Box box = Rasterize(pieces, 0);
    if (box.x1 <= box.x0) return;
    Resolve(box, m_Coverage);
    Composite(box, m_Coverage, paint, opacity);
}

namespace
{

// One box-blur pass of radius r along rows (step 1) or columns (step = width) of a w x h mask.
void BoxPass(std::vector<float>& m, std::vector<float>& tmp, int w, int h, int r, bool rows)
{
    const int lines = rows ? h : w, len = rows ? w : h;
    const size_t step = rows ? 1 : static_cast<size_t>(w);
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    tmp.resize(static_cast<size_t>(len));
    for (int l = 0; l < lines; ++l)
    {
        float* base = m.data() + (rows ? static_cast<size_t>(l) * w : static_cast<size_t>(l));
        float sum = 0;
        for (int i = 0; i <= r && i < len; ++i)
            sum += base[i * step];
        for (int i = 0; i < len; ++i)
        {
            tmp[i] = sum * inv;
            const int add = i + r + 1, sub = i - r;
            if (add < len) sum += base[add * step];
            if (sub >= 0) sum -= base[sub * step];
        }
        for (int i = 0; i < len; ++i)
            base[i * step] = tmp[i];
    }
}

} // namespace

// The offset is in user units and passes through the transform without its translation, while blur
// is in pixels and does not scale.
void Canvas::Shadow(const Path& path, double dx, double dy, double blur, Color color)
{
    Affine t = m_Transform;
    const Vec2 off = {m_Transform.a * dx + m_Transform.c * dy, m_Transform.b * dx + m_Transform.d * dy};
    t.e += off.x;
    t.f += off.y;
    // Three box passes approximate a Gaussian and each spreads by r, so the box is padded by 3r
    // plus one. A blur of 9 gives r = 3 and a pad of 10; even a blur of 0 is softened with r = 1.
    const int r = std::max(1, static_cast<int>(blur / 3.0 + 0.5));
    const Box box = Rasterize(path.Flatten(t), 3 * r + 1);
    if (box.x1 <= box.x0) return;
    Resolve(box, m_Coverage);
    const int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    std::vector<float> tmp;
    for (int pass = 0; pass < 3; ++pass)
    {
        BoxPass(m_Coverage, tmp, bw, bh, r, true);
        BoxPass(m_Coverage, tmp, bw, bh, r, false);
    }
    Composite(box, m_Coverage, Paint(color), 1.0);
}

// Multiplies the new coverage into the current mask, so clips can only shrink until Restore brings
// back an earlier one. The mask starts at zero, hence a path with no visible area hides all later
// drawing.
void Canvas::Clip(const Path& path)
{
    auto mask = std::make_shared<std::vector<float>>(static_cast<size_t>(m_Width) * m_Height, 0.0f);
    const Box box = Rasterize(path.Flatten(m_Transform), 0);
    if (box.x1 > box.x0)
    {
        Resolve(box, m_Coverage);
        const int bw = box.x1 - box.x0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
            {
                const size_t i = static_cast<size_t>(y) * m_Width + x;
                const float c = m_Coverage[static_cast<size_t>(y - box.y0) * bw + (x - box.x0)];
                (*mask)[i] = m_Clip ? c * (*m_Clip)[i] : c;
            }
    }
    m_Clip = std::move(mask);
}

namespace
{

// Limits the value and rounds to nearest, so 0.5 becomes 128.
uint8_t Byte(float v)
{
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

} // namespace

std::vector<uint8_t> Canvas::Rgba8() const
{
    std::vector<uint8_t> out(static_cast<size_t>(m_Width) * m_Height * 4);
    for (size_t i = 0; i < m_Pixels.size(); i += 4)
    {
        const float a = m_Pixels[i + 3];
        const uint8_t ab = Byte(a);
        if (ab == 0) continue; // fully transparent pixels stay 0, 0, 0, 0
        // The alpha byte was found to be non-zero, so this division is defined. It undoes the
        // premultiplication: a stored red of 0.25 at alpha 0.5 is written as 128.
        const float inv = 1.0f / a;
        out[i] = Byte(m_Pixels[i] * inv);
        out[i + 1] = Byte(m_Pixels[i + 1] * inv);
        out[i + 2] = Byte(m_Pixels[i + 2] * inv);
        out[i + 3] = ab;
    }
    return out;
}

// Alpha is dropped and the premultiplied colour written as it is, which equals showing the canvas
// over black: half-transparent white comes out as 128 grey.
std::vector<uint8_t> Canvas::Rgb8() const
{
    std::vector<uint8_t> out(static_cast<size_t>(m_Width) * m_Height * 3);
    for (size_t i = 0, o = 0; i < m_Pixels.size(); i += 4, o += 3)
    {
        out[o] = Byte(m_Pixels[i]);
        out[o + 1] = Byte(m_Pixels[i + 1]);
        out[o + 2] = Byte(m_Pixels[i + 2]);
    }
    return out;
}

} // namespace QuorvaneArt
