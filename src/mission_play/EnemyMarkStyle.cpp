/*
 * Gives the minimap icons of this scene the sprite, colour and size of the chosen style. OnUpdate
 * compares the settings version and the number of shown icons with those of its last pass and
 * returns early when both are unchanged.
 */
#include "mission_play/EnemyMarkStyle.h"

#include "platform/config/SettingsFile.h"
#include "platform/core/Core.h"
#include "platform/minimap/MiniMapIcon.h"

namespace fo {

void EnemyMarkStyle::Describe(Fields& fields) {
  fields("redColor", redColor);
  fields("contrastSize", contrastSize);
  fields("redSize", redSize);
  fields.Visit("style",
               FieldSlot{TextSlot{this,
                                  [](const void* target) {
                                    return std::string(GameSettings::MarksName(
                                        static_cast<const EnemyMarkStyle*>(target)->style));
                                  },
                                  [](void*, std::string_view) { return false; }}});
}

void EnemyMarkStyle::OnUpdate() {
  SettingsFile* settings = services().settings;
  const std::uint64_t version = settings != nullptr ? settings->version() : 0;
  const auto& icons = MiniMapIcon::Shown();
  // Both remembered values start at their type's maximum, so the first update gets past this test
  // even without a settings file, when the version counts as 0.
  if (version == settingsVersion_ && icons.size() == styledIcons_) return;
  if (version != settingsVersion_) {
    style = settings != nullptr ? GameSettings(*settings).Marks() : EnemyMarks::kRed;
    settingsVersion_ = version;
  }
  styledIcons_ = icons.size();
  const bool contrast = style == EnemyMarks::kContrast;
  for (MiniMapIcon* icon : icons) {
    // The shown icons are one list for all scenes; those of another scene count towards the size
    // but keep their look.
    if (&icon->scene() != &scene()) continue;
    icon->sprite = contrast ? contrastMark : nullptr;
    icon->color = contrast ? Vec4(1.0f) : redColor;
    icon->size = contrast ? contrastSize : redSize;
  }
}

}  // namespace fo
