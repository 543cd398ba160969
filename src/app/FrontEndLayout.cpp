/*
 * Lays out objects in a scene and hands them to the components that drive them: the labels of the
 * purse to PursePanel, the counter and the tap control to Loading, the notice's box and message to
 * SaveNotice, the audio sources to SoundManager. A group is made before its contents, which are
 * placed relative to it. AddSoundManager belongs at the end of a layout, because it connects the
 * buttons that exist when it runs.
 */
#include "app/FrontEndLayout.h"

#include "app/GeneratedSounds.h"
#include "front_end/Loading.h"
#include "front_end/PursePanel.h"
#include "front_end/SoundManager.h"
#include "progress/SaveNotice.h"

namespace fo::layout {
namespace {
constexpr Vec2 kTopLeft{0.0f, 0.0f};
constexpr int kPurseFont = 44;
constexpr int kNoticeOrder = 100;  // over every panel of every scene
constexpr Vec4 kNoticeColour{0.45f, 0.08f, 0.06f, 0.92f};
}  // namespace

std::shared_ptr<const Sprite> SpriteOf(Scene& scene, std::string_view path) {
  SpriteLibrary* sprites = scene.engine().services().sprites;
  // The purse passes a null sprite on to its icons as it is, so the layout has the same objects
  // with or without a library.
  return sprites != nullptr ? sprites->Load(path) : nullptr;
}

GameObject& AddScreen(Scene& scene, std::string name, int sortOrder, Vec4 background) {
  GameObject& screen = AddCanvas(scene, std::move(name), sortOrder);
  // The background goes in before the caller can add anything, which keeps it the first child.
  AddPanel(screen, "Background", Place::Fill(), background);
  return screen;
}

Text& AddHeading(GameObject& parent, std::string name, std::string text) {
  return AddLabel(parent, std::move(name), std::move(text),
                  Place::At({0.5f, 0.0f}, {-100.0f, 40.0f}, {640.0f, 110.0f}), 54, colours::kGold);
}

Button& AddCross(GameObject& parent, Component* target, std::string caption) {
  return AddCross(parent, target, Place::At(kTopLeft, {40.0f, 40.0f}, {200.0f, 100.0f}),
                  std::move(caption));
}

Button& AddCross(GameObject& parent, Component* target, const Place& place, std::string caption) {
  return AddButton(parent, "Cross", place, target, std::move(caption), colours::kButtonDark, 40);
}

// One row, 640 units wide: gold icon 0 to 70, gold label 80 to 250, cash icon 260 to 330, cash
// label 340 to 540, "Get" 550 to 640. The reward button takes 340 to 640 in a second row, from y
// 100 to 180. A change to one width means moving what stands to its right.
void AddPurse(GameObject& parent, PursePanel& panel, const Place& place, bool withGet,
              bool withReward) {
  Scene& scene = parent.scene();
  GameObject& purse = AddGroup(parent, "Purse", place);
  auto at = [](float x, float y, float width, float height) {
    return Place::At(kTopLeft, {x, y}, {width, height});
  };
  AddImage(purse, "GoldIcon", at(0.0f, 10.0f, 70.0f, 70.0f),
           SpriteOf(scene, "Graphics/GameMenu/GoldCoin"), colours::kGold);
  panel.gold = &AddLabel(purse, "Gold", "0", at(80.0f, 0.0f, 170.0f, 90.0f), kPurseFont,
                         colours::kGold, TextAlignment::kMiddleLeft);
  AddImage(purse, "CashIcon", at(260.0f, 10.0f, 70.0f, 70.0f),
           SpriteOf(scene, "Graphics/GameMenu/CashNote"), colours::kCash);
  panel.cash = &AddLabel(purse, "Cash", "0", at(340.0f, 0.0f, 200.0f, 90.0f), kPurseFont,
                         colours::kCash, TextAlignment::kMiddleLeft);
  // Without this button its place at the end of the row stays empty; nothing else moves.
  if (withGet) AddButton(purse, "Get", at(550.0f, 5.0f, 90.0f, 80.0f), &panel, "+");
  if (!withReward) return;
  AddButton(purse, "GetReward", at(340.0f, 100.0f, 300.0f, 80.0f), &panel, "+500 FREE",
            colours::kCash, 34);
}

void AddPurseTopRight(GameObject& parent, PursePanel& panel, bool withGet) {
  // The size is the full extent of the purse's two rows, 640 by 180. The reward button is included
  // here, since withReward keeps its default.
  Place place = Place::At({1.0f, 0.0f}, {-40.0f, 30.0f}, {640.0f, 180.0f});
  AddPurse(parent, panel, place, withGet);
}

void AddLoadingCounter(GameObject& parent, Loading& loading, std::string caption,
                       std::string tapCaption) {
  GameObject& counter =
      AddGroup(parent, "LoadingBar", Place::Centered({0.0f, 160.0f}, {900.0f, 220.0f}));
  // Percent has to stay the first label added: Loading is given the group, not this label, and the
  // percentage belongs in the group's first label.
  AddLabel(counter, "Percent", "0%", Place::At({0.5f, 0.0f}, {0.0f, 0.0f}, {900.0f, 120.0f}), 96,
           colours::kWhite);
  AddLabel(counter, "Caption", std::move(caption),
           Place::At({0.5f, 1.0f}, {0.0f, 0.0f}, {900.0f, 80.0f}), 44, colours::kMuted);
  loading.loading = counter;
  // The tap control is a child of the parent, not of the counter group, so either can be shown
  // while the other is hidden.
  Button& tap =
      AddButton(parent, "TapToPlay", Place::At({0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 110.0f}),
                &loading, std::move(tapCaption), colours::kButton, 44);
  loading.tapToPlay = tap.gameObject();
}

void AddSaveNotice(Scene& scene) {
  GameObject& canvas = AddCanvas(scene, "SaveNotice", kNoticeOrder);
  // The component sits on the canvas, outside the box, so switching the box off does not
  // deactivate the object that holds it.
  SaveNotice& notice = canvas.AddComponent<SaveNotice>();
  // Under the top row of every screen (headings, the countdown), clear of the minimap.
  GameObject& box = AddPanel(
      canvas, "Notice", Place::At({0.5f, 0.0f}, {0.0f, 160.0f}, {1000.0f, 120.0f}), kNoticeColour);
  // This canvas lies over the others, so a box that caught pointers would block the controls
  // beneath it.
  box.GetComponent<Image>()->raycastTarget = false;
  notice.box = box;
  AddLabel(box, "Title", "PROGRESS CANNOT BE SAVED",
           Place::At({0.5f, 0.0f}, {0.0f, 8.0f}, {960.0f, 56.0f}), 40, colours::kWhite);
  notice.message =
      &AddLabel(box, "Message", "", Place::At({0.5f, 1.0f}, {0.0f, -8.0f}, {960.0f, 48.0f}), 30,
                colours::kGold);
  box.SetActive(false);
}

void AddSoundManager(Scene& scene, std::shared_ptr<const AudioClip> music, float musicVolume) {
  GameObject& object = scene.CreateObject("SoundManager");
  SoundManager& sound = object.AddComponent<SoundManager>();
  // Music and clicks have a source each, so looping and the music volume do not touch the click
  // sound.
  AudioSource& music_source = object.AddChild("Music").AddComponent<AudioSource>();
  music_source.clip = std::move(music);
  music_source.loop = true;
  music_source.volume = musicVolume;
  sound.musicAudioSource = &music_source;
  sound.soundAudioSource = &object.AddChild("Sound").AddComponent<AudioSource>();
  sound.button = MakeButtonClickClip();
  for (Button* button : scene.FindComponents<Button>()) {
    // Each listener holds a Ref and tests it, so a click after the sound manager is gone does
    // nothing. Calling this function twice for a scene would connect the buttons a second time, to
    // another manager.
    button->AddListener([sound_manager = Ref<SoundManager>(sound)] {
      if (sound_manager) sound_manager->ButtonClick();
    });
  }
}

}  // namespace fo::layout
