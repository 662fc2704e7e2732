/*
 * Gives a float colour indexed channels, text output and conversion to and from hue, saturation
 * and value. Both conversions measure hue in sixths of the circle: RGBToHSV picks the sixth from
 * the largest channel, and HSVToRGB rebuilds the channels from the whole and the fractional part.
 * Alpha takes no part, so a round trip comes back opaque.
 */
#include "engine/base/Color.h"

#include "engine/base/Exception.h"
#include "engine/base/Number.h"

namespace Engine
{

float& Color::operator[](int index)
{
    switch (index)
    {
    case 0:
        return r;
    case 1:
        return g;
    case 2:
        return b;
    case 3:
        return a;
    default:
        throw IndexOutOfRangeException("Invalid Color index(" + Number::ToString(static_cast<int32_t>(index)) + ")!");
    }
}

float Color::operator[](int index) const
{
    // Reuses the switch and the throw of the non-const overload; the cast is harmless because the
    // returned reference is only read.
    return const_cast<Color&>(*this)[index];
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v)
{
    const float max = rgb.MaxColorComponent();
    const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    const float delta = max - min;
    v = max;
    // Black has max 0 and would divide by zero, so its saturation is set to 0.
    s = max > 0.0f ? delta / max : 0.0f;
    // Without a spread between the channels there is no hue, and the divisions by delta below
    // would fail. The negated test sends a NaN delta here too.
    if (!(delta > 0.0f))
    {
        h = 0.0f;
        return;
    }
    // Sixths of the hue circle from red (0) through yellow, green, cyan, blue and magenta.
    float sixths;
    if (rgb.r == max)
        sixths = (rgb.g - rgb.b) / delta;
    else if (rgb.g == max)
        sixths = 2.0f + (rgb.b - rgb.r) / delta;
    else
        sixths = 4.0f + (rgb.r - rgb.g) / delta;
    h = sixths / 6.0f;
    // Reds leaning to magenta come out negative: (1, 0, 0.5) gives -0.5 sixths, about -0.083,
    // which wraps to about 0.917.
    if (h < 0.0f) h += 1.0f;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr)
{
    if (s == 0.0f)
    {
        const float grey = hdr ? v : Mathf::Clamp01(v);
        return {grey, grey, grey, 1.0f};
    }
    const float sixths = (h - Mathf::Floor(h)) * 6.0f;
    const float sector = Mathf::Floor(sixths);
    const float f = sixths - sector;
    // p is the lowest channel, q falls from v to p across the sector and t rises from p to v. Hue
    // 0.25 with s and v at 1 gives sector 1 and f 0.5, so q is 0.5 and the colour is (0.5, 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    Color c;
    // h - floor(h) rounds to 1 for a hue just below a whole number; that sector 6 is red again.
    switch (Mathf::FloorToInt(sector) % 6)
    {
    case 0:
        c = {v, t, p, 1.0f};
        break;
    case 1:
        c = {q, v, p, 1.0f};
        break;
    case 2:
        c = {p, v, t, 1.0f};
        break;
    case 3:
        c = {p, q, v, 1.0f};
        break;
    case 4:
        c = {t, p, v, 1.0f};
        break;
    default:
        c = {v, p, q, 1.0f};
        break;
    }
    if (!hdr)
    {
        c.r = Mathf::Clamp01(c.r);
        c.g = Mathf::Clamp01(c.g);
        c.b = Mathf::Clamp01(c.b);
    }
    return c;
}

std::string Color::ToString() const
{
    return ToString("F3");
}

std::string Color::ToString(std::string_view format) const
{
    if (format.empty()) format = "F3";
    return "RGBA(" + Number::Format(r, format) + ", " + Number::Format(g, format) + ", " + Number::Format(b, format) +
           ", " + Number::Format(a, format) + ")";
}

} // namespace Engine
