#include "tools/quorvane-art/Math.h"

namespace QuorvaneArt
{

namespace
{

// sin(r) and cos(r) for |r| <= pi/4 by their Taylor series; the omitted terms stay below 1e-17.
double SinKernel(double r)
{
    const double r2 = r * r;
    double s = 1.0 / 6227020800.0; // 1/13!
    s = 1.0 / 39916800.0 - r2 * s; // 1/11!
    s = 1.0 / 362880.0 - r2 * s;   // 1/9!
    s = 1.0 / 5040.0 - r2 * s;     // 1/7!
    s = 1.0 / 120.0 - r2 * s;      // 1/5!
    s = 1.0 / 6.0 - r2 * s;        // 1/3!
    return r - r * r2 * s;
}

double CosKernel(double r)
{
    const double r2 = r * r;
    double c = 1.0 / 87178291200.0; // 1/14!
    c = 1.0 / 479001600.0 - r2 * c; // 1/12!
    c = 1.0 / 3628800.0 - r2 * c;   // 1/10!
    c = 1.0 / 40320.0 - r2 * c;     // 1/8!
    c = 1.0 / 720.0 - r2 * c;       // 1/6!
    c = 1.0 / 24.0 - r2 * c;        // 1/4!
    c = 0.5 - r2 * c;               // 1/2!
    return 1.0 - r2 * c;
}

} // namespace

double Sin(double x)
{
    // x = k * pi/2 + r with |r| <= pi/4; pi/2 split in two parts keeps r exact enough for large k.
    const double k = std::nearbyint(x * (2.0 / c_Pi));
    const double r = (x - k * 1.5707963267948966) - k * 6.123233995736766e-17;
    const int64_t q = static_cast<int64_t>(k) & 3;
    switch (q)
    {
    case 0:
        return SinKernel(r);
    case 1:
        return CosKernel(r);
    case 2:
        return -SinKernel(r);
    default:
        return -CosKernel(r);
    }
}

double Cos(double x)
{
    return Sin(x + 1.5707963267948966);
}

double Exp(double x)
{
    if (x < -700.0) return 0.0;
    if (x > 700.0) x = 700.0;
    // x = k ln2 + r with |r| <= ln2 / 2, e^r by its series, then scaled by 2^k exactly.
    const double k = std::nearbyint(x * 1.4426950408889634);
    const double r = (x - k * 0.6931471803691238) - k * 1.9082149292705877e-10;
    double e = 1.0;
    for (int i = 13; i >= 1; --i)
        e = 1.0 + e * r / i;
    return std::ldexp(e, static_cast<int>(k));
}

double Log(double x)
{
    if (!(x > 0)) return 0.0;
    int e = 0;
    double m = std::frexp(x, &e); // x = m 2^e, m in [0.5, 1)
    if (m < 0.7071067811865476)
    {
        m *= 2.0;
        --e;
    }
    // log m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172.
    const double s = (m - 1.0) / (m + 1.0), s2 = s * s;
    double sum = 0;
    for (int k = 23; k >= 1; k -= 2)
        sum = 1.0 / k + s2 * sum;
    return 2.0 * s * sum + e * 0.6931471805599453;
}

double Tanh(double x)
{
    if (x > 20.0) return 1.0;
    if (x < -20.0) return -1.0;
    const double e = Exp(2.0 * x);
    return (e - 1.0) / (e + 1.0);
}

double Exp2(double x)
{
    return Exp(x * 0.6931471805599453);
}

uint64_t HashText(const char* text)
{
    uint64_t h = 1469598103934665603ull;
    for (const char* p = text; *p; ++p)
    {
        h ^= static_cast<unsigned char>(*p);
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace QuorvaneArt
