// The math of the game in one include: vector and rotation types, scalar helpers,
// interpolation, rotations, smoothing and the seeded random generator.
#pragma once

#include "platform/math/Interpolation.h"
#include "platform/math/RandomGenerator.h"
#include "platform/math/Rotation.h"
#include "platform/math/Scalar.h"
#include "platform/math/SmoothDamp.h"
#include "platform/math/Vector.h"
