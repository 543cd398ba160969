// Labels, images and the sprites they show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/CoreTestSupport.h"
#include "platform/ui/AllocationCounter.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

using ::testing::ElementsAre;
using testing::LoadTestScene;

// Covers the data behind labels and images: a library that pools sprites by path, an Image that
// refers to a pooled sprite, and a Text that rewrites its string in place. Each component is read
// and written both directly and as text, through its script value and its described fields. The
// sprites are headless, so they have no size until pixels are registered for their path.
TEST(SpriteLibrary, ASpriteIsNamedAfterTheLastPartOfItsPath) {
  struct Case {
    const char* path;
    const char* name;
  };
  // The name is what follows the last slash; a path without a slash is its own name.
  const Case cases[] = {{"Graphics/GamePlay/Tick", "Tick"},
                        {"Graphics/GameMenu/GoldStar", "GoldStar"},
                        {"Graphics/GamesPromotion/Icons/Icon3", "Icon3"},
                        {"Icon", "Icon"}};
  SpriteLibrary library;
  for (const Case& c : cases) {
    auto sprite = library.Load(c.path);
    ASSERT_NE(sprite, nullptr) << c.path;
    EXPECT_EQ(sprite->name, c.name);
    EXPECT_EQ(sprite->path, c.path);
    EXPECT_EQ(sprite->width, 0) << "headless: a name without pixels";
  }
  // An empty path yields no sprite, not one with an empty name.
  EXPECT_EQ(library.Load(""), nullptr);
}

TEST(SpriteLibrary, LoadsArePooledAndRegisteringReachesSpritesHandedOut) {
  SpriteLibrary library;
  auto tick = library.Load("Graphics/GamePlay/Tick");
  auto star_menu = library.Load("Graphics/GameMenu/GoldStar");
  auto star_play = library.Load("Graphics/GamePlay/GoldStar");
  // The path is the key: loading it again returns the same sprite, so four loads of three paths
  // leave three entries.
  EXPECT_EQ(library.Load("Graphics/GamePlay/Tick"), tick);
  EXPECT_NE(star_menu, star_play) << "two paths, two sprites, though one name";
  EXPECT_EQ(library.size(), 3u);

  // Pixels take four bytes each, so 2 × 2 needs 16. Fifteen are refused, and the sprite keeps its
  // width of 0.
  EXPECT_FALSE(library.Register("Graphics/GamePlay/Tick", 2, 2, std::vector<std::uint8_t>(15)));
  EXPECT_EQ(tick->width, 0);
  // The accepted pixels go into the sprite already in the pool. That is why tick, fetched before,
  // sees the new size without another load.
  EXPECT_TRUE(library.Register("Graphics/GamePlay/Tick", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255}));
  EXPECT_EQ(tick->width, 2);
  EXPECT_EQ(tick->height, 1);
  EXPECT_EQ(tick->rgba.size(), 8u);

  // Registering a path that was not loaded before creates its sprite, and a later Load finds it.
  EXPECT_TRUE(library.Register("Generated/Bar", 1, 1, {1, 2, 3, 4}));
  EXPECT_EQ(library.Load("Generated/Bar")->rgba[3], 4);
  EXPECT_EQ(library.FindByName("Tick"), tick);
  EXPECT_EQ(library.FindByName("Cross"), nullptr);

  testing::AllocationScope allocations;
  for (int i = 0; i < 10; ++i)
    library.Load("Graphics/GamePlay/Tick");
  EXPECT_EQ(allocations.count(), 0u) << "a path loaded before is found without allocating";
}

TEST(Image, ShowsItsSpritesNameAndTakesANameOrAPathFromScripts) {
  Engine engine;
  SpriteLibrary library;
  engine.services().sprites = &library;
  Image* image = nullptr;
  LoadTestScene(engine, [&](Scene& scene) {
    image = &scene.CreateObject("killedStatus").AddComponent<Image>();
  });
  // Without a sprite the name is empty, while the field's text is the word "none".
  EXPECT_EQ(image->spriteName(), "");
  EXPECT_EQ(FieldValueText(*FindField(*image, "sprite")), "none");
  image->setSprite(library.Load("Graphics/GamePlay/Cross"));
  EXPECT_EQ(image->ScriptValue(), "Cross");

  // A script value can be a path, which loads the sprite if need be, or the bare name of one
  // already in the library. An unknown bare name is refused and the image keeps what it shows.
  EXPECT_TRUE(image->SetScriptValue("Graphics/GamePlay/Tick"));
  EXPECT_EQ(image->spriteName(), "Tick");
  EXPECT_EQ(image->sprite, library.Load("Graphics/GamePlay/Tick"));
  EXPECT_TRUE(image->SetScriptValue("Cross")) << "a name loaded before";
  EXPECT_EQ(image->spriteName(), "Cross");
  EXPECT_FALSE(image->SetScriptValue("NeverLoaded"));
  EXPECT_EQ(image->spriteName(), "Cross");
  EXPECT_EQ(FieldValueText(*FindField(*image, "sprite")), "Cross");
  // The field is stricter than the script value: it refuses a sprite's name, even that of a loaded
  // one, but accepts "none", which clears the pointer.
  EXPECT_FALSE(SetFieldFromText(*FindField(*image, "sprite"), "Tick"));
  EXPECT_TRUE(SetFieldFromText(*FindField(*image, "sprite"), "none"));
  EXPECT_EQ(image->sprite, nullptr);
}

class TextTest : public ::testing::Test {
 protected:
  TextTest() {
    LoadTestScene(engine_, [this](Scene& scene) {
      label_ = &scene.CreateObject("bullets").AddComponent<Text>();
    });
  }
  Engine engine_;
  Text* label_ = nullptr;
};

TEST_F(TextTest, RewritingALabelReusesItsStorage) {
  // The long first text forces a heap buffer big enough for the later ones. They can then be
  // written into it, which the unchanged data pointer and the zero allocation count confirm.
  label_->setText("a text longer than any short-string buffer: 120/240");
  const char* storage = label_->text.data();
  testing::AllocationScope allocations;
  for (int frame = 0; frame < 100; ++frame) {
    label_->setText("30/90");
    // The joined text runs from "0/90" to "99/-9", so digit counts and the sign change without a
    // temporary string.
    label_->setTextJoined(frame, "/", 90 - frame);
  }
  label_->setTextJoined(-7, "%");
  EXPECT_EQ(allocations.count(), 0u);
  EXPECT_EQ(label_->text.data(), storage);
  EXPECT_EQ(label_->text, "-7%");
  // Pieces are joined with nothing between them: the 0 follows the colon, the empty piece adds
  // nothing, and the largest 64-bit unsigned value comes out whole, not as a negative number.
  label_->setTextJoined(2147483647, ":", 0L, "", 18446744073709551615ULL);
  EXPECT_EQ(label_->text, "2147483647:018446744073709551615");
}

TEST_F(TextTest, MarkupIsKeptVerbatimAndIsTheScriptValue) {
  label_->setText("<color=#00FF00FF>5</color>/5");
  EXPECT_EQ(label_->ScriptValue(), "<color=#00FF00FF>5</color>/5");
  EXPECT_TRUE(label_->SetScriptValue("0/5"));
  EXPECT_EQ(label_->text, "0/5");
  EXPECT_EQ(FieldValueText(*FindField(*label_, "text")), "0/5");
}

TEST_F(TextTest, FieldsAreDescribedAndAlignmentReadsAsAName) {
  // ElementsAre fixes the order as well as the names, so adding or moving a described field means
  // updating this list.
  EXPECT_THAT(FieldNames(*label_),
              ElementsAre("text", "fontSize", "color", "alignment", "raycastTarget"));
  auto alignment = FindField(*label_, "alignment");
  EXPECT_EQ(FieldValueText(*alignment), "TopLeft");
  EXPECT_TRUE(SetFieldFromText(*alignment, "BottomRight"));
  EXPECT_EQ(label_->alignment, TextAlignment::kBottomRight);
  EXPECT_TRUE(SetFieldFromText(*alignment, "MiddleCenter"));
  EXPECT_EQ(label_->alignment, TextAlignment::kMiddleCenter);
  // A word that names no alignment is refused and the last valid one stays.
  EXPECT_FALSE(SetFieldFromText(*alignment, "Centre"));
  EXPECT_EQ(label_->alignment, TextAlignment::kMiddleCenter);
}

}  // namespace
}  // namespace fo
