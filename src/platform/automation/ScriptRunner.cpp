/*
 * Carries out a parsed script on a running engine, one command after another, and stops at the
 * first that fails. Run hands each command to Execute, which looks among the registered handlers
 * and then the built-in names; an empty string means success, anything else is the reason for
 * failure. Commands that name something in the scene go through Resolve, whose target holds an
 * object, component, field or placement, and ValueText gives the text most checks compare. Parsed
 * arguments are dereferenced without a test, so commands must have passed the parser's checks. Of
 * the built-in commands, only frames and wait call RunFrames; the others act between frames.
 */
#include "platform/automation/ScriptRunner.h"

#include <cmath>
#include <ostream>

#include "platform/app/Application.h"
#include "platform/app/StopSignals.h"
#include "platform/audio/Audio.h"
#include "platform/automation/ScriptPattern.h"
#include "platform/core/Core.h"
#include "platform/core/InputText.h"
#include "platform/input/Input.h"
#include "platform/math/Rotation.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Ui.h"

namespace fo {
namespace {

// Arguments and values alike go into messages as excerpts: a script line can be long.
std::string Quoted(std::string_view text) {
  return "\"" + Excerpt(text) + "\"";
}

std::string Mismatch(const ScriptCommand& command, std::string_view expected,
                     std::string_view actual) {
  // Only commands that carry a reference get it appended in brackets; expect-scene, for one, has
  // none and its message ends after the actual value.
  const std::string subject = command.ref ? " (" + Excerpt(command.ref->text) + ")" : std::string{};
  return "expected " + Quoted(expected) + ", got " + Quoted(actual) + subject;
}

bool TooLongToMatch(const std::string& text) {
  // The limit itself still passes: 1024 is matched, 1025 is not.
  return text.size() > kMaxMatchedValue;
}

std::string TooLongText(const std::string& text) {
  return "a value of " + std::to_string(text.size()) + " characters, too long to match (at most " +
         std::to_string(kMaxMatchedValue) + ")";
}

// The pattern was checked when the script was read, so it compiles; whatever the matcher says
// against that is a fault of this build, reported as the check's failure.
bool MatchesWhole(const std::string& text, const std::string& pattern, std::string& error) {
  const std::optional<ScriptPattern> compiled = ScriptPattern::Compile(pattern, error);
  // A value that merely does not match leaves `error` as it was, while a refused pattern fills it.
  // Callers pass an empty string and tell the two failures apart by it.
  return compiled && compiled->MatchesWhole(text);
}

// The object and component a field refers to, when it is a reference.
void FollowReference(ScriptTarget& target) {
  // Needs target.field to be set. The field stays in the target beside the object it leads to, so
  // one target can serve both a check of the field and a check of the widget behind it. Fields of
  // other types leave the target unchanged.
  if (const auto* object_ref = std::get_if<ObjectRefSlot>(&target.field->value)) {
    target.object = object_ref->ref->get();
  } else if (const auto* component_ref = std::get_if<ComponentRefSlot>(&target.field->value)) {
    // The slot brings its own getter for the stored reference. An empty reference gives null here,
    // and the object then stays null too.
    target.component = component_ref->get(component_ref->ref);
    if (target.component != nullptr) target.object = &target.component->gameObject();
  }
}

// Tells fields that point at something from fields that hold a plain value. ExpectWidget needs
// this so that a reference to something without a label is not compared as if it were text.
bool IsReferenceField(const ScriptTarget& target) {
  return target.field && (std::holds_alternative<ObjectRefSlot>(target.field->value) ||
                          std::holds_alternative<ComponentRefSlot>(target.field->value));
}

// The widget of type T that a target stands for: the referenced component itself, or the one
// on the referenced object.
template <typename T>
T* WidgetOf(const ScriptTarget& target) {
  // A dynamic_cast of null is null, so a target without a component goes straight on to its
  // object. A component of another class does the same: a reference to an Image still finds the
  // Button that sits on the same object.
  if (auto* widget = dynamic_cast<T*>(target.component)) return widget;
  return target.object != nullptr ? target.object->GetComponent<T>() : nullptr;
}

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out)
    : engine_(engine), out_(out), fingers_(engine) {}

// Execute looks here before it tries the built-in names, so a handler registered under a built-in
// name replaces that command. Registering a name twice keeps the later handler.
void ScriptRunner::RegisterCommand(std::string name, CommandHandler handler) {
  handlers_[std::move(name)] = std::move(handler);
}

// The scene names are copied and the class check captures nothing, so the context holds no pointer
// back to this runner or its engine.
ScriptContext ScriptRunner::Context() const {
  ScriptContext context;
  for (std::size_t i = 0; i < engine_.sceneCount(); ++i) {
    context.sceneNames.push_back(engine_.sceneName(static_cast<int>(i)));
  }
  context.isKnownClass = [](std::string_view name) {
    return ComponentRegistry::Instance().Find(name) != nullptr;
  };
  return context;
}

// SIGTERM or SIGINT ends the run between frames, where the script has got to.
ScriptOutcome ScriptRunner::Run(const Script& script) {
  for (const ScriptCommand& command : script.commands) {
    std::string failure = Execute(command);
    // Asked before the command's own failure is looked at: a signal cuts RunFrames short, and a
    // check that fails for that reason should be reported as a stop. The exit code follows the
    // shell's custom, so SIGINT (2) gives 130 and SIGTERM (15) gives 143.
    if (StopSignal() != 0) {
      return {128 + StopSignal(), command.where() + ": stopped by " + SignalName(StopSignal())};
    }
    // A failure of the command itself takes precedence; the save is looked at only after a command
    // that succeeded.
    if (failure.empty()) failure = LostSave();
    if (!failure.empty()) return {1, command.where() + ": " + failure};
  }
  return {0, {}};
}

// A change that did not reach the file fails the run at the command during which it was made
// (a set before the first command counts for the first): what the script goes on to check
// would not survive a restart.
std::string ScriptRunner::LostSave() {
  const PreferenceStore* prefs = engine_.services().prefs;
  if (prefs == nullptr) return {};
  const SaveStatus status = prefs->saveStatus();
  // The count is compared with the one last reported, so a failure is told once. If 2 were
  // reported and the store still says 2, nothing is new; at 3 the run fails.
  if (status.failedSaves == reportedFailedSaves_) return {};
  reportedFailedSaves_ = status.failedSaves;
  return "progress could not be saved: " + std::string(status.reason);
}

void ScriptRunner::RunFrames(long count) {
  // The signal is tested before each frame, so even a long wait ends once the current frame is
  // done. A count of 0 runs nothing.
  for (long i = 0; i < count && StopSignal() == 0; ++i)
    engine_.RunFrame();
}

// Looks up what a reference names in the scene as it is now. The target holds raw pointers into
// that scene, so each command resolves its reference afresh and uses the result before any further
// frame runs. On failure nothing is returned and `error` says why.
std::optional<ScriptTarget> ScriptRunner::Resolve(const ScriptRef& ref, std::string& error) {
  Scene* scene = engine_.scene();
  if (scene == nullptr) {
    error = "no scene is running";
    return std::nullopt;
  }
  ScriptTarget target;
  switch (ref.kind) {
    case ScriptRefKind::kObject: {
      target.object = FindObject(ref, error);
      if (target.object == nullptr) return std::nullopt;
      return target;
    }
    case ScriptRefKind::kPlacement: {
      // An object is found in the scene by name, here and without help. The player, the camera and
      // the enemies are known only to the placement resolver, which has to be set for them.
      if (ref.subject == PlacementSubject::kObject) {
        target.object = FindObject(ref, error);
      } else if (placementResolver_) {
        target.object = placementResolver_(ref.subject, ref.npc, error);
      } else {
        error = ref.text + " needs the running mission, which this build lacks";
      }
      if (target.object == nullptr) return std::nullopt;
      // Marks the target as a placement although it also has an object; ValueText and Set test
      // this mark before they look at the object.
      target.placement = ref.part;
      return target;
    }
    case ScriptRefKind::kNpcField: {
      if (!npcFieldResolver_) {
        error = "npc references need the running mission's enemies, which this build lacks";
        return std::nullopt;
      }
      // The resolver chooses the component from the enemy's number and the field's name, and words
      // its own failure. Only a field missing from the component it chose is reported below.
      Component* brain = npcFieldResolver_(ref.npc, ref.field, error);
      if (brain == nullptr) return std::nullopt;
      target.field = FindField(*brain, ref.field);
      if (!target.field) {
        error = "enemy " + std::to_string(ref.npc) + " has no field " + Excerpt(ref.field);
        return std::nullopt;
      }
      FollowReference(target);
      return target;
    }
    case ScriptRefKind::kClassField:
    case ScriptRefKind::kClassObject: {
      Component* found = nullptr;
      int seen = 0;
      scene->ForEachObject([&](GameObject& object) {
        for (const auto& component : object.components()) {
          // The order of the tests matters: seen++ runs only for a component of the right class,
          // so other classes do not use up the index. For Class#2 the first two matches raise seen
          // to 2 and the third is taken. The walk cannot be left early, so the test for null keeps
          // the first find.
          if (found == nullptr && component->ClassName() == ref.className && seen++ == ref.index) {
            found = component.get();
          }
        }
      });
      if (ref.kind == ScriptRefKind::kClassObject) {
        if (found == nullptr) {
          error = "no " + Excerpt(ref.text) + " in the " + scene->name() + " scene";
          return std::nullopt;
        }
        target.component = found;
        target.object = &found->gameObject();
        return target;
      }
      // A field of the component comes first, then a static field of the class. The static one can
      // therefore be read even when no such component is in the scene.
      if (found != nullptr) target.field = FindField(*found, ref.field);
      if (!target.field) {
        const ComponentClass* known = ComponentRegistry::Instance().Find(ref.className);
        if (known != nullptr) target.field = FindStaticField(known->describeStatics, ref.field);
      }
      if (!target.field) {
        // A missing component is named only when an index above 0 was asked for, as in Class#3.
        // Otherwise the message speaks of the field, which covers both a missing component and an
        // unknown name.
        error =
            found == nullptr && ref.index > 0
                ? "no " + Excerpt(ref.className) + "#" + std::to_string(ref.index) + " in the scene"
                : "no field " + Excerpt(ref.text) + " in the " + scene->name() + " scene";
        return std::nullopt;
      }
      FollowReference(target);
      return target;
    }
  }
  // Every kind returns from its own case, so only a value outside the enumeration gets here.
  error = "unknown reference";
  return std::nullopt;
}

GameObject* ScriptRunner::FindObject(const ScriptRef& ref, std::string& error) const {
  const Scene* scene = engine_.scene();
  GameObject* object = scene != nullptr ? scene->Find(ref.objectName) : nullptr;
  // Goes down one child for each index: object:NAME/2/0 takes child 2 of NAME, then child 0 of
  // that. The walk ends as soon as there is no object to go on from.
  for (std::size_t i = 0; object != nullptr && i < ref.childPath.size(); ++i) {
    object = object->child(static_cast<std::size_t>(ref.childPath[i]));
  }
  if (object == nullptr) {
    // The message gives the whole path, not the step at which the walk failed.
    std::string path = ref.objectName;
    for (int index : ref.childPath)
      path += "/" + std::to_string(index);
    error = "no object " + Excerpt(path) + " in the " +
            (scene != nullptr ? scene->name() : "running") + " scene";
  }
  return object;
}

std::optional<Vec3> ScriptRunner::PositionOf(const ScriptPosition& position, std::string& error) {
  // A literal point needs no scene, so it works even when none is running.
  if (position.point) return position.point;
  auto target = Resolve(position.placement, error);
  if (!target) return std::nullopt;
  // A placement that resolves has an object, so there is no test for null here.
  return target->object->transform().position();
}

// The order of the tests decides what a target with several parts means. A placement also has an
// object, and a reference field may have one, so both must be dealt with before the object's own
// state, shown or hidden, is given.
std::string ScriptRunner::ValueText(const ScriptTarget& target) const {
  if (target.placement) {
    const Transform& placement = target.object->transform();
    Vec3 value = placement.position();
    if (*target.placement == PlacementPart::kEulerAnglesPart)
      value = EulerAngles(placement.rotation());
    if (*target.placement == PlacementPart::kForwardPart) value = placement.forward();
    // The vector is wrapped as a field slot so that a placement is written exactly as a vector
    // field would be, and scripts can compare both in one form.
    return FieldValueText(SlotOf(value));
  }
  if (target.field) return FieldValueText(*target.field);
  if (target.object != nullptr) return target.object->activeInHierarchy() ? "shown" : "hidden";
  return "none";
}

std::string ScriptRunner::Execute(const ScriptCommand& command) {
  const std::string& name = command.name;
  const auto& args = command.args;
  if (auto handler = handlers_.find(name); handler != handlers_.end()) {
    return handler->second(command);
  }
  if (name == "frames") {
    RunFrames(*ParseInt(args[0]));
    return {};
  }
  if (name == "wait") {
    // Seconds become the nearest whole number of frames. With frames of 1/60 second, wait 0.5 runs
    // 30 frames, and wait 0.004 comes to 0.24 and runs none.
    RunFrames(std::lround(*ParseFloat(args[0]) / engine_.frameDuration()));
    return {};
  }
  if (name == "click") return Click(command);
  if (name == "slide") return Slide(command);
  if (name == "press") return Press(command, true);
  if (name == "release") return Press(command, false);
  if (name == "press-key") return PressKey(command, true);
  if (name == "release-key") return PressKey(command, false);
  if (name == "tap") return Tap(command);
  if (name == "focus") {
    // Any word other than lost counts as focus regained.
    engine_.SetApplicationPaused(args[0] == "lost");
    return {};
  }
  if (name == "pref-set") return SetPref(command);
  if (name == "expect-pref") return ExpectPref(command);
  if (name == "expect" || name == "expect-match" || name == "print") return Expect(command);
  if (name == "expect-near") return ExpectNear(command);
  if (name == "set") return Set(command);
  if (name == "expect-text" || name == "expect-shown" || name == "expect-hidden" ||
      name == "expect-sprite" || name == "expect-interactable" || name == "expect-disabled") {
    return ExpectWidget(command);
  }
  if (name == "load-scene") {
    engine_.LoadScene(engine_.FindScene(args[0]));
    return {};
  }
  if (name == "expect-scene") {
    const std::string running = engine_.scene() != nullptr ? engine_.scene()->name() : "none";
    return running == args[0] ? std::string{} : Mismatch(command, args[0], running);
  }
  if (name == "expect-timescale") {
    const float wanted = *ParseFloat(args[0]);
    const float actual = engine_.timeScale();
    // The small margin absorbs float rounding, so a scale that was computed still equals the one
    // written in the script.
    return std::fabs(wanted - actual) <= 1e-6f ? std::string{}
                                               : Mismatch(command, args[0], RealText(actual));
  }
  Application* app = engine_.services().app;
  if (name == "expect-opened") {
    if (app == nullptr || app->openedCount() == 0) {
      return "expected an address matching " + Quoted(args[0]) + ", but none was opened";
    }
    const std::string& address = app->lastOpenedAddress();
    if (TooLongToMatch(address)) {
      return "expected an address matching " + Quoted(args[0]) + ", got " + TooLongText(address);
    }
    std::string error;
    // An empty `error` after a failed match means the pattern was fine and the address differs.
    if (MatchesWhole(address, args[0], error)) return {};
    return error.empty() ? Mismatch(command, args[0], address) : error;
  }
  if (name == "expect-log") {
    return engine_.log().Contains(args[0]) ? std::string{}
                                           : "expected a log line containing " + Quoted(args[0]);
  }
  if (name == "expect-quit") {
    return app != nullptr && app->quitRequested() ? std::string{}
                                                  : "expected the application to have quit";
  }
  if (name == "expect-plays") return ExpectPlays(command);
  if (name == "expect-distance") return ExpectDistance(command);
  if (name == "axis") return Axis(command);
  if (name == "expect-playing") return ExpectPlaying(command);
  if (name == "ads" || name == "expect-ads-shown") {
    return "the advertising service is not part of this build yet";
  }
  if (name == "screenshot" || name == "expect-pixels") {
    return "screenshots need a window or --offscreen";
  }
  // Reached by a command that has neither a registered handler nor a branch above.
  return Quoted(name) +
         " needs the running mission (enemies and player), not part of this build yet";
}

// Serves expect, expect-match and print, which differ only in what they do with the value's text.
// A print fails only when its reference cannot be resolved.
std::string ScriptRunner::Expect(const ScriptCommand& command) {
  std::string error;
  auto target = Resolve(*command.ref, error);
  if (!target) return error;
  const std::string actual = ValueText(*target);
  if (command.name == "print") {
    out_ << command.where() << ": " << command.ref->text << " = " << actual << '\n';
    return {};
  }
  if (command.name == "expect-match") {
    // The length is tested before the matcher is called, so an overlong value never reaches it and
    // is reported by its size instead of being quoted.
    const bool too_long = TooLongToMatch(actual);
    std::string refused;
    if (!too_long && MatchesWhole(actual, command.args[1], refused)) return {};
    if (!refused.empty()) return refused;
    return "expected a match of " + Quoted(command.args[1]) + ", got " +
           (too_long ? TooLongText(actual) : Quoted(actual)) + " (" + Excerpt(command.ref->text) +
           ")";
  }
  // The texts must be identical: a value written as "1" does not meet an expected "1.0". Use
  // expect-near to compare as numbers.
  return actual == command.args[1] ? std::string{} : Mismatch(command, command.args[1], actual);
}

std::string ScriptRunner::ExpectNear(const ScriptCommand& command) {
  std::string error;
  auto target = Resolve(*command.ref, error);
  if (!target) return error;
  const std::string actual = ValueText(*target);
  const float tolerance = *ParseFloat(command.args[2]);
  // The expected value decides the kind of comparison: if it reads as a number the actual value
  // must be one too, otherwise both are taken as vectors. With 5 expected and a tolerance of 0.1,
  // an actual 5.08 passes and 5.2 fails.
  if (auto wanted = ParseFloat(command.args[1])) {
    auto value = ParseFloat(actual);
    if (!value)
      return "expected a number near " + Quoted(command.args[1]) + ", got " + Quoted(actual);
    return std::fabs(*value - *wanted) <= tolerance ? std::string{}
                                                    : Mismatch(command, command.args[1], actual);
  }
  auto wanted = ParseVec3(command.args[1]);
  auto value = ParseVec3(actual);
  if (!value)
    return "expected a vector near " + Quoted(command.args[1]) + ", got " + Quoted(actual);
  // The tolerance is the straight-line distance, not a margin for each axis. A value off by 0.3 in
  // x and 0.4 in y is 0.5 away, so a tolerance of 0.45 refuses it.
  return glm::length(*value - *wanted) <= tolerance ? std::string{}
                                                    : Mismatch(command, command.args[1], actual);
}

std::string ScriptRunner::Set(const ScriptCommand& command) {
  std::string error;
  auto target = Resolve(*command.ref, error);
  if (!target) return error;
  const std::string& value = command.args[1];
  // Must come before the branches below: a placement also has an object, and the word hidden would
  // otherwise switch that object off.
  if (target->placement) {
    return command.ref->text + " is a placement, not a field: move it with a teleport command";
  }
  bool written = false;
  // A field is written even when it refers to an object, so shown and hidden act on an object only
  // when the reference names the object or component itself. A value the field does not take
  // leaves `written` false.
  if (target->field) {
    written = SetFieldFromText(*target->field, value);
  } else if (target->object != nullptr && (value == "shown" || value == "hidden")) {
    target->object->SetActive(value == "shown");
    written = true;
  }
  return written ? std::string{}
                 : "cannot set " + Excerpt(command.ref->text) + " to " + Quoted(value);
}

std::string ScriptRunner::ExpectWidget(const ScriptCommand& command) {
  std::string error;
  auto target = Resolve(*command.ref, error);
  if (!target) return error;
  const std::string& name = command.name;
  if (name == "expect-shown" || name == "expect-hidden") {
    // Happens for a plain field and for a reference field that is empty.
    if (target->object == nullptr) return Excerpt(command.ref->text) + " is not an object";
    const std::string actual = target->object->activeInHierarchy() ? "shown" : "hidden";
    const std::string wanted = name == "expect-shown" ? "shown" : "hidden";
    return actual == wanted ? std::string{} : Mismatch(command, wanted, actual);
  }
  if (name == "expect-text") {
    std::string actual;
    // A label found through the target wins over the field's own text. A plain field is compared
    // by its value, while a reference that leads to no label is an error, since its text would say
    // nothing about what is on screen.
    if (Text* label = WidgetOf<Text>(*target)) {
      actual = label->ScriptValue();
    } else if (target->field && !IsReferenceField(*target)) {
      actual = FieldValueText(*target->field);
    } else {
      return Excerpt(command.ref->text) + " is not a text label";
    }
    return actual == command.args[1] ? std::string{} : Mismatch(command, command.args[1], actual);
  }
  if (name == "expect-sprite") {
    Image* image = WidgetOf<Image>(*target);
    if (image == nullptr) return Excerpt(command.ref->text) + " is not an image";
    const std::string actual(image->spriteName());
    return actual == command.args[1] ? std::string{} : Mismatch(command, command.args[1], actual);
  }
  // Only expect-interactable and expect-disabled are left at this point; both ask the button for
  // its state as a word.
  Button* button = WidgetOf<Button>(*target);
  if (button == nullptr) return Excerpt(command.ref->text) + " is not a button";
  const std::string actual = button->ScriptValue();
  const std::string wanted = name == "expect-interactable" ? "interactable" : "disabled";
  return actual == wanted ? std::string{} : Mismatch(command, wanted, actual);
}

std::string ScriptRunner::Click(const ScriptCommand& command) {
  Scene* scene = engine_.scene();
  if (scene == nullptr) return "no scene is running";
  Button* button = FindClickableButton(*scene, command.args[0]);
  if (button == nullptr) {
    return "no shown, interactable button " + Quoted(command.args[0]) + " in the " + scene->name() +
           " scene";
  }
  // The button is triggered directly. No finger or pointer is involved and no input device is
  // noted, unlike with tap.
  button->Click();
  return {};
}

std::string ScriptRunner::Slide(const ScriptCommand& command) {
  Scene* scene = engine_.scene();
  if (scene == nullptr) return "no scene is running";
  Slider* slider = FindShownSlider(*scene, command.args[0]);
  if (slider == nullptr) return "no shown slider " + Quoted(command.args[0]);
  slider->Slide(*ParseFloat(command.args[1]));
  return {};
}

// The name may mean an on-screen control or an input button. A shown object of that name that
// handles pointers comes first; without one, the name goes to Input as a button.
std::string ScriptRunner::Press(const ScriptCommand& command, bool down) {
  const std::string& name = command.args[0];
  if (Scene* scene = engine_.scene()) {
    GameObject* control = nullptr;
    scene->ForEachObject([&](GameObject& object) {
      // An object with the right name but no pointer handler leaves `control` null, so the search
      // goes on to the next one of that name.
      if (control == nullptr && object.name() == name && object.activeInHierarchy()) {
        for (const auto& component : object.components()) {
          if (dynamic_cast<PointerHandler*>(component.get()) != nullptr) control = &object;
        }
      }
    });
    if (control != nullptr) {
      // An on-screen control is held by a finger.
      if (Input* input = engine_.services().input) input->NoteDevice(InputDevice::kTouch);
      // Each handler on the object gets the event, not just the first, since one control may carry
      // several.
      for (const auto& component : control->components()) {
        if (auto* handler = dynamic_cast<PointerHandler*>(component.get())) {
          if (down) {
            handler->OnPointerDown();
          } else {
            handler->OnPointerUp();
          }
        }
      }
      return {};
    }
  }
  Input* input = engine_.services().input;
  if (input == nullptr) return "this run has no input";
  input->SetButton(name, down);
  return {};
}

std::string ScriptRunner::DefaultFor(PrefType type, std::string_view key) const {
  // The registered defaults are asked first and may not know the key. Then numbers fall back to 0
  // and text to the empty string.
  if (prefDefaults_) {
    if (auto known = prefDefaults_(type, key)) return *known;
  }
  switch (type) {
    case PrefType::kInt:
      return "0";
    case PrefType::kReal:
      return "0";
    case PrefType::kText:
      return "";
  }
  return "";
}

namespace {
PrefType PrefTypeOf(const std::string& word) {
  // Any word other than int and real is taken as text.
  return word == "int" ? PrefType::kInt : word == "real" ? PrefType::kReal : PrefType::kText;
}
}  // namespace

std::string ScriptRunner::SetPref(const ScriptCommand& command) {
  PreferenceStore* prefs = engine_.services().prefs;
  if (prefs == nullptr) return "this run has no preference store";
  const std::string& key = command.args[1];
  const std::string& value = command.args[2];
  switch (PrefTypeOf(command.args[0])) {
    case PrefType::kInt:
      // The value was checked when the script was read, so it is dereferenced directly; the same
      // holds for the real below.
      prefs->SetInt(key, *ParseInt(value));
      break;
    case PrefType::kReal:
      prefs->SetReal(key, *ParseFloat(value));
      break;
    case PrefType::kText:
      prefs->SetText(key, value);
      break;
  }
  return {};
}

// Reads the file, not the store's copy in memory: a value the game shows but could not save
// fails the check.
std::string ScriptRunner::ExpectPref(const ScriptCommand& command) {
  const PreferenceStore* prefs = engine_.services().prefs;
  if (prefs == nullptr) return "this run has no preference store";
  const PrefType type = PrefTypeOf(command.args[0]);
  const std::string& key = command.args[1];
  const std::string& wanted = command.args[2];
  // The same default goes into the read of the file and the read of memory, so that a key missing
  // from both does not look like a value that was not saved.
  const std::string fallback = DefaultFor(type, key);
  std::string saved;
  std::string inMemory;
  std::string error;
  bool equal = false;
  switch (type) {
    case PrefType::kInt: {
      const int defaultValue = ParseInt(fallback).value_or(0);
      const std::optional<int> value = prefs->SavedInt(key, defaultValue, error);
      // Leaves the switch with `equal` still false; the reason in `error` is reported after it.
      if (!value) break;
      saved = std::to_string(*value);
      inMemory = std::to_string(prefs->GetInt(key, defaultValue));
      equal = *value == *ParseInt(wanted);
      break;
    }
    case PrefType::kReal: {
      const float defaultValue = ParseFloat(fallback).value_or(0.0f);
      const std::optional<float> value = prefs->SavedReal(key, defaultValue, error);
      if (!value) break;
      saved = RealText(*value);
      inMemory = RealText(prefs->GetReal(key, defaultValue));
      // Compared as numbers, so an expected 1.50 equals a saved 1.5. The texts made above serve
      // only the message.
      equal = *value == *ParseFloat(wanted);
      break;
    }
    case PrefType::kText: {
      const std::optional<std::string> value = prefs->SavedText(key, fallback, error);
      if (!value) break;
      saved = *value;
      inMemory = prefs->GetText(key, fallback);
      equal = saved == wanted;
      break;
    }
  }
  // Comes before the comparison's result, because without a value read from the file there is
  // nothing to compare.
  if (!error.empty()) return "cannot read " + Excerpt(key) + " from the store: " + error;
  if (equal) return {};
  std::string message =
      "expected " + Excerpt(key) + " = " + Quoted(wanted) + ", got " + Quoted(saved);
  // Different texts show that the game holds a value the file does not, which points to the save
  // and not to the game's logic.
  if (inMemory != saved) message += " in the file (" + Quoted(inMemory) + " in memory, not saved)";
  return message;
}

std::string ScriptRunner::ExpectPlays(const ScriptCommand& command) {
  AudioDevice* audio = engine_.services().audio;
  if (audio == nullptr) return "this run has no audio device";
  const long wanted = *ParseInt(command.args[1]);
  const long actual = static_cast<long>(audio->playCount(command.args[0]));
  // The count must be exact: a clip played 3 times fails an expected 2.
  return actual == wanted ? std::string{}
                          : "expected " + Quoted(command.args[0]) + " to have played " +
                                std::to_string(wanted) + " times, got " + std::to_string(actual);
}

// Whether some audio source of the running scene is playing that clip (its own clip, unpaused;
// one-shots do not count), whatever the device behind it.
std::string ScriptRunner::ExpectPlaying(const ScriptCommand& command) {
  Scene* scene = engine_.scene();
  if (scene == nullptr) return "no scene is running";
  bool playing = false;
  for (const AudioSource* source : scene->FindComponents<AudioSource>()) {
    // A source may have no clip, so that is tested before its name is read. One playing source is
    // enough, however many others with the same clip are silent.
    playing =
        playing || (source->clip && source->clip->name == command.args[0] && source->isPlaying());
  }
  const bool wanted = command.args[1] == "yes";
  if (playing == wanted) return {};
  return "expected " + Quoted(command.args[0]) +
         (wanted ? " to be playing" : " not to be playing") + ", but it " +
         (playing ? "is" : "is not");
}

std::string ScriptRunner::ExpectDistance(const ScriptCommand& command) {
  std::string error;
  // A command carries at most one parsed reference, and this one has two positions, so both are
  // parsed here from their text.
  auto from = ParseScriptPosition(command.args[0], error);
  auto to = ParseScriptPosition(command.args[1], error);
  if (!from || !to) return error;
  auto a = PositionOf(*from, error);
  if (!a) return error;
  auto b = PositionOf(*to, error);
  if (!b) return error;
  const float distance = glm::distance(*a, *b);
  const float limit = *ParseFloat(command.args[3]);
  // Any sign other than < is taken as >.
  const bool below = command.args[2] == "<";
  // Both comparisons are strict: a distance equal to the limit fails either way.
  if (below ? distance < limit : distance > limit) return {};
  return "expected the distance from " + command.args[0] + " to " + command.args[1] + " to be " +
         command.args[2] + " " + command.args[3] + ", got " + RealText(distance);
}

// Held from the next frame on, as a stick or the mouse would hold it.
// A key, mouse button or controller button, through the binding table as the window's feed
// hands them over: the device in use follows.
std::string ScriptRunner::PressKey(const ScriptCommand& command, bool down) {
  Input* input = engine_.services().input;
  if (input == nullptr) return "this run has no input";
  // The name was checked with the script, so it is known to give a code.
  const InputCode code = *ParseInputCode(command.args[0]);
  // Only a code from the pad counts as the gamepad; keys and mouse buttons share the other device.
  input->NoteDevice(code.source == InputSource::kPad ? InputDevice::kGamepad
                                                     : InputDevice::kKeyboardMouse);
  input->SetCodeHeld(code, down);
  return {};
}

// A finger's tap at a point of a 1920 x 1080 screen (y down): down and up at once, on whatever
// the running scene's interface has there.
std::string ScriptRunner::Tap(const ScriptCommand& command) {
  if (engine_.scene() == nullptr) return "no scene is running";
  // The point is handed over together with this fixed size, so a script's coordinates do not
  // depend on the size of a real window.
  const Vec2 screen(1920.0f, 1080.0f);
  const Vec2 point(*ParseFloat(command.args[0]), *ParseFloat(command.args[1]));
  if (Input* input = engine_.services().input) input->NoteDevice(InputDevice::kTouch);
  // Down and up must carry the same number, or the release would not belong to the touch that
  // began.
  constexpr int kFinger = 1;
  fingers_.Down(kFinger, point, screen);
  fingers_.Up(kFinger, point, screen);
  return {};
}

// Sets the named axis directly to the given value. Unlike press-key and tap, it does not note a
// device, so the device in use stays as it was.
std::string ScriptRunner::Axis(const ScriptCommand& command) {
  Input* input = engine_.services().input;
  if (input == nullptr) return "this run has no input";
  input->SetAxis(command.args[0], *ParseFloat(command.args[1]));
  return {};
}

}  // namespace fo
