// Pieces the boot and menu scenes' layouts share: a full-screen panel canvas, its heading and
// close button, the purse bar of the purse panels, and the loading counter. Units are those of
// the 1920 x 1080 reference canvas, y down (see app/Layout.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/Layout.h"
#include "platform/audio/Audio.h"

namespace fo {
class Loading;
class PursePanel;
}  // namespace fo

namespace fo::layout {

// The sprite of a resource path from the run's sprite library; none in a run without one.
std::shared_ptr<const Sprite> SpriteOf(Scene& scene, std::string_view path);

// A root canvas that is one panel: its background covers the screen (child 0).
GameObject& AddScreen(Scene& scene, std::string name, int sortOrder,
                      Vec4 background = colours::kPanel);
Text& AddHeading(GameObject& parent, std::string name, std::string text);
// "Cross", in the top-left corner unless placed elsewhere.
Button& AddCross(GameObject& parent, Component* target, std::string caption = "BACK");
Button& AddCross(GameObject& parent, Component* target, const Place& place, std::string caption);

// The purse: gold and cash labels with their icons and, on request, "Get" (to the store) beside
// them and "GetReward" (a rewarded video) below them. Sets the panel's gold and cash labels.
void AddPurse(GameObject& parent, PursePanel& panel, const Place& place, bool withGet,
              bool withReward = true);
// The purse in the top-right corner of a screen.
void AddPurseTopRight(GameObject& parent, PursePanel& panel, bool withGet);

// The look-sensitivity slider's range, on the settings and the pause panel alike. The look divides
// by 100 - percent, so the range ends below 1.
inline constexpr float kSensitivityMin = 0.1f;
inline constexpr float kSensitivityMax = 0.9f;

// "SoundManager": the scene's music (looping) and the click sound of every button laid out so
// far, so call it once the layout is complete.
void AddSoundManager(Scene& scene, std::shared_ptr<const AudioClip> music, float musicVolume);

// The loading counter: a group whose first label holds the percentage ("0%"), and the tap
// control under it. Sets the component's loading and tapToPlay.
void AddLoadingCounter(GameObject& parent, Loading& loading, std::string caption,
                       std::string tapCaption);

// "SaveNotice": the line at the top of the screen, over every panel, that tells the player when
// progress cannot be saved. It lets pointers through to what lies below.
void AddSaveNotice(Scene& scene);

}  // namespace fo::layout
