// Field descriptions: finding fields by name, their text, writing them from text, statics.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/CoreTestSupport.h"

namespace fo {
namespace {

// A type of the test's own, to show that a field can have a type the field code does not know. The
// two functions below supply its text form and are found through the argument's type, so they have
// to stay in the same namespace as Colour.
struct Colour {
  int code = 0;
};
std::string FieldText(const Colour& colour) {
  return "#" + std::to_string(colour.code);
}
// The text needs a leading # and a whole number after it: "#7" gives code 7, while "7" and a bare
// "#" are refused. On failure the colour keeps its old code, as it is assigned only after the
// number has parsed.
bool ParseFieldText(Colour& colour, std::string_view text) {
  if (text.empty() || text.front() != '#') return false;
  auto code = ParseInt(text.substr(1));
  if (code) colour.code = *code;
  return code.has_value();
}

class Soldier : public Component {
 public:
  FO_COMPONENT(Soldier)
  static inline int killCount = 0;
  static void DescribeStatics(Fields& fields) { fields("killCount", killCount); }

  // The order of these calls is the order in which FieldNames lists them, and a test relies on
  // walkSpeed being first. The strings are the names that scripts and data use, so renaming a
  // member alone changes nothing for them.
  void Describe(Fields& fields) override {
    fields("walkSpeed", walkSpeed);
    fields("huntPlayer", huntPlayer);
    fields("startPosition", startPosition);
    fields("callSign", callSign);
    fields("uniform", uniform);
    fields("buddy", buddy);
    fields("post", post);
    fields("route", route);
  }

  float walkSpeed = 1.0f;
  bool huntPlayer = false;
  Vec3 startPosition{0.0f};
  std::string callSign = "Alpha";
  Colour uniform;
  Ref<Soldier> buddy;
  Ref<GameObject> post;
  std::vector<int> route{3, 1, 2};
};

TEST(Fields, ValuesReadAsTheScriptsExpect) {
  Engine engine;
  Soldier* soldier = nullptr;
  // The scene is built before LoadTestScene returns, so the pointers set inside the lambda can be
  // used right after it.
  testing::LoadTestScene(engine, [&](Scene& scene) {
    soldier = &scene.CreateObject("s").AddComponent<Soldier>();
    GameObject& post = scene.CreateObject("post");
    post.SetActive(false);
    soldier->post = &post;
  });
  soldier->walkSpeed = 0.1f;
  soldier->startPosition = {1.5f, -2.0f, 0.0f};
  struct Case {
    const char* field;
    const char* text;
  };
  for (const Case& c :
       {Case{"walkSpeed", "0.1"}, Case{"huntPlayer", "false"}, Case{"startPosition", "1.5 -2 0"},
        Case{"callSign", "Alpha"}, Case{"uniform", "#0"}, Case{"buddy", "none"},
        Case{"post", "hidden"}, Case{"route", "[3, 1, 2]"}}) {
    auto slot = FindField(*soldier, c.field);
    // This has to be an ASSERT: the next line dereferences slot, which an unknown name leaves
    // empty.
    ASSERT_TRUE(slot) << c.field;
    EXPECT_EQ(FieldValueText(*slot), c.text) << c.field;
  }
  EXPECT_FALSE(FindField(*soldier, "noSuchField"));
  EXPECT_EQ(FieldNames(*soldier).front(), "walkSpeed");
}

TEST(Fields, WritingFromTextChecksTheType) {
  Engine engine;
  Soldier* soldier = nullptr;
  Soldier* other = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    soldier = &scene.CreateObject("s").AddComponent<Soldier>();
    other = &scene.CreateObject("o").AddComponent<Soldier>();
  });
  EXPECT_TRUE(SetFieldFromText(*FindField(*soldier, "walkSpeed"), "2.5"));
  // A refused text leaves the field alone, so walkSpeed is still 2.5 afterwards. In the same way
  // "1 2" does not overwrite part of startPosition.
  EXPECT_FALSE(SetFieldFromText(*FindField(*soldier, "walkSpeed"), "fast"));
  EXPECT_FLOAT_EQ(soldier->walkSpeed, 2.5f);
  EXPECT_FALSE(SetFieldFromText(*FindField(*soldier, "huntPlayer"), "1"));
  EXPECT_TRUE(SetFieldFromText(*FindField(*soldier, "startPosition"), "1 2 3"));
  EXPECT_FALSE(SetFieldFromText(*FindField(*soldier, "startPosition"), "1 2"));
  EXPECT_EQ(soldier->startPosition, Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_TRUE(SetFieldFromText(*FindField(*soldier, "uniform"), "#7"));
  EXPECT_EQ(soldier->uniform.code, 7);

  auto buddy = FindField(*soldier, "buddy");
  // The slot hides the type of the reference, so the component goes in through its own set
  // function, which reports success. The next check shows that the slot writes to the soldier's
  // own member and not to a copy. std::get throws if the field holds another kind of value.
  auto& slot = std::get<ComponentRefSlot>(buddy->value);
  EXPECT_TRUE(slot.set(slot.ref, other));
  EXPECT_EQ(soldier->buddy.get(), other);
  EXPECT_TRUE(SetFieldFromText(*buddy, "hidden")) << "a reference writes its target's value";
  EXPECT_FALSE(other->gameObject().activeSelf());
}

TEST(Fields, StaticsAreReachedThroughTheRegistry) {
  RegisterComponentClass<Soldier>();
  const ComponentClass* soldier_class = ComponentRegistry::Instance().Find("Soldier");
  ASSERT_NE(soldier_class, nullptr);
  Soldier::killCount = 3;
  auto slot = FindStaticField(soldier_class->describeStatics, "killCount");
  ASSERT_TRUE(slot);
  EXPECT_EQ(FieldValueText(*slot), "3");

  Engine engine;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    // The class is known here only by its registered entry, so the object gets its Soldier without
    // the type being named.
    Component& made = soldier_class->create(scene.CreateObject("made"));
    EXPECT_EQ(made.ClassName(), "Soldier");
  });
}

TEST(Fields, RealsReadBackExactly) {
  // EXPECT_EQ compares exactly, where EXPECT_FLOAT_EQ would let a few units in the last place
  // pass. The text must therefore carry enough digits for values such as 1/3, yet 0.5 and 100
  // still come out short.
  for (float value : {0.1f, 1.0f / 3.0f, 1e-7f, 123456.789f, -0.0f}) {
    EXPECT_EQ(*ParseFloat(RealText(value)), value) << RealText(value);
  }
  EXPECT_EQ(RealText(0.5f), "0.5");
  EXPECT_EQ(RealText(100.0f), "100");
  EXPECT_FALSE(ParseInt("12abc"));
  EXPECT_FALSE(ParseInt(""));
  EXPECT_EQ(*ParseInt(" -42 "), -42);
}

TEST(Fields, LabelNumbersAroundTheirSeparator) {
  EXPECT_EQ(IntBefore("3/5", '/'), 3);
  EXPECT_EQ(IntAfter("3/5", '/'), 5);
  EXPECT_EQ(IntBefore("16:00", ':'), 16);
  EXPECT_EQ(IntAfter("2:07", ':'), 7);
  EXPECT_EQ(IntBefore("37%", '%'), 37);
  EXPECT_EQ(IntAfter("37%", '%'), std::nullopt) << "nothing after the sign";
  EXPECT_EQ(IntBefore("12", '/'), 12) << "no separator: the whole text";
  EXPECT_EQ(IntAfter("12", '/'), std::nullopt);
  // The text before the slash still holds markup, so it is not a whole number and the result is
  // empty, not 2.
  EXPECT_EQ(IntBefore("<color=#00FF00FF>2</color>/2", '/'), std::nullopt);
}

}  // namespace
}  // namespace fo

namespace fo {
namespace {

TEST(FieldData, SettingsFromDataGoInFieldByFieldAndProblemsNameTheField) {
  Engine engine;
  Soldier* soldier = nullptr;
  Soldier* buddy = nullptr;
  testing::LoadTestScene(engine, [&](Scene& scene) {
    soldier = &scene.CreateObject("s").AddComponent<Soldier>();
    buddy = &scene.CreateObject("Buddy").AddComponent<Soldier>();
  });
  // References arrive as object names, and the lookup turns them into objects. The same name
  // "Buddy" fills both kinds: buddy gets the Soldier on that object, post gets the object itself.
  const ObjectLookup lookup = [&](std::string_view name) { return engine.scene()->Find(name); };
  const auto data = nlohmann::json::parse(R"({
    "walkSpeed": 2, "huntPlayer": true, "startPosition": [1, 2, 3], "callSign": "Bravo",
    "uniform": "#4", "buddy": "Buddy", "post": "Buddy", "route": [5, 6]
  })");
  // An empty string means success; otherwise the result describes the problem.
  EXPECT_EQ(ApplyFieldData(*soldier, data, lookup), "");
  EXPECT_FLOAT_EQ(soldier->walkSpeed, 2.0f);
  EXPECT_TRUE(soldier->huntPlayer);
  EXPECT_EQ(soldier->startPosition, Vec3(1, 2, 3));
  EXPECT_EQ(soldier->callSign, "Bravo");
  EXPECT_EQ(soldier->uniform.code, 4);
  EXPECT_EQ(soldier->buddy.get(), buddy);
  EXPECT_EQ(soldier->post.get(), &buddy->gameObject());
  // The list is replaced, not extended: the three default entries are gone.
  EXPECT_EQ(soldier->route, (std::vector<int>{5, 6}));

  struct Bad {
    const char* json;
    const char* problem;
  };
  // Elements count from 0, so in [1, 2.5] the fraction is element 1. An unknown field such as
  // speed is reported, not skipped, so a misspelt name in the data shows up.
  for (const Bad& bad :
       {Bad{R"({"walkSpeed": "fast"})", "Soldier.walkSpeed: expected a number"},
        Bad{R"({"route": [1, 2.5]})", "Soldier.route: element 1: expected a whole"},
        Bad{R"({"startPosition": [1, 2]})", "expected [x, y, z]"},
        Bad{R"({"buddy": "Nobody"})", "Soldier.buddy: no object \"Nobody\""},
        Bad{R"({"speed": 1})", "Soldier has no field \"speed\""},
        Bad{R"([1])", "must be an object of fields"}}) {
    EXPECT_THAT(ApplyFieldData(*soldier, nlohmann::json::parse(bad.json), lookup),
                ::testing::HasSubstr(bad.problem))
        << bad.json;
  }
}

}  // namespace
}  // namespace fo
