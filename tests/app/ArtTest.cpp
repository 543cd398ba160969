// The game's pictures: every resource path the game and its layouts load has pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "app/Art.h"
#include "app/GameSetup.h"
#include "app/LevelData.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

TEST(ArtTest, EveryPictureTheGameLoadsHasPixels) {
  SpriteLibrary sprites;
  RegisterGameArt(sprites);
  const char* const paths[] = {"Graphics/GamePlay/Tick",
                               "Graphics/GamePlay/GoldStar",
                               "Graphics/GameMenu/GoldStar",
                               "Graphics/Icon1",
                               "Graphics/Icon2",
                               "Graphics/Icon3",
                               "Graphics/Icon4",
                               "Graphics/GamesPromotion/Icons/Icon1",
                               "Graphics/GamesPromotion/Icons/Icon2",
                               "Graphics/GamesPromotion/Icons/Icon3",
                               "Graphics/GamesPromotion/Ads/Ad1",
                               "Graphics/GamesPromotion/Ads/Ad2",
                               "Graphics/GamesPromotion/Ads/Ad3",
                               "Graphics/Weapons/SCRifle",
                               "Graphics/Weapons/AMRifle",
                               "Graphics/Weapons/CQ16",
                               "Graphics/Weapons/SMG",
                               "Graphics/Weapons/SMG3",
                               "Graphics/Weapons/Slugger",
                               "Graphics/GamePlay/GreyStar",
                               "Graphics/GamePlay/Cross",
                               "Graphics/GameMenu/Lock",
                               "Graphics/GameMenu/GoldCoin",
                               "Graphics/GameMenu/CashNote",
                               "Graphics/Controls/Fire"};
  for (const char* path : paths) {
    const std::shared_ptr<const Sprite> sprite = sprites.Load(path);
    // The pointer is used unchecked, so the width is what tells a picture with art from a path
    // without any.
    ASSERT_GT(sprite->width, 0) << path;
    // Four bytes a pixel; the width is widened first so that the product is not computed in int.
    EXPECT_EQ(sprite->rgba.size(), static_cast<std::size_t>(sprite->width) * sprite->height * 4);
    EXPECT_EQ(sprite->name, SpriteNameOf(path)) << "the game decides by the picture's name";
  }
  // Guards against one drawing registered under both paths, which the checks in the loop would let
  // through.
  EXPECT_NE(sprites.Load("Graphics/GamePlay/Tick")->rgba,
            sprites.Load("Graphics/GamePlay/Cross")->rgba);
}

// The desktop's icon: a tile with transparent corners, the crosshair's light ring and dark
// olive inside it, a red-orange middle, at the smallest size as at the largest.
TEST(ArtTest, TheGameIconIsACrosshairOnATileAtEverySize) {
  for (const int size : {16, 24, 48, 512}) {
    const std::vector<std::uint8_t> icon = DrawGameIcon(size);
    // Asserted before any pixel is read, because the lookup below indexes the buffer by this size.
    ASSERT_EQ(icon.size(), static_cast<std::size_t>(size) * size * 4) << size;
    // A pixel at a point of the 128-unit design square.
    const auto at = [&](float x, float y) {
      const int px = std::min(size - 1, static_cast<int>(x / 128.0f * static_cast<float>(size)));
      const int py = std::min(size - 1, static_cast<int>(y / 128.0f * static_cast<float>(size)));
      const std::uint8_t* p = &icon[(static_cast<std::size_t>(py) * size + px) * 4];
      return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0.0f, 0.0f)[3], 0) << size << ": the corner";
    const auto middle = at(64.0f, 64.0f);
    EXPECT_EQ(middle[3], 255) << size;
    EXPECT_GT(middle[0], 180) << size << ": red-orange in the middle";
    EXPECT_LT(middle[2], 90) << size;
    // 0.7071 is the cosine of 45 degrees, so this point lies 33 units from the middle towards the
    // top left, at about 40.7, 40.7. At size 16 that is pixel 5, 5.
    const auto ring = at(64.0f - 33.0f * 0.7071f, 64.0f - 33.0f * 0.7071f);
    // The three channels add up to at most 765, so 450 means an average above 150.
    EXPECT_GT(ring[0] + ring[1] + ring[2], 450) << size << ": the ring is light";
    // The point 44, 54 is about 22 units from the middle, well within the ring's 33. At size 16 it
    // is pixel 5, 6, right beside the ring's pixel 5, 5, so the smallest icon must still keep the
    // two tones apart.
    const auto inside = at(64.0f - 20.0f, 64.0f - 10.0f);
    EXPECT_LT(inside[0] + inside[1] + inside[2], 330) << size << ": olive inside the ring";
    EXPECT_GT(inside[1], inside[2]) << size;
  }
}

// Every image the three scenes lay out, shown or hidden, has a picture drawn for it: a layout
// that names a path without art would show an empty rectangle.
TEST(ArtTest, EveryPictureTheScenesLayOutHasPixels) {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};
  RegisterGameClasses();
  RegisterGameArt(runtime.sprites());
  // The loader answers with an error text, empty on success; the scenes are not added when the map
  // failed.
  ASSERT_EQ(LoadMissionMap(), "");
  AddGameScenes(runtime.engine());
  for (const char* scene : {"boot", "menu", "mission"}) {
    runtime.engine().LoadScene(runtime.engine().FindScene(scene));
    // The images are examined after one frame of the scene has run.
    runtime.engine().RunFrame();
    for (const Image* image : runtime.engine().scene()->FindComponents<Image>()) {
      if (!image->sprite) continue;  // a plain coloured rectangle
      EXPECT_GT(image->sprite->width, 0)
          << scene << ": " << image->gameObject().name() << " shows " << image->sprite->path;
    }
  }
}

// Checks coverage through the alpha channel alone: the first pixel must be fully clear, and enough
// others nearly solid. The pixels are indexed without a look at the width, so a path listed here
// must have art.
TEST(ArtTest, PicturesAreNotBlankAndKeepTransparentCorners) {
  SpriteLibrary sprites;
  RegisterGameArt(sprites);
  for (const char* path : {"Graphics/GamePlay/Tick", "Graphics/GameMenu/Lock",
                           "Graphics/Weapons/Slugger", "Graphics/Controls/Jump"}) {
    const Sprite& sprite = *sprites.Load(path);
    EXPECT_EQ(sprite.rgba[3], 0) << path << ": the top-left corner lets the panel show through";
    int opaque = 0;
    // Alpha is the fourth byte of a pixel, so the walk visits bytes 3, 7, 11 and so on.
    for (std::size_t i = 3; i < sprite.rgba.size(); i += 4)
      opaque += sprite.rgba[i] > 200 ? 1 : 0;
    // More than a twentieth of the area: a picture of 100 by 100 needs over 500 such pixels.
    EXPECT_GT(opaque, sprite.width * sprite.height / 20) << path;
  }
}

}  // namespace
}  // namespace fo
