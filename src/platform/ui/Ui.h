// The user interface model: canvases over the window, widget rectangles, text labels, images,
// buttons, a slider, sprites by resource path, and the hit test that finds the control under a
// pointer. Nothing here draws: each widget carries what a renderer and a hit test need, and the
// renderer walks a canvas with LayOutCanvas. Coordinates run y down from the top-left (UiRect.h).
//
//   Canvas         referenceSize, sortOrder, how it scales to the window        (Canvas.h)
//   UiRect, Rect   anchors, pivot, anchored position, size, scale; ScreenRectOf (UiRect.h)
//   Text, Image    label with verbatim markup; sprite, colour, fill             (Text.h, Image.h)
//   Button         interactable, target ClickHandler, listeners; Click()        (Button.h)
//   Slider         min, max, value, target; Slide / SetValue / …WithoutNotify   (Slider.h)
//   PointerHandler what touch controls implement; PointerDragHandler for drags   (PointerHandler.h)
//   SpriteLibrary  the sprites service: Load(path), Register(path, pixels)      (Sprite.h)
//   FindPointerTarget  the topmost control under a window point                 (HitTest.h)
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace fo {

// Makes the widget classes known by name to scene data and automation scripts ("Text#2.text").
// Call once at start-up; calling again is harmless.
void RegisterUiClasses();

}  // namespace fo
