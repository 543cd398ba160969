/*
 * Keeps the firearms' measurements in one constant table and hands out references into it, so a
 * caller may hold on to a shape as long as the program runs.
 */
#include "player_view/FirearmShape.h"

#include <array>

namespace fo {
namespace {

constexpr Vec4 kOlive(0.45f, 0.50f, 0.28f, 1.0f);
constexpr Vec4 kSand(0.76f, 0.64f, 0.42f, 1.0f);
constexpr Vec4 kRed(0.75f, 0.22f, 0.18f, 1.0f);

// "SCRifle", "AMRifle", "CQ16", "SMG", "SMG3", "Slugger".
constexpr std::array<FirearmShape, 6> kShapes{{
    {70.0f, 120.0f, 34.0f, true, false, kOlive},
    {100.0f, 130.0f, 26.0f, true, false, kSand},
    {56.0f, 110.0f, 36.0f, false, false, kOlive},
    {30.0f, 90.0f, 40.0f, false, false, kSand},
    {36.0f, 96.0f, 0.0f, false, true, kRed},
    {92.0f, 104.0f, 0.0f, false, false, kRed},
}};

}  // namespace

const FirearmShape& FirearmShapeOf(int number) {
  // Number 6 reads index 5, the last row; 0 or 7 gets the first.
  if (number < 1 || number > static_cast<int>(kShapes.size())) return kShapes[0];
  return kShapes[static_cast<std::size_t>(number - 1)];
}

}  // namespace fo
