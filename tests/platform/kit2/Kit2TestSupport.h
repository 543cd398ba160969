// A headless runtime (input, silent audio, physics) with a scene the test fills at run time, and
// what the second kit's tests share: boxes in the world, a receiver that notes every "Damage"
// that reaches its object, and a counted maker of explosions.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/kit2/Kit2.h"
#include "platform/physics/Physics.h"

namespace fo::testing {

struct CombatWorld {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};

  CombatWorld() {
    engine().AddScene("combat", {});
    engine().LoadScene(0);
  }
  ~CombatWorld() { engine().Shutdown(); }

  Engine& engine() { return runtime.engine(); }
  Scene& scene() { return *engine().scene(); }
  Input& input() { return runtime.input(); }
  PhysicsWorld& physics() { return runtime.physics(); }

  GameObject& Box(const Vec3& centre, const Vec3& size, std::string name = "box", int layer = 0) {
    GameObject& object = scene().CreateObject(std::move(name));
    object.setLayer(layer);
    object.transform().setPosition(centre);
    object.AddComponent<BoxCollider>().size = size;
    return object;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine().RunFrame();
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

// Notes the value of every "Damage" its object is sent.
class DamageTaker : public Component {
 public:
  FO_COMPONENT(DamageTaker)
  std::vector<float> taken;
  bool OnMessage(const Message& message) override {
    if (!message.Is("Damage")) return false;
    taken.push_back(message.AsFloat());
    return true;
  }
};

// Counts the explosions asked for and where.
struct ExplosionLog {
  std::vector<Vec3> at;
  std::vector<GameObject*> causes;
  ExplosionMaker Maker() {
    return [this](Scene&, const Vec3& position, GameObject* cause) {
      at.push_back(position);
      causes.push_back(cause);
    };
  }
};

}  // namespace fo::testing
