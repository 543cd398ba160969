// The platform services a component can reach through Component::services(). Each pointer is
// set by whoever builds the engine (the window driver, the headless driver or a test); a
// service that a run does not have stays null.
#pragma once

namespace fo {

class AdsService;
class Application;
class AudioDevice;
class Input;
class NavigationWorld;
class PhysicsWorld;
class PreferenceStore;
class SettingsFile;
class SpriteLibrary;

struct Services {
  PreferenceStore* prefs = nullptr;
  SettingsFile* settings = nullptr;  // the player's settings of this machine
  Input* input = nullptr;
  AudioDevice* audio = nullptr;
  Application* app = nullptr;
  SpriteLibrary* sprites = nullptr;
  AdsService* ads = nullptr;
  PhysicsWorld* physics = nullptr;
  NavigationWorld* navigation = nullptr;
};

}  // namespace fo
