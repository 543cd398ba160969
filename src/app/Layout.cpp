/*
 * Builds UI objects in code, each helper creating a child object, placing its rectangle and adding
 * the component that draws or reacts. The helpers stack: panels, labels, images, buttons and
 * sliders all start from AddGroup, which hands the parent's layer down and applies the Place
 * through SetPlace. A tree therefore starts with AddCanvas, whose layer its descendants take on.
 */
#include "app/Layout.h"

namespace fo::layout {

// Both anchors meet in one point, so `size` is the widget's real size. With anchor (1, 0) and
// offset (-20, 20), the widget's top-right corner lies 20 left of and 20 below the parent's
// top-right corner.
Place Place::At(Vec2 anchor, Vec2 offset, Vec2 size) {
  return {
      .anchorMin = anchor, .anchorMax = anchor, .pivot = anchor, .position = offset, .size = size};
}

// The anchors span the whole parent, so `size` is a difference from the parent's size: a margin of
// 10 gives -20 each way, 10 off every side.
Place Place::Fill(float margin) {
  return {.anchorMin = {0.0f, 0.0f},
          .anchorMax = {1.0f, 1.0f},
          .pivot = {0.5f, 0.5f},
          .position = {0.0f, 0.0f},
          .size = {-2.0f * margin, -2.0f * margin}};
}

GameObject& AddCanvas(Scene& scene, std::string name, int sortOrder) {
  GameObject& object = scene.CreateObject(std::move(name));
  object.AddComponent<Canvas>().sortOrder = sortOrder;
  object.setLayer(5);
  return object;
}

void SetPlace(GameObject& object, const layout::Place& place) {
  UiRect* rect = object.GetComponent<UiRect>();
  // An existing rectangle is reused, so this can also move an object that has already been placed.
  if (rect == nullptr) rect = &object.AddComponent<UiRect>();
  rect->anchorMin = place.anchorMin;
  rect->anchorMax = place.anchorMax;
  rect->pivot = place.pivot;
  rect->anchoredPosition = place.position;
  rect->size = place.size;
}

GameObject& AddGroup(GameObject& parent, std::string name, const layout::Place& place) {
  GameObject& object = parent.AddChild(std::move(name));
  object.setLayer(parent.layer());
  SetPlace(object, place);
  return object;
}

GameObject& AddPanel(GameObject& parent, std::string name, const layout::Place& place,
                     Vec4 colour) {
  GameObject& object = AddGroup(parent, std::move(name), place);
  object.AddComponent<Image>().color = colour;
  return object;
}

Text& AddLabel(GameObject& parent, std::string name, std::string text, const layout::Place& place,
               int fontSize, Vec4 colour, TextAlignment alignment) {
  GameObject& object = AddGroup(parent, std::move(name), place);
  Text& label = object.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = colour;
  label.alignment = alignment;
  return label;
}

Image& AddImage(GameObject& parent, std::string name, const layout::Place& place,
                std::shared_ptr<const Sprite> sprite, Vec4 colour) {
  GameObject& object = AddGroup(parent, std::move(name), place);
  Image& image = object.AddComponent<Image>();
  image.sprite = std::move(sprite);
  image.color = colour;
  return image;
}

Button& AddButton(GameObject& parent, std::string name, const layout::Place& place,
                  Component* target, std::string caption, Vec4 colour, int captionSize) {
  GameObject& object = AddGroup(parent, std::move(name), place);
  object.AddComponent<Image>().color = colour;
  Button& button = object.AddComponent<Button>();
  button.target = target;
  // No caption means no child object at all. Otherwise the label fills the button, in the default
  // white and centred.
  if (!caption.empty()) {
    AddLabel(object, "Caption", std::move(caption), Place::Fill(), captionSize);
  }
  return button;
}

// The starting value is stored as given; nothing here clamps it to the range.
Slider& AddSlider(GameObject& parent, std::string name, const layout::Place& place,
                  Component* target, float minValue, float maxValue, float value) {
  GameObject& object = AddGroup(parent, std::move(name), place);
  object.AddComponent<Image>().color = colours::kButtonDark;
  Slider& slider = object.AddComponent<Slider>();
  slider.minValue = minValue;
  slider.maxValue = maxValue;
  slider.value = value;
  slider.target = target;
  return slider;
}

}  // namespace fo::layout
