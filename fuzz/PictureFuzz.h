#pragma once

#include <cstdint>

#include "gfx/Bitmap.h"

// The picture targets decode at the program's own pixel cap: a tiny input
// claiming 2^28 pixels costs here what it costs the viewer, and the run's
// memory limits (scripts/fuzz.sh) sit above what that cap allows.
constexpr int64_t kFuzzMaxArea = pagora::kMaxPictureArea;
