/*
 * Tells the player's BodyController that it is on a ladder and where on the ladder's line it
 * belongs. While the player stays in the trigger, each call works out the point of the line at the
 * player's height and writes it to the body with the climbing direction and facing; leaving the
 * trigger ends the climb. The body does the moving itself.
 */
#include "player_view/Ladder1.h"

#include <cmath>

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/kit2/BodyController.h"

namespace fo {

void Ladder1::Describe(Fields& fields) {
  fields("test", test);
  fields("myrotation", myrotation);
  fields("direction", direction);
  fields("ladderTop", ladderTop);
  fields("ladderBottom", ladderBottom);
  fields("wantedLadderposition", wantedLadderposition);
  fields("ControllerY", ControllerY);
  fields("lengthDiagonal", lengthDiagonal);
  fields("delta", delta);
  fields("lengthB", lengthB);
  fields("wantedZ", wantedZ);
  fields("wantedX", wantedX);
}

void Ladder1::OnStart() {
  myrotation = transform().rotation();
  if (ladderTop && ladderBottom) {
    direction =
        glm::normalize(ladderTop->transform().position() - ladderBottom->transform().position());
  }
}

void Ladder1::OnTriggerStay(GameObject& other) {
  if (!other.CompareTag(kPlayerTag)) {
    test = false;
    return;
  }
  auto* body = other.GetComponent<BodyController>();
  if (body == nullptr || !ladderTop || !ladderBottom) return;
  ControllerY = other.transform().position().y;
  test = true;
  const Vec3 top = ladderTop->transform().position();
  const Vec3 bottom = ladderBottom->transform().position();
  delta = top - bottom;
  // Length of the ladder's lean seen from above, height left out; zero means the ladder stands
  // upright.
  lengthDiagonal = std::sqrt(delta.x * delta.x + delta.z * delta.z);
  if (lengthDiagonal != 0.0f) {
    // Similar triangles: the share of the height climbed is the share of the lean covered. With a
    // lean of 3 in x and 4 in z over a height of 10, a player 4 up has lengthB = 5 * 4 / 10 = 2,
    // so 1.2 along x and 1.6 along z from the bottom.
    lengthB = lengthDiagonal * (ControllerY - bottom.y) / (top.y - bottom.y);
    wantedZ = bottom.z + (top.z - bottom.z) * lengthB / lengthDiagonal;
    wantedX = bottom.x + (top.x - bottom.x) * lengthB / lengthDiagonal;
  } else {
    // An upright ladder has the same x and z at every height, and dividing by its zero lean is
    // avoided.
    wantedZ = bottom.z;
    wantedX = bottom.x;
  }
  wantedLadderposition = Vec3(wantedX, ControllerY, wantedZ);
  body->climbDirection = direction;
  body->climbing = true;
  body->ladderPosition = wantedLadderposition;
  body->ladderFacing = -transform().forward();
  body->ladderRotation = myrotation;
}

void Ladder1::OnTriggerExit(GameObject& other) {
  if (other.CompareTag(kPlayerTag)) {
    if (auto* body = other.GetComponent<BodyController>()) body->climbing = false;
  }
  test = false;
}

}  // namespace fo
