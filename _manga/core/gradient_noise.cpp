#include "_manga/core/gradient_noise.h"

namespace vask {

namespace {

constexpr int kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
};

struct TDoubledTable {
    int32_t m_values[512];

    constexpr TDoubledTable() : m_values{}
    {
        for (int i = 0; i < 512; ++i)
            m_values[i] = kPermutation[i & 255];
    }
};

constexpr TDoubledTable kDefaultTable;

double Fade(double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double Lerp(double a, double b, double t)
{
    return a + t * (b - a);
}

// The lattice index after j along an axis, wrapped to the repeat period.
int NextIndex(int j, int repeat)
{
    const int next = (j & 255) + 1;
    return repeat > 0 ? next % repeat : next;
}

double ReduceToPeriod(double c, int repeat)
{
    if (repeat <= 0)
        return c;
    return c - repeat * (static_cast<int>(c) / repeat);
}

} // namespace

const int32_t* GetPerlinTable()
{
    return kDefaultTable.m_values;
}

double PerlinGrad(int hash, double x, double y, double z)
{
    switch (hash & 15) {
    case 0: return x + y;
    case 1: return y - x;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return z - x;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return z - y;
    case 10: return y - z;
    case 11: return -y - z;
    case 12: return x + y;
    case 13: return z - y;
    case 14: return y - x;
    default: return -y - z;
    }
}

double PerlinNoise(double x, double y, double z, int repeat, const int32_t* table)
{
    const int32_t* p = table ? table : kDefaultTable.m_values;
    x = ReduceToPeriod(x, repeat);
    y = ReduceToPeriod(y, repeat);
    z = ReduceToPeriod(z, repeat);

    const int xi = static_cast<int>(x) & 255;
    const int yi = static_cast<int>(y) & 255;
    const int zi = static_cast<int>(z) & 255;
    const double xf = x - static_cast<int>(x);
    const double yf = y - static_cast<int>(y);
    const double zf = z - static_cast<int>(z);
    const double u = Fade(xf);
    const double v = Fade(yf);
    const double w = Fade(zf);

    const int xn = NextIndex(xi, repeat);
    const int yn = NextIndex(yi, repeat);
    const int zn = NextIndex(zi, repeat);
    const int aaa = p[p[p[xi] + yi] + zi];
    const int aba = p[p[p[xi] + yn] + zi];
    const int aab = p[p[p[xi] + yi] + zn];
    const int abb = p[p[p[xi] + yn] + zn];
    const int baa = p[p[p[xn] + yi] + zi];
    const int bba = p[p[p[xn] + yn] + zi];
    const int bab = p[p[p[xn] + yi] + zn];
    const int bbb = p[p[p[xn] + yn] + zn];

    const double y1 = Lerp(Lerp(PerlinGrad(aaa, xf, yf, zf), PerlinGrad(baa, xf - 1, yf, zf), u),
                           Lerp(PerlinGrad(aba, xf, yf - 1, zf), PerlinGrad(bba, xf - 1, yf - 1, zf), u), v);
    const double y2 =
        Lerp(Lerp(PerlinGrad(aab, xf, yf, zf - 1), PerlinGrad(bab, xf - 1, yf, zf - 1), u),
             Lerp(PerlinGrad(abb, xf, yf - 1, zf - 1), PerlinGrad(bbb, xf - 1, yf - 1, zf - 1), u), v);
    return (Lerp(y1, y2, w) + 1) / 2;
}

double PerlinOctaves(double x, double y, double z, int octaves, double persistence, int repeat,
                     const int32_t* table)
{
    double total = 0;
    double amplitudes = 0;
    double frequency = 1;
    double amplitude = 1;
    int octave = 0;
    do {
        total += amplitude * PerlinNoise(x * frequency, y * frequency, z * frequency, repeat, table);
        amplitudes += amplitude;
        frequency *= 2;
        amplitude *= persistence;
    } while (++octave < octaves);
    return total / amplitudes;
}

} // namespace vask
