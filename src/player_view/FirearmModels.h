// The firearm in the player's hands, one model for each of the six, built from the shape its
// shop picture is drawn from (FirearmShape.h): the picture's outlines (stock, grip, magazine)
// extruded to the firearm's width, its bars (receiver, barrel, tube, scope) made round or
// square, the accent stripe on both sides, sights, and the gloved hands and sleeves that hold
// it. A muzzle flash sits at the barrel's end.
//
// The model hangs under the firearm's object (the rig's one per firearm), the grip a little
// behind the object's origin and the muzzle along +z, so whatever moves the object (sway, bob,
// sights) moves the model; it is shown and hidden with the object. Every part is put on `layer`,
// the first-person view's own, and casts no shadow.
#pragma once

namespace fo {

class GameObject;
class MuzzleFlash;

// Adds the model of firearm `number` (1..6) under `firearm`; returns its muzzle flash.
MuzzleFlash& AddFirearmModel(GameObject& firearm, int number, int layer);

}  // namespace fo
