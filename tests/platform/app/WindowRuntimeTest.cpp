// The offscreen runtime end to end: frames drawn with OpenGL and read back, pixel by pixel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/WindowRuntime.h"
#include "platform/automation/Automation.h"
#include "platform/core/Core.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RawImage.h"
#include "platform/render/Render.h"
#include "platform/ui/AllocationCounter.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTestSupport.h"

namespace fo {
namespace {

// Draws a translucent black cover over its camera after it has rendered, as a screen fade does.
class Cover : public Component {
 public:
  FO_COMPONENT(Cover)
  void OnPostRender() override {
    // The corners run from 0 to 1 in both directions, which spans the whole view whatever its size
    // in pixels. The camera is looked up on the cover's own object, so a Cover belongs on an
    // object that has a Camera.
    gameObject().GetComponent<Camera>()->DrawQuad(
        {Vec3(0.0f), Vec3(1.0f, 0.0f, 0.0f), Vec3(1.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f)},
        Vec4(0.0f, 0.0f, 0.0f, alpha));
  }
  float alpha = 0.5f;
};

struct Rgb {
  int r, g, b;
};

// A file of this process's own: CTest runs the cases side by side, and other build trees may
// run them at the same time.
std::filesystem::path Scratch(const std::string& name) {
  // The process id keeps processes apart, but two cases in one process get the same path for the
  // same name, so each case has to remove what it made.
  return std::filesystem::temp_directory_path() /
         ("fo_window_test_" + std::to_string(::getpid()) + "_" + name);
}

Rgb PixelAt(const FramePixels& frame, int x, int y) {
  // Rows follow one another without padding, four bytes to a pixel, with row 0 at the top. In a
  // frame 320 wide, pixel (40, 40) starts at byte (40 * 320 + 40) * 4 = 51360. Nothing checks the
  // range: x must stay below the width and y below the height. The fourth byte, alpha, is left out
  // of the result.
  const std::uint8_t* p = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
  return {p[0], p[1], p[2]};
}

// Gives each case a runtime of its own, drawing offscreen at 320 x 180, with a preference store of
// its own. The pixel positions in the cases are written for that size, so changing it here means
// working them out again.
class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = Scratch("prefs.db");
    RuntimeOptions options;
    options.prefsPath = prefs_.string();
    WindowSettings settings;
    settings.presentation = Presentation::kOffscreen;
    settings.width = 320;
    settings.height = 180;
    std::string error;
    runtime_ = WindowRuntime::Open(options, settings, error);
    // Skipping in SetUp keeps the test body from running, so the cases may use runtime_ without
    // checking it. TearDown still runs, and copes with a runtime that was never opened.
    if (!runtime_) GTEST_SKIP() << "no offscreen OpenGL on this machine: " << error;
  }
  void TearDown() override {
    // The runtime keeps the store open, so it is destroyed before the store's file is removed.
    runtime_.reset();
    std::filesystem::remove(prefs_);
  }

  // Cases that carry pointers out of `build` run a frame before they use them. What the function
  // captures by reference must live until the scene has been built.
  void Load(std::function<void(Scene&)> build) {
    runtime_->engine().AddScene("test", std::move(build));
    runtime_->engine().LoadScene(runtime_->engine().FindScene("test"));
  }

  // Each call runs a whole new frame before reading it back, so updates happen again and two calls
  // in one expression look at two different frames. The read is checked with EXPECT because ASSERT
  // cannot be used in a function that returns a value.
  FramePixels Frame() {
    runtime_->engine().RunFrame();
    FramePixels frame;
    EXPECT_TRUE(runtime_->ReadFrame(frame));
    return frame;
  }

  std::filesystem::path prefs_;
  std::unique_ptr<WindowRuntime> runtime_;
};

// The size is in canvas units, not pixels: a panel 960 units wide at the left edge still leaves
// pixel 280 of a 320 pixel frame uncovered. Anchor (0, 0) is the top left corner and (1, 1) the
// bottom right.
GameObject& AddPanel(GameObject& parent, Vec2 anchor, Vec2 size, Vec4 colour) {
  GameObject& panel = testing::AddWidget(parent, "Panel", anchor, Vec2(0.0f), size);
  panel.AddComponent<Image>().color = colour;
  return panel;
}

TEST_F(OffscreenTest, TheInterfaceIsDrawnWhereItsLayoutSays) {
  Load([](Scene& scene) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    AddPanel(canvas, Vec2(0.0f), Vec2(960.0f, 540.0f), Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    GameObject& disabled =
        AddPanel(canvas, Vec2(1.0f), Vec2(960.0f, 540.0f), Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // The panel's own colour is pure blue, so red and blue can only come out nearly equal below if
    // the disabled state changes how it is drawn.
    disabled.AddComponent<Button>().interactable = false;
  });
  const FramePixels frame = Frame();
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 180);
  const Rgb top_left = PixelAt(frame, 40, 40);
  EXPECT_GT(top_left.r, 240);
  EXPECT_LT(top_left.g, 10);
  const Rgb bottom_right = PixelAt(frame, 280, 140);
  EXPECT_NEAR(bottom_right.r, bottom_right.b, 8) << "the disabled button is drawn grey";
  const Rgb other = PixelAt(frame, 280, 40);
  EXPECT_EQ(other.r + other.g + other.b, 0) << "nothing there: the clear";
  // Two panels may cost at most one draw each; anything more means the interface is split further
  // than its elements.
  EXPECT_LE(runtime_->lastDrawCount(), 2u);
}

TEST_F(OffscreenTest, LabelsDrawTheirMarkupInItsColour) {
  Load([](Scene& scene) {
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& label = canvas.AddChild("Label");
    label.AddComponent<UiRect>().Stretch();
    Text& text = label.AddComponent<Text>();
    text.text = "<color=#00FF00FF>8</color>8";
    // The digits have to be huge so that the single pixel row scanned below crosses their strokes
    // in more than five solid pixels each.
    text.fontSize = 900;
    text.alignment = TextAlignment::kMiddleCenter;
  });
  const FramePixels frame = Frame();
  // Row 90 is the middle of the 180 rows, where the centred label lies. The thresholds leave a gap
  // between green (red below 60) and white (red above 200), so blended pixels at the edges of the
  // strokes count as neither.
  int green = 0, white = 0;
  for (int x = 0; x < frame.width; ++x) {
    const Rgb p = PixelAt(frame, x, 90);
    if (p.g > 200 && p.r < 60) ++green;
    if (p.g > 200 && p.r > 200 && p.b > 200) ++white;
  }
  EXPECT_GT(green, 5) << "the first 8 is green";
  EXPECT_GT(white, 5) << "the second keeps the label's white";
  // The second scan goes from left to right and counts green only after the first white pixel. A
  // green pixel has too little red to set seen_white itself, so any count above zero means the two
  // digits are out of order or overlap.
  int green_right_of_white = 0;
  bool seen_white = false;
  for (int x = 0; x < frame.width; ++x) {
    const Rgb p = PixelAt(frame, x, 90);
    if (p.g > 200 && p.r > 200) seen_white = true;
    if (seen_white && p.g > 200 && p.r < 60) ++green_right_of_white;
  }
  EXPECT_EQ(green_right_of_white, 0) << "green on the left, white on the right";
}

TEST_F(OffscreenTest, ACameraShowsSkyAboveAndGroundBelowAndItsAfterRenderQuads) {
  Cover* cover = nullptr;
  Load([&cover](Scene& scene) {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.transform().setPosition(Vec3(0.0f, 1.8f, 0.0f));
    eye.AddComponent<Camera>();
    cover = &eye.AddComponent<Cover>();
    // Fully transparent at first, so that the first frame gives the bare sky to compare the
    // covered one with.
    cover->alpha = 0.0f;
  });
  const FramePixels frame = Frame();
  const Rgb sky = PixelAt(frame, 160, 5);
  const Rgb ground = PixelAt(frame, 160, 175);
  EXPECT_GT(sky.b, sky.r) << "blue above";
  EXPECT_GT(ground.g, ground.b) << "green-brown below";
  cover->alpha = 0.5f;
  // Nothing else in the scene changes between the two frames, so the same pixel can be compared.
  // Blending black at 0.5 leaves half of what was there: a blue of 200 becomes 100, and the
  // tolerance of 4 takes up the rounding.
  const Rgb covered = PixelAt(Frame(), 160, 5);
  EXPECT_NEAR(covered.b, sky.b / 2, 4) << "the half-black cover halves the picture";
}

// The position is local to the parent, so moving, turning or hiding the parent takes the box
// along. The renderer is returned so that callers can swap its mesh or material, or reach the new
// object through it.
MeshRenderer& AddBox(GameObject& parent, Vec3 position, Vec3 size, Vec4 colour,
                     bool is_static = false) {
  GameObject& box = parent.AddChild("Box");
  box.transform().setLocalPosition(position);
  auto& renderer = box.AddComponent<MeshRenderer>();
  renderer.size = size;
  renderer.material = MakeMaterial("Paint", colour);
  renderer.isStatic = is_static;
  return renderer;
}

// Spins its object a little each frame, so that moving geometry is batched again every frame.
class Spinner : public Component {
 public:
  FO_COMPONENT(Spinner)
  void OnUpdate() override {
    // One degree per update, not per second, so the geometry has moved in every frame however
    // short the frame was.
    angle_ += 1.0f;
    transform().setLocalRotation(glm::angleAxis(glm::radians(angle_), kUp));
  }

 private:
  float angle_ = 0.0f;
};

// The scene mixes static and moving geometry, a second camera drawing into a texture, a button,
// marked-up text and a round picture, so an allocation in the drawing of any of them shows up in
// the one count at the end.
TEST_F(OffscreenTest, AFrameOfWorldAndInterfaceAllocatesNothingOnceWarm) {
  Load([](Scene& scene) {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.setTag("MainCamera");
    eye.AddComponent<Camera>();
    eye.AddComponent<Cover>();
    GameObject& level = scene.CreateObject("Level");
    AddBox(level, Vec3(0.0f, -0.5f, 0.0f), Vec3(100.0f, 1.0f, 100.0f), Vec4(0.4f), true);
    AddBox(level, Vec3(0.0f, 1.0f, 6.0f), Vec3(1.0f), Vec4(0.8f, 0.2f, 0.2f, 1.0f))
        .gameObject()
        .AddComponent<Spinner>();
    GameObject& above = scene.CreateObject("Map Camera");
    above.transform().setPosition(Vec3(0.0f, 40.0f, 0.0f));
    // A quarter turn about the right axis points the camera straight down from its height of 40.
    above.transform().setRotation(glm::angleAxis(glm::radians(90.0f), kRight));
    Camera& map = above.AddComponent<Camera>();
    map.orthographic = true;
    map.targetTexture = std::make_shared<RenderTexture>();
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    AddPanel(canvas, Vec2(0.0f), Vec2(400.0f), Vec4(1.0f)).AddComponent<Button>();
    GameObject& label = canvas.AddChild("Label");
    label.AddComponent<UiRect>().Stretch();
    label.AddComponent<Text>().text = "<color=#00FF00FF>3</color>/5  1:59";
    auto& view = AddPanel(canvas, Vec2(1.0f), Vec2(300.0f), Vec4(1.0f)).AddComponent<RawImage>();
    // The map camera and the picture share one render texture: what the camera draws into it is
    // what the interface shows.
    view.texture = map.targetTexture;
    view.circular = true;
  });
  DebugDraw::enabled = true;
  // Runs the engine directly instead of calling Frame(), which reads the picture into a fresh
  // FramePixels each time and would add allocations of the test's own to the count.
  const auto frame = [this] {
    DebugDraw::Sphere(Vec3(0.0f, 1.0f, 6.0f), 0.5f, Vec4(1.0f, 1.0f, 0.0f, 1.0f));
    runtime_->engine().RunFrame();
  };
  // The first frames may allocate while buffers grow to the size the scene needs; they run before
  // the counting starts.
  for (int i = 0; i < 3; ++i)
    frame();
  testing::AllocationScope allocations;
  for (int i = 0; i < 10; ++i)
    frame();
  EXPECT_EQ(allocations.count(), 0u);
  // The switch is static and outlives this case, so it is put back for whichever case runs next in
  // the process. The check above is an EXPECT, which lets a failure still reach this line.
  DebugDraw::enabled = false;
}

TEST_F(OffscreenTest, MeshesShowInTheirMaterialWhileShownAndLevelGeometryTakesFewDraws) {
  GameObject* target = nullptr;
  Load([&target](Scene& scene) {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.transform().setPosition(Vec3(0.0f, 1.6f, 0.0f));
    eye.AddComponent<Camera>();
    GameObject& level = scene.CreateObject("Level");
    // A town of 400 static boxes behind the player, and one red box ahead.
    for (int i = 0; i < 400; ++i) {
      // Twenty columns and twenty rows, 10 apart: box 0 stands at x -100, z -10 and box 399 at x
      // 90, z -200. The camera looks towards positive z, so all of them are behind it.
      const Vec3 at(static_cast<float>(i % 20) * 10.0f - 100.0f, 1.0f,
                    -10.0f - static_cast<float>(i / 20) * 10.0f);
      AddBox(level, at, Vec3(2.0f), Vec4(0.5f, 0.5f, 0.5f, 1.0f), true);
    }
    // At the height of the eye and straight ahead, so the box covers the centre pixel (160, 90).
    target = &AddBox(level, Vec3(0.0f, 1.6f, 5.0f), Vec3(1.0f), Vec4(0.9f, 0.1f, 0.1f, 1.0f), true)
                  .gameObject();
  });
  const Rgb red = PixelAt(Frame(), 160, 90);
  // A ratio, since lighting changes the brightness: the paint has nine times as much red as green,
  // and twice is enough to tell it from the sky or a grey box.
  EXPECT_GT(red.r, 2 * red.g) << "the red box ahead";
  EXPECT_LE(runtime_->lastDrawCount(), 6u) << "a few chunks, the sky, no box of its own";
  // Switches off the whole level, not the red box itself, so the box has to take its visibility
  // from its parent.
  target->parent()->SetActive(false);
  const Rgb hidden = PixelAt(Frame(), 160, 90);
  EXPECT_GT(hidden.b, hidden.r) << "hidden with its parent: the sky shows through";
  target->parent()->SetActive(true);
  EXPECT_GT(PixelAt(Frame(), 160, 90).r, 2 * PixelAt(Frame(), 160, 90).g) << "shown again";
}

// Queues a sphere and a thick yellow bar across the middle of the view while `on`.
class Shapes : public Component {
 public:
  FO_COMPONENT(Shapes)
  void OnUpdate() override {
    if (!on) return;
    DebugDraw::Sphere(Vec3(0.0f, 1.6f, 8.0f), 1.0f, Vec4(0.0f, 1.0f, 0.0f, 1.0f));
    // About sixty lines, 0.001 apart, make a solid band 0.06 high around eye height, so the centre
    // pixel does not depend on where one thin line falls. The band is at distance 2, behind the
    // wall at distance 1 in the case below.
    for (float y = -0.03f; y <= 0.03f; y += 0.001f)
      DebugDraw::Line(Vec3(-1.0f, 1.6f + y, 2.0f), Vec3(1.0f, 1.6f + y, 2.0f),
                      Vec4(1.0f, 1.0f, 0.0f, 1.0f));
  }
  bool on = true;
};

TEST_F(OffscreenTest, DebugShapesShowOverTheWorldForTheFrameTheyWereQueuedIn) {
  Shapes* shapes = nullptr;
  Load([&shapes](Scene& scene) {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.transform().setPosition(Vec3(0.0f, 1.6f, 0.0f));
    eye.AddComponent<Camera>();
    shapes = &eye.AddComponent<Shapes>();
    // A wall right ahead: the shapes are drawn over it, not hidden behind it.
    AddBox(scene.CreateObject("Level"), Vec3(0.0f, 1.6f, 1.0f), Vec3(4.0f, 4.0f, 0.2f),
           Vec4(0.3f, 0.3f, 0.3f, 1.0f), true);
  });
  DebugDraw::enabled = true;
  const Rgb drawn = PixelAt(Frame(), 160, 90);
  EXPECT_GT(drawn.r, 200);
  EXPECT_GT(drawn.g, 200);
  EXPECT_LT(drawn.b, 60) << "yellow over the grey wall";
  shapes->on = false;
  const Rgb next = PixelAt(Frame(), 160, 90);
  EXPECT_LT(next.r, 150) << "gone the next frame, when nothing queued it again";
  DebugDraw::enabled = false;
  // The component queues its shapes again here while drawing is switched off, so the empty list
  // shows that queued shapes are dropped and not stored for later.
  shapes->on = true;
  runtime_->engine().RunFrame();
  EXPECT_TRUE(DebugDraw::Segments().empty()) << "switched off, nothing is kept";
}

// Resident memory in bytes, as the kernel counts it.
std::size_t ResidentBytes() {
  // The second number in statm is the resident size in pages, hence the multiplication: 5000 pages
  // of 4096 bytes are 20,480,000 bytes. If the file cannot be read, the result is 0.
  std::ifstream statm("/proc/self/statm");
  std::size_t total = 0;
  std::size_t resident = 0;
  statm >> total >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(OffscreenTest, EveryOffscreenFrameIsFinishedSoMemoryStaysFlat) {
  Load([](Scene& scene) {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.AddComponent<Camera>();
    // Enough moving geometry that an unfinished frame leaves megabytes queued behind it.
    GameObject& crowd = scene.CreateObject("Crowd");
    // Turning the parent moves all 500 balls at once, and none of them is static, so their
    // geometry changes in every frame.
    crowd.AddComponent<Spinner>();
    for (int i = 0; i < 500; ++i) {
      MeshRenderer& ball = AddBox(
          crowd, Vec3(static_cast<float>(i % 30) - 15.0f, static_cast<float>(i / 30) * 0.5f, 20.0f),
          Vec3(0.4f), Vec4(0.7f, 0.6f, 0.2f, 1.0f));
      ball.mesh = MeshShape::kSphere;
    }
  });
  for (int i = 0; i < 30; ++i)
    runtime_->engine().RunFrame();
  const std::size_t warm = ResidentBytes();
  for (int i = 0; i < 100; ++i)
    runtime_->engine().RunFrame();
  // 32 MiB over 100 frames allows about a third of a MiB per frame, room for ordinary noise but
  // not for frames piling up. The measure starts after 30 frames so that warming up does not count
  // as growth.
  EXPECT_LT(ResidentBytes(), warm + 32u * 1024u * 1024u)
      << "100 frames grew resident memory from " << warm / 1024 << " KiB to "
      << ResidentBytes() / 1024 << " KiB";
}

TEST_F(OffscreenTest, ScreenshotsAreWrittenAndABlankFrameFails) {
  Load([](Scene& scene) { scene.CreateObject("Nothing"); });
  std::string error;
  // Before any frame has run there is nothing to save, which is a different failure from the blank
  // picture below.
  EXPECT_FALSE(runtime_->SaveScreenshot("unused.png", error));
  EXPECT_NE(error.find("no frame"), std::string::npos) << error;
  // The scene has neither camera nor canvas, so this frame holds nothing but the clear. Saving it
  // returns false although the file is written, so false does not mean that there is no file.
  runtime_->engine().RunFrame();
  const std::filesystem::path blank = Scratch("blank.png");
  EXPECT_FALSE(runtime_->SaveScreenshot(blank.string(), error));
  EXPECT_NE(error.find("blank"), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::exists(blank)) << "written all the same, to look at";
  std::filesystem::remove(blank);
}

// Scripts name screenshots relative to the working directory: the cases run in the scratch
// folder, where the fixture's store lies too.
class ScreenshotCommandTest : public OffscreenTest {
 protected:
  void SetUp() override {
    before_ = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    OffscreenTest::SetUp();
    // A skip in the base SetUp returns only from that function, so this one has to stop by itself
    // before it touches the missing runtime.
    if (!runtime_) return;
    Load([](Scene& scene) {
      GameObject& canvas = scene.CreateObject("Canvas");
      canvas.AddComponent<Canvas>();
      AddPanel(canvas, Vec2(0.5f), Vec2(400.0f), Vec4(1.0f));
    });
    runner_ = std::make_unique<ScriptRunner>(runtime_->engine(), std::cout);
    runtime_->RegisterCommands(*runner_);
  }
  void TearDown() override {
    // The runner was built on the runtime's engine, so it goes before the base class destroys the
    // runtime.
    runner_.reset();
    OffscreenTest::TearDown();
    std::filesystem::current_path(before_);
  }
  // A script that does not parse gives exit code 2, apart from the 1 of a command that fails while
  // running. Engine and runner last for the whole case, so a second script carries on from the
  // frame the first one left.
  ScriptOutcome Play(const std::string& text) {
    ScriptError error;
    auto script = ParseScript(text, "shot.script", runner_->Context(), error);
    if (!script) return {2, error.Message()};
    return runner_->Run(*script);
  }

  std::filesystem::path before_;
  std::unique_ptr<ScriptRunner> runner_;
};

TEST_F(ScreenshotCommandTest, TheScreenshotCommandWritesAPngOfTheFrame) {
  // Only the last part of the scratch path is kept, which makes it relative to the working
  // directory, as the command requires. Removing leftovers first means that the folder and file
  // found afterwards were made by this script.
  const std::filesystem::path shot = Scratch("shots").filename() / "panel.png";
  std::filesystem::remove_all(shot.parent_path());
  const ScriptOutcome outcome = Play("frames 1\nscreenshot " + shot.string() + "\n");
  EXPECT_EQ(outcome.exitCode, 0) << outcome.message;
  ASSERT_TRUE(std::filesystem::exists(shot)) << "folders are made as needed";
  EXPECT_GT(std::filesystem::file_size(shot), 100u);
  std::filesystem::remove_all(shot.parent_path());
}

// A sun straight above a slab floating over the ground ahead: its shadow falls in the middle of
// the view's lower half, lit ground beside it.
void BuildShadedGround(Scene& scene) {
  GameObject& eye = scene.CreateObject("Main Camera");
  eye.setTag("MainCamera");
  eye.transform().setPosition(Vec3(0.0f, 1.6f, 0.0f));
  eye.AddComponent<Camera>();
  GameObject& sun = scene.CreateObject("Sun");
  // The same quarter turn that points the map camera down, here giving light that falls
  // vertically, so the slab's shadow lies directly beneath it, between z 7 and 9.
  sun.transform().setRotation(glm::angleAxis(glm::radians(90.0f), kRight));
  auto& light = sun.AddComponent<Light>();
  light.shadowStrength = 1.0f;
  GameObject& level = scene.CreateObject("Level");
  // Centred at -0.5 and 1 thick, so the surface of the ground is at height 0.
  AddBox(level, Vec3(0.0f, -0.5f, 0.0f), Vec3(200.0f, 1.0f, 200.0f), Vec4(0.8f), true);
  AddBox(level, Vec3(0.0f, 3.0f, 8.0f), Vec3(2.0f, 0.1f, 2.0f), Vec4(0.8f), true);
}

// How much darker the shadowed ground is than the lit ground beside it (0: not at all).
double ShadowDepth(const FramePixels& frame) {
  // Both pixels are in the same row, so they show ground equally far ahead and differ only in the
  // shadow. With 120 in the shade and 200 beside it the result is 1 - 0.6 = 0.4. The lower bound
  // of 1 avoids dividing by zero when the lit pixel is black.
  const Rgb shaded = PixelAt(frame, 160, 121);
  const Rgb lit = PixelAt(frame, 40, 121);
  return 1.0 - static_cast<double>(shaded.g) / std::max(lit.g, 1);
}

TEST_F(OffscreenTest, TheQualityWishedIsDrawnFromTheNextFrameAndAllocatesNothingAfter) {
  Load(BuildShadedGround);
  Application& app = runtime_->base().app();
  GlRenderer& renderer = runtime_->renderer();
  // Two frames per change: the first is still drawn at the old quality, and only the second, which
  // is returned, shows the new one.
  const auto drawn_at = [&](GraphicsQuality quality) {
    app.setGraphicsQualityWanted(quality);
    Frame();  // drawn as before, the wish applied at its end
    EXPECT_EQ(renderer.preset().quality, quality);
    return Frame();
  };
  const double high = ShadowDepth(drawn_at(GraphicsQuality::High));
  EXPECT_TRUE(runtime_->engine().log().Contains("render: graphics quality high"));
  const double low = ShadowDepth(drawn_at(GraphicsQuality::Low));
  EXPECT_GT(high, 0.3) << "a dark shadow under the slab at high";
  EXPECT_LT(low, 0.05) << "no shadows at low";
  EXPECT_EQ(drawn_at(GraphicsQuality::Low).width, 320) << "the frame keeps its size at any scale";
  EXPECT_NEAR(ShadowDepth(drawn_at(GraphicsQuality::High)), high, 0.02) << "and back again";

  // No warming up is needed here, since the last call above has already drawn a frame at high
  // quality.
  testing::AllocationScope allocations;
  for (int i = 0; i < 5; ++i)
    runtime_->engine().RunFrame();
  EXPECT_EQ(allocations.count(), 0u);
}

// Each call makes a new texture object under its own name, so two boxes share one only if they are
// given the same material. The number also sets the fill: 10 gives 0.5 in every channel.
std::shared_ptr<const Material> TexturedPaint(int number) {
  auto material = std::make_shared<Material>();
  material->name = "Texture " + std::to_string(number);
  material->texture = std::make_shared<const Texture>(
      PaintTexture(material->name, 8, [number](Vec2) { return Vec4(0.05f * number); }));
  return material;
}

// Twenty textures (more than the array first holds) and one on a box that shows only later: the
// mipmaps are made once for them all, and again only for a frame that brings a texture the
// scene did not have when it was loaded.
TEST_F(OffscreenTest, TheMipmapsAreMadeOnceForEveryTextureOfTheScene) {
  GameObject* hidden = nullptr;
  Load([&hidden](Scene& scene) {
    GameObject& eye = scene.CreateObject("Main Camera");
    eye.AddComponent<Camera>();
    GameObject& level = scene.CreateObject("Level");
    for (int i = 0; i < 20; ++i) {
      // Every other box is static, so textures arrive through both static and moving geometry.
      AddBox(level, Vec3(static_cast<float>(i) - 10.0f, 1.0f, 10.0f), Vec3(0.8f), Vec4(1.0f),
             i % 2 == 0)
          .material = TexturedPaint(i);
    }
    MeshRenderer& later = AddBox(level, Vec3(0.0f, 3.0f, 10.0f), Vec3(1.0f), Vec4(1.0f));
    later.material = TexturedPaint(20);
    hidden = &later.gameObject();
    hidden->SetActive(false);
  });
  GlRenderer& renderer = runtime_->renderer();
  for (int i = 0; i < 3; ++i)
    Frame();
  EXPECT_EQ(renderer.mipmapGenerations(), 1u);
  hidden->SetActive(true);
  Frame();
  EXPECT_EQ(renderer.mipmapGenerations(), 1u) << "taken up when the scene was loaded";
  MeshRenderer& added = AddBox(*hidden->parent(), Vec3(2.0f, 3.0f, 10.0f), Vec3(1.0f), Vec4(1.0f));
  // Texture 21 was in no material when the scene was loaded, unlike texture 20, whose box was
  // merely hidden.
  added.material = TexturedPaint(21);
  // Two frames, so that the count of 2 also shows that the second of them did not make the mipmaps
  // again.
  Frame();
  Frame();
  EXPECT_EQ(renderer.mipmapGenerations(), 2u) << "a texture new to the scene: once more";
}

// A screenshot went wherever a script said, made the folders of an absolute path, and could
// overwrite the open store with a picture.
TEST_F(ScreenshotCommandTest, AScreenshotStaysWithinTheWorkingDirectoryAndOffTheStore) {
  const std::string store = prefs_.filename().string();
  const std::filesystem::path outside = Scratch("outside") / "x.png";
  // A folder left by an earlier run would make the check at the end fail for no reason.
  std::filesystem::remove_all(outside.parent_path());
  struct Case {
    std::string path;
    const char* message;
  };
  for (const Case& c : {
           // The "-wal" and "-shm" names are the files SQLite keeps beside a database in
           // write-ahead mode. The "./" in front shows that the store is recognised by the file
           // meant, not by the spelling of its path. The name of 5000 characters tests that
           // messages shorten what they quote.
           Case{"../../x.png", "climbs out with \"..\""},
           Case{outside.string(), "is an absolute path"},
           Case{store, "is a file of the open preference store"},
           Case{"./" + store + "-wal", "is a file of the open preference store"},
           Case{store + "-shm", "is a file of the open preference store"},
           Case{"../" + std::string(5000, 'n') + ".png", "climbs out"},
       }) {
    const ScriptOutcome outcome = Play("frames 1\nscreenshot \"" + c.path + "\"\n");
    EXPECT_EQ(outcome.exitCode, 1) << c.path.substr(0, 40);
    EXPECT_NE(outcome.message.find("shot.script:2: screenshot: "), std::string::npos)
        << outcome.message;
    EXPECT_NE(outcome.message.find(c.message), std::string::npos) << outcome.message;
    EXPECT_LT(outcome.message.size(), 400u) << "names are quoted as excerpts";
  }
  EXPECT_FALSE(std::filesystem::exists(outside.parent_path())) << "no folder made outside";
  char header[16] = {};
  // An SQLite database begins with these 15 characters and a zero byte. If the file could not be
  // read, the buffer would stay all zeros and the comparison would fail.
  std::ifstream(prefs_, std::ios::binary).read(header, sizeof header);
  EXPECT_EQ(std::string(header, 15), "SQLite format 3") << "the store is a store still";
}

// A picture larger than the frame is refused from its header, before its pixels are decoded
// (a 16384 x 16384 PNG of 261 KB took 2.2 GB).
TEST_F(ScreenshotCommandTest, ExpectPixelsRefusesAPictureLargerThanTheFrame) {
  const std::string shot = Scratch("large.png").filename().string();
  ASSERT_EQ(Play("frames 1\nscreenshot " + shot + "\n").exitCode, 0);
  {
    // Opened for reading and writing together, since opening for output alone would empty the
    // file.
    std::fstream png(shot, std::ios::in | std::ios::out | std::ios::binary);
    // The 8 bytes of the PNG signature and the 4 each of the chunk's length and type come before
    // the width, which makes 16. Each value written is 0x4000, or 16384. The length is given
    // explicitly because the bytes contain zeros, which would end a plain string at once.
    png.seekp(16);  // the header chunk's width and height, big-endian
    png.write("\x00\x00\x40\x00\x00\x00\x40\x00", 8);
  }
  // No frame is run here: the picture is compared with the frame left by the script above.
  const ScriptOutcome outcome = Play("expect-pixels 0 0 10 10 same " + shot + "\n");
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_NE(outcome.message.find("(16384 x 16384) is larger than the frame (320 x 180)"),
            std::string::npos)
      << outcome.message;
  std::filesystem::remove(shot);
}

TEST(LetterboxedViewTest, NarrowWindowsShowALandscapeBandWideOnesAllOfIt) {
  constexpr float kLandscape = 16.0f / 9.0f;
  EXPECT_EQ(LetterboxedView({1280.0f, 720.0f}, kLandscape),
            (Rect{{0.0f, 0.0f}, {1280.0f, 720.0f}}));
  EXPECT_EQ(LetterboxedView({2560.0f, 1080.0f}, kLandscape),
            (Rect{{0.0f, 0.0f}, {2560.0f, 1080.0f}}))
      << "wider: all of it";
  // 800 wide at 16:9 is 450 high, and the 350 left over is split evenly, so the band runs from 175
  // to 625. The rectangle is given by its two corners, not by a corner and a size.
  EXPECT_EQ(LetterboxedView({800.0f, 800.0f}, kLandscape), (Rect{{0.0f, 175.0f}, {800.0f, 625.0f}}))
      << "square: a 16:9 band across the middle";
  EXPECT_EQ(LetterboxedView({1024.0f, 768.0f}, 0.0f), (Rect{{0.0f, 0.0f}, {1024.0f, 768.0f}}))
      << "no narrowest aspect: never letterboxed";
  // An empty window still gives a view of 1 x 1, so its size is never zero.
  EXPECT_EQ(LetterboxedView({0.0f, 0.0f}, kLandscape).size(), Vec2(1.0f)) << "a minimised window";
}

TEST(ShortestFrameDurationTest, TheCapOrASixtiethWhenVsyncWasWantedAndRefused) {
  struct Case {
    int cap;
    bool vsyncWanted, vsyncOn;
    double shortest;
  };
  // A cap of 0 means none. When vsync was wanted but is off, the longer of the two durations wins:
  // a cap of 144 gives way to 1/60, while a cap of 30 keeps its 1/30.
  for (const Case& c :
       {Case{0, true, true, 0.0}, Case{0, false, false, 0.0}, Case{0, true, false, 1.0 / 60.0},
        Case{144, false, false, 1.0 / 144.0}, Case{144, true, true, 1.0 / 144.0},
        Case{144, true, false, 1.0 / 60.0}, Case{30, true, false, 1.0 / 30.0}}) {
    EXPECT_DOUBLE_EQ(ShortestFrameDuration(c.cap, c.vsyncWanted, c.vsyncOn), c.shortest)
        << c.cap << " " << c.vsyncWanted << c.vsyncOn;
  }
}

TEST(CappedFrameDurationTest, RealTimeWithinBounds) {
  EXPECT_DOUBLE_EQ(CappedFrameDuration(1.0 / 60.0), 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(CappedFrameDuration(3.0), WindowRuntime::kMaxFrameDuration) << "a stall";
  // Zero and negative times have to come out above zero, so code that divides by the frame's
  // duration never meets a zero.
  EXPECT_GT(CappedFrameDuration(0.0), 0.0) << "a frame always moves time on";
  EXPECT_GT(CappedFrameDuration(-1.0), 0.0) << "a clock that went back";
}

}  // namespace
}  // namespace fo
