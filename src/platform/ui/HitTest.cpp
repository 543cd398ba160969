/*
 * Finds interface controls in two ways: by a window point and by an object's name. The point
 * search lays out the enabled canvases that could still win, keeps the topmost widget that catches
 * the pointer, then climbs from it to the control that reacts. The name search does no layout and
 * ranks matches by canvas order alone. Both keep a running best and let a later equal replace it.
 */
#include "platform/ui/HitTest.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace fo {
namespace {

// One catching component is enough: an image with raycastTarget off does not stop a button on the
// same object from catching. Interactable is not asked here, so a disabled button still blocks
// what lies below.
bool CatchesPointers(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    Component* c = component.get();
    if (auto* image = dynamic_cast<Image*>(c)) {
      if (image->raycastTarget) return true;
    } else if (auto* label = dynamic_cast<Text*>(c)) {
      if (label->raycastTarget) return true;
    } else if (dynamic_cast<Button*>(c) != nullptr || dynamic_cast<Slider*>(c) != nullptr ||
               dynamic_cast<PointerHandler*>(c) != nullptr) {
      return true;
    }
  }
  return false;
}

// From the widget that caught the pointer up to its canvas: the first object with a control.
void FindControl(GameObject& caught, const GameObject& canvas_object, PointerTarget& target) {
  for (GameObject* object = &caught; object != nullptr; object = object->parent()) {
    Button* button = object->GetEnabledComponent<Button>();
    Slider* slider = object->GetEnabledComponent<Slider>();
    PointerHandler* pointer = object->GetEnabledComponent<PointerHandler>();
    if (button != nullptr || slider != nullptr || pointer != nullptr) {
      // The climb ends at this object even when its button or slider is not interactable, so a
      // disabled button inside a larger enabled one does not pass the click on to it.
      target.button = button != nullptr && button->interactable ? button : nullptr;
      target.slider = slider != nullptr && slider->interactable ? slider : nullptr;
      target.pointer = pointer;
      return;
    }
    // Tested after the controls, so one on the canvas's own object still counts.
    if (object == &canvas_object) return;
  }
}

// Topmost first: a canvas with a higher sort order is above a lower one, and within a canvas
// what comes later in hierarchy order is drawn over what comes earlier.
template <typename T>
T* TopmostNamed(const Scene& scene, std::string_view name, bool (*usable)(const T&)) {
  T* best = nullptr;
  int best_order = 0;
  scene.ForEachObject([&](GameObject& object) {
    if (object.name() != name || !object.activeInHierarchy()) return;
    T* widget = object.GetComponent<T>();
    if (widget == nullptr || !usable(*widget)) return;
    const Canvas* canvas = object.GetComponentInParent<Canvas>();
    const int order = canvas != nullptr ? canvas->sortOrder : 0;
    // With equal orders the later visited wins: orders 0, 5, 5 give the third. The null test lets
    // a first match with a negative order in.
    if (best == nullptr || order >= best_order) {
      best = widget;
      best_order = order;
    }
  });
  return best;
}

}  // namespace

PointerTarget FindPointerTarget(const Scene& scene, Vec2 windowSize, Vec2 point) {
  PointerTarget best;
  scene.ForEachObject([&](GameObject& object) {
    if (!object.activeInHierarchy()) return;
    Canvas* canvas = object.GetEnabledComponent<Canvas>();
    if (canvas == nullptr) return;
    if (best.canvas != nullptr && canvas->sortOrder < best.canvas->sortOrder) return;
    GameObject* caught = nullptr;
    LayOutCanvas(*canvas, windowSize, [&](GameObject& widget, const UiLayout& layout) {
      // Parents and earlier siblings are visited first, so the last widget to overwrite this is
      // the one drawn on top.
      if (layout.screen().Contains(point) && CatchesPointers(widget)) caught = &widget;
    });
    // A canvas that catches nothing leaves the result from a lower one standing.
    if (caught == nullptr) return;
    best = PointerTarget{};
    best.object = caught;
    best.canvas = canvas;
    FindControl(*caught, object, best);
  });
  return best;
}

Button* FindClickableButton(const Scene& scene, std::string_view name) {
  return TopmostNamed<Button>(scene, name,
                              [](const Button& button) { return button.interactable; });
}

Slider* FindShownSlider(const Scene& scene, std::string_view name) {
  return TopmostNamed<Slider>(scene, name, [](const Slider&) { return true; });
}

}  // namespace fo
