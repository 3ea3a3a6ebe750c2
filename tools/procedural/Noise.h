#pragma once

#include <cstdint>

#include "gfx/SeededRandom.h"

namespace pagora {

// Lattice cells after which noise repeats along x and along y; 0 never repeats.
struct NoiseWrap {
    int X = 0;
    int Y = 0;
};

// Smooth value noise in [0, 1], continuous in x and y, one lattice cell per unit.
double ValueNoise(double x, double y, uint32_t seed, NoiseWrap wrap = {});

// Octaves of value noise, each twice as fine and `gain` times as strong; in [0, 1].
// With a wrap (in cells of the first octave) every octave repeats with the
// first, so a tile of one period meets its copies without seams.
double Fractal(double x, double y, uint32_t seed, int octaves, double gain = 0.5,
               NoiseWrap wrap = {});

}  // namespace pagora
