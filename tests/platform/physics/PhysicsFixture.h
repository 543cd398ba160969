// A running engine with a physics world and an empty scene that tests fill at run time, so that
// colliders come into the world as they would in a game.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Core.h"
#include "platform/physics/Physics.h"

namespace fo::testing {

class PhysicsFixture : public ::testing::Test {
 public:
  PhysicsFixture() {
    engine.services().physics = &world;
    engine.AddSystem(world);
    engine.AddScene("test", {});
    engine.LoadScene(0);
  }
  ~PhysicsFixture() override {
    engine.Shutdown();
    engine.RemoveSystem(world);
  }

  Scene& scene() { return *engine.scene(); }

  GameObject& Box(const Vec3& centre, const Vec3& size, int layer = 0, std::string name = "box") {
    GameObject& object = scene().CreateObject(std::move(name));
    object.setLayer(layer);
    object.transform().setLocalPosition(centre);
    object.AddComponent<BoxCollider>().size = size;
    return object;
  }
  // A floor 40 m square whose top is at y = 0.
  GameObject& Ground() { return Box({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, 0, "ground"); }
  RigidBody& Crate(const Vec3& centre, float mass = 1.0f) {
    GameObject& object = Box(centre, Vec3(1.0f), 0, "crate");
    RigidBody& body = object.AddComponent<RigidBody>();
    body.mass = mass;
    return body;
  }
  void Frames(int count, double duration = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i)
      engine.RunFrame(duration);
  }

  // Declared first, so that the engine's scene goes while the world still stands.
  PhysicsWorld world;
  Engine engine;
};

}  // namespace fo::testing
