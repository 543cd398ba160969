// Where the settings act outside the scenes, at start and after a change: the window's wishes,
// the bindings and look options, the interface scale; and F11's switch kept in the file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "front_end/SettingsEffects.h"
#include "platform/app/HeadlessRuntime.h"
#include "platform/config/SettingsFile.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "progress/GameSettings.h"

namespace fo {
namespace {

namespace fs = std::filesystem;

struct Effects : ::testing::Test {
  fs::path path =
      fs::temp_directory_path() / ("fo_settings_effects_" + std::to_string(getpid()) + ".conf");
  std::vector<std::string> reports;

  Effects() {
    std::ofstream(path) << "window.mode = fullscreen\n"
                           "window.vsync = off\n"
                           "window.frame_cap = 144\n"
                           "graphics.quality = medium\n"
                           "mouse.sensitivity = 2\n"
                           "gamepad.invert_y = on\n"
                           "interface.scale = 0.8\n"
                           "bind.jump = J\n"
                           "view.field_of_view = wide\n";
  }
  ~Effects() override {
    fs::remove(path);
    Canvas::interfaceScale = 1.0f;
  }
};

TEST_F(Effects, TheFileIsCheckedAndAppliedAtStartAndF11IsKeptInIt) {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:", .settingsPath = path.string()}};
  Services& services = runtime.engine().services();
  StartSettings(services, [this](const std::string& line) { reports.push_back(line); });
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(":9: view.field_of_view must be a number"), std::string::npos)
      << reports[0];

  const Application& app = runtime.app();
  EXPECT_TRUE(app.fullscreenWanted());
  EXPECT_FALSE(app.vsyncWanted());
  EXPECT_EQ(app.frameCapWanted(), 144);
  EXPECT_EQ(app.graphicsQualityWanted(), GraphicsQuality::Medium);
  const Input& input = runtime.input();
  EXPECT_FLOAT_EQ(input.lookOptions.mouseScale, 2.0f);
  EXPECT_FALSE(input.lookOptions.invertMouseY);
  EXPECT_TRUE(input.lookOptions.invertStickY);
  EXPECT_FLOAT_EQ(Canvas::interfaceScale, 0.8f);
  const std::size_t jump = *InputBindings::FindAction("jump");
  EXPECT_EQ(input.bindings().SlotsText(jump, BindingSide::kKeyboardMouse), "J");

  // The window's own switch: the wish flips and the file keeps it.
  runtime.app().ToggleFullscreenWanted();
  EXPECT_FALSE(app.fullscreenWanted());
  EXPECT_EQ(SettingsFile(path).Get("window.mode"), "windowed");

  // A change made elsewhere (a settings panel) holds once applied again.
  GameSettings(runtime.settings()).SetInterfaceScale(1.1f);
  ApplySettings(services);
  EXPECT_FLOAT_EQ(Canvas::interfaceScale, 1.1f);
}

// The command line's --quality holds for the whole run: neither the file at start nor a change
// in the panel draws at another one, though the panel's choice is kept for the next run.
TEST_F(Effects, AQualityGivenForTheRunWinsOverTheSettings) {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:",
                                         .settingsPath = path.string(),
                                         .graphicsQuality = GraphicsQuality::High}};
  Services& services = runtime.engine().services();
  StartSettings(services, [this](const std::string& line) { reports.push_back(line); });
  EXPECT_EQ(runtime.app().graphicsQualityWanted(), GraphicsQuality::High);

  GameSettings(runtime.settings()).SetQuality(GraphicsQuality::Low);
  ApplySettings(services);
  EXPECT_EQ(runtime.app().graphicsQualityWanted(), GraphicsQuality::High);
  EXPECT_EQ(SettingsFile(path).Get("graphics.quality"), "low");
}

}  // namespace
}  // namespace fo
