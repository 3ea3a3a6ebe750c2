/*
 * Builds two-dimensional value noise: a hash gives each integer lattice point a value in [0, 1],
 * and ValueNoise blends the four corners of the cell around a point with a quintic fade. Fractal
 * sums weighted octaves of it, doubling the lattice and the wrap period together when wrapping so
 * tiles stay seamless.
 */
#include "Noise.h"

#include <cmath>

namespace pagora {

namespace {

double Lattice(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x27D4EB2Du ^ static_cast<uint32_t>(y) * 0x165667B1u ^
                 seed * 0x9E3779B9u;
    h ^= h >> 15;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    // Keeping the low 24 bits makes the result exact in a double and spans 0 to 1 inclusive.
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

double Smooth(double t) {
    // This is the fade 6t^5 - 15t^4 + 10t^3, which gives 0 at t=0 and 1 at t=1, with flat first
    // and second derivatives at both ends.
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// The lattice index i, and the one after it, taken around a period.
struct Corners {
    int32_t First, Next;
};
Corners Around(int32_t i, int period) {
    if (period <= 0)
        return {i, i + 1};
    int32_t first = i % period;
    if (first < 0)
        first += period;
    // With i = -1 and period 4, first is 3 and next is 0, so the last cell blends back into the
    // first.
    return {first, first + 1 == period ? 0 : first + 1};
}

}  // namespace

double ValueNoise(double x, double y, uint32_t seed, NoiseWrap wrap) {
    double fx = std::floor(x), fy = std::floor(y);
    Corners ix = Around(static_cast<int32_t>(fx), wrap.X);
    Corners iy = Around(static_cast<int32_t>(fy), wrap.Y);
    double tx = Smooth(x - fx), ty = Smooth(y - fy);
    double a = Lattice(ix.First, iy.First, seed), b = Lattice(ix.Next, iy.First, seed);
    double c = Lattice(ix.First, iy.Next, seed), d = Lattice(ix.Next, iy.Next, seed);
    double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

double Fractal(double x, double y, uint32_t seed, int octaves, double gain, NoiseWrap wrap) {
    bool wraps = wrap.X > 0 || wrap.Y > 0;
    double sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Offsetting the seed by 101 per octave gives each octave its own lattice.
        sum += weight * ValueNoise(x, y, seed + 101 * i, wrap);
        total += weight;
        weight *= gain;
        if (wraps) {
            // Twice the cells over the same period; a turn would break the repeat.
            x *= 2;
            y *= 2;
            wrap = {wrap.X * 2, wrap.Y * 2};
        } else {
            // A rotation between octaves hides the lattice's grid.
            double nx = 1.6 * x - 1.2 * y, ny = 1.2 * x + 1.6 * y;
            x = nx + 17.3;
            y = ny + 5.1;
        }
    }
    // Dividing by the summed weights keeps the result in [0, 1], and zero octaves return the
    // midpoint.
    return total > 0 ? sum / total : 0.5;
}

}  // namespace pagora
