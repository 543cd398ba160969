// A headless runtime with one scene built by a lambda, for the kit's tests: the services (input,
// audio, the application) are the real headless ones.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "platform/app/HeadlessRuntime.h"
#include "platform/core/Core.h"
#include "platform/kit/Kit.h"

namespace fo::testing {

struct KitRun {
  HeadlessRuntime runtime{RuntimeOptions{.prefsPath = ":memory:"}};

  Engine& engine() { return runtime.engine(); }
  // Each call adds a scene of its own and loads it at once.
  Scene& Load(std::function<void(Scene&)> build) {
    const std::string name = "kit" + std::to_string(engine().sceneCount());
    const bool replacing = engine().scene() != nullptr;
    engine().AddScene(name, std::move(build));
    engine().LoadScene(engine().FindScene(name));
    if (replacing) engine().RunFrame(0.0);  // a running scene is replaced at the end of a frame
    return *engine().scene();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine().RunFrame();
  }
};

// An arsenal on `holder` with six firearms, "Weapon1" to "Weapon6", numbered like the shop; the
// player carries those numbered in `carried`.
inline PlayerArsenal& AddSixFirearms(GameObject& holder, std::initializer_list<int> carried) {
  auto& arsenal = holder.AddComponent<PlayerArsenal>();
  for (int n = 1; n <= 6; ++n) {
    auto& weapon = holder.AddChild("Weapon" + std::to_string(n)).AddComponent<WeaponHandler>();
    weapon.weaponNumber = n;
    weapon.carried = std::find(carried.begin(), carried.end(), n) != carried.end();
    arsenal.weapons.emplace_back(weapon);
  }
  return arsenal;
}

}  // namespace fo::testing
