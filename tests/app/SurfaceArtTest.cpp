// The world's textures: the ones laid by the metre repeat without a seam, and a brick wall's
// repeat holds whole bricks of a brick's size.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/LevelData.h"
#include "app/SurfaceArt.h"

namespace fo {
namespace {

constexpr int kSize = 128;

float Luma(const Texture& texture, int x, int y) {
  x = (x + texture.width) % texture.width;
  y = (y + texture.height) % texture.height;
  const std::uint8_t* p = &texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * 4];
  return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
}

// The mean change from one column to the next, at column x (its left neighbour wrapping).
float ColumnStep(const Texture& texture, int x) {
  float sum = 0.0f;
  for (int y = 0; y < texture.height; ++y)
    sum += std::abs(Luma(texture, x, y) - Luma(texture, x - 1, y));
  return sum / static_cast<float>(texture.height);
}

float RowStep(const Texture& texture, int y) {
  float sum = 0.0f;
  for (int x = 0; x < texture.width; ++x)
    sum += std::abs(Luma(texture, x, y) - Luma(texture, x, y - 1));
  return sum / static_cast<float>(texture.width);
}

TEST(SurfaceArt, TexturesLaidByTheMetreRepeatWithoutASeam) {
  const LevelData& map = MissionMap();
  for (const LevelMaterial& material : map.materials) {
    if (material.texture.empty() || !material.tile) continue;
    const Texture texture = PaintSurface(material.texture, material.color, kSize);
    // Across the wrap the picture changes no more than it does between its own columns.
    float inside_columns = 0.0f;
    float inside_rows = 0.0f;
    for (int i = 1; i < kSize; ++i) {
      inside_columns = std::max(inside_columns, ColumnStep(texture, i));
      inside_rows = std::max(inside_rows, RowStep(texture, i));
    }
    EXPECT_LE(ColumnStep(texture, 0), inside_columns * 1.05f + 1.0f) << material.name;
    EXPECT_LE(RowStep(texture, 0), inside_rows * 1.05f + 1.0f) << material.name;
  }
}

// Mortar is grey and brick is red: counting the grey bands down a column and across a course
// counts the courses and the bricks (a band cut by the picture's edge counts once).
bool Grey(const Texture& texture, int x, int y) {
  const std::uint8_t* p = &texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * 4];
  return p[0] - p[2] < 40;
}

int GreyRuns(const Texture& texture, bool down, int at) {
  int runs = 0;
  const int count = down ? texture.height : texture.width;
  const auto grey = [&](int i) { return down ? Grey(texture, at, i) : Grey(texture, i, at); };
  for (int i = 0; i < count; ++i) {
    if (grey(i) && !grey((i + count - 1) % count)) ++runs;
  }
  return runs;
}

TEST(SurfaceArt, ABrickIsTheSizeOfABrick) {
  const LevelData& map = MissionMap();
  const LevelMaterial* brick = map.FindMaterial("Brick");
  ASSERT_NE(brick, nullptr);
  ASSERT_EQ(brick->texture, "brick");
  ASSERT_TRUE(brick->tile);
  const Texture texture = PaintSurface("brick", brick->color, 512);
  // Down a column that meets no upright joint (the courses are offset by half a brick), and
  // across the middle of the first course.
  const int courses = GreyRuns(texture, true, 512 / 16);
  const int bricks = GreyRuns(texture, false, 512 / 16);
  ASSERT_GT(courses, 0);
  ASSERT_GT(bricks, 0);
  const float course_height = brick->tile->y / static_cast<float>(courses);
  const float brick_length = brick->tile->x / static_cast<float>(bricks);
  EXPECT_NEAR(course_height, 0.075f, 0.005f) << "65 mm of brick and 10 mm of mortar";
  EXPECT_NEAR(brick_length, 0.225f, 0.01f) << "215 mm of brick and 10 mm of mortar";
}

}  // namespace
}  // namespace fo
