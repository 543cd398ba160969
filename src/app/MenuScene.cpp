// The menu scene: every front-end panel, each a root canvas of its own that the panels show and
// hide, the promotion icons and card over them, the weapon display models, the music and the
// click sound. The main menu is the scene's first canvas, "Canvas" (background, then title).
//
// Drawing order between panels is their canvases' sort order: the exit prompt stands over the
// main menu, the store over both, the loading panel over everything but the promotion.
#include "app/MenuScene.h"

#include <array>
#include <string>

#include "app/FrontEndLayout.h"
#include "app/GeneratedSounds.h"
#include "app/SettingsLayout.h"
#include "front_end/ExitMenu.h"
#include "front_end/GamePromotion.h"
#include "front_end/InGameAds.h"
#include "front_end/Loading.h"
#include "front_end/MenuUI.h"
#include "front_end/SettingMenu.h"
#include "front_end/ShopWeapons.h"
#include "front_end/SoundManager.h"
#include "front_end/StoreMenu.h"
#include "front_end/WeaponSelection.h"
#include "missions/LevelSelection.h"
#include "platform/animation/Animation.h"
#include "platform/audio/Audio.h"

namespace fo {
namespace {

using layout::Place;
namespace colours = layout::colours;

// The four panels at order 0 (main menu, missions, weapons, settings) have no order among
// themselves, since they take each other's place. A panel that must appear on top of one still
// showing needs a higher number.
constexpr int kMenuOrder = 0;
// The weapon pictures lie on their own canvas, one step above the shop's so that they show over
// its "Showcase" panel, and below the exit prompt and the store so that those cover them.
constexpr int kShowcaseOrder = 1;
constexpr int kExitOrder = 2;
constexpr int kStoreOrder = 3;
constexpr int kLoadingOrder = 4;
constexpr int kPromotionOrder = 5;

constexpr float kPageTravel = 1920.0f;  // a page out of view lies a screen's width away
constexpr float kPageSeconds = 0.35f;

constexpr Vec4 kLockShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Vec4 kSegmentOff{0.16f, 0.19f, 0.17f, 1.0f};
// Laid over a weapon's whole button, so its alpha stays low: the name and tags below must remain
// readable.
constexpr Vec4 kOnDisplay{1.0f, 0.82f, 0.20f, 0.22f};
constexpr Vec4 kOpaquePanel{0.09f, 0.12f, 0.10f, 1.0f};

// Carries each builder's component to the steps that need it. It owns nothing: the components
// belong to objects of the scene, and the struct lives only as long as BuildMenuScene runs. A
// pointer is null until its builder has run, and Connect follows all of them without a check.
struct MenuPanels {
  MenuUI* mainMenu = nullptr;
  ExitMenu* exitMenu = nullptr;
  LevelSelection* levelSelection = nullptr;
  WeaponSelection* weaponSelection = nullptr;
  SettingMenu* settingMenu = nullptr;
  StoreMenu* store = nullptr;
  Loading* loading = nullptr;
  InGameAds* promotion = nullptr;
};

// A panel that takes the main menu's place: its screen and component, the heading, "Cross" and
// the purse with "Get" in the top-right corner.
template <typename Panel>
Panel& AddMenuPanel(Scene& scene, std::string name, std::string heading) {
  // The screen is returned still active and without links to other panels. The caller adds its own
  // content through gameObject(), hides the screen as its last step, and Connect later fills in
  // the links.
  GameObject& screen = layout::AddScreen(scene, std::move(name), kMenuOrder);
  Panel& panel = screen.AddComponent<Panel>();
  layout::AddHeading(screen, "Heading", std::move(heading));
  layout::AddCross(screen, &panel);
  layout::AddPurseTopRight(screen, panel, true);
  return panel;
}

// The main menu: play, weapons, settings, store, exit, rating and the developer's page.
void BuildMainMenu(Scene& scene, MenuPanels& panels) {
  // Unlike the other panels, this one is not hidden at the end: it is what the player sees when
  // the scene opens.
  GameObject& screen = layout::AddScreen(scene, "Canvas", kMenuOrder);
  MenuUI& menu = screen.AddComponent<MenuUI>();
  panels.mainMenu = &menu;
  layout::AddLabel(screen, "Title", "MAIN MENU",
                   Place::At({0.5f, 0.0f}, {0.0f, 40.0f}, {900.0f, 90.0f}), 56, colours::kMuted);
  layout::AddLabel(screen, "Logo", "FIELD OPS", Place::Centered({0.0f, -260.0f}, {1300.0f, 200.0f}),
                   150, colours::kGold);
  layout::AddCross(screen, &menu, "EXIT");
  layout::AddPurseTopRight(screen, menu, true);
  layout::AddButton(screen, "Play", Place::Centered({0.0f, 0.0f}, {560.0f, 160.0f}), &menu, "PLAY",
                    colours::kButton, 80);
  // The first of each pair is the object's name, the second the caption on it. They differ ("Shop"
  // reads "STORE"), so a caption can be reworded without renaming the object.
  const std::array<std::pair<const char*, const char*>, 3> row{
      {{"Weapon", "WEAPONS"}, {"Setting", "SETTINGS"}, {"Shop", "STORE"}}};
  for (std::size_t i = 0; i < row.size(); ++i) {
    // Centres the row on the screen: the indices 0, 1 and 2 give x = -400, 0 and 400, and buttons
    // 360 wide leave gaps of 40.
    const float x = (static_cast<float>(i) - 1.0f) * 400.0f;
    layout::AddButton(screen, row[i].first, Place::Centered({x, 200.0f}, {360.0f, 120.0f}), &menu,
                      row[i].second, colours::kButtonDark, 48);
  }
  layout::AddButton(screen, "Rate", Place::At({0.5f, 1.0f}, {-180.0f, -50.0f}, {320.0f, 100.0f}),
                    &menu, "RATE US", colours::kButtonDark, 40);
  layout::AddButton(screen, "More", Place::At({0.5f, 1.0f}, {180.0f, -50.0f}, {320.0f, 100.0f}),
                    &menu, "MORE GAMES", colours::kButtonDark, 40);

  // A promoted game's icon beside the menu, cycling its picture.
  GameObject& icon = layout::AddGroup(screen, "PromoIcon",
                                      Place::At({0.0f, 0.5f}, {40.0f, 0.0f}, {200.0f, 200.0f}));
  icon.AddComponent<Image>().sprite = layout::SpriteOf(scene, "Graphics/Icon1");
  GamePromotion& promotion = icon.AddComponent<GamePromotion>();
  // Clicks on the icon go to its own GamePromotion, not to the menu as those of the other buttons
  // here do. The component is also handed the object it sits on, as the icon whose picture it
  // changes.
  icon.AddComponent<Button>().target = &promotion;
  promotion.icon = icon;
}

// The exit prompt, over the main menu.
void BuildExitMenu(Scene& scene, MenuPanels& panels) {
  GameObject& screen = layout::AddScreen(scene, "ExitMenu", kExitOrder, colours::kShade);
  ExitMenu& prompt = screen.AddComponent<ExitMenu>();
  panels.exitMenu = &prompt;
  GameObject& dialog = layout::AddPanel(
      screen, "Dialog", Place::Centered({0.0f, 0.0f}, {1100.0f, 640.0f}), colours::kPanel);
  layout::AddLabel(dialog, "Question", "LEAVE THE BATTLEFIELD?",
                   Place::At({0.5f, 0.0f}, {0.0f, 60.0f}, {1000.0f, 100.0f}), 60, colours::kGold);
  layout::AddLabel(dialog, "Message", "YOUR PROGRESS IS SAVED.",
                   Place::At({0.5f, 0.0f}, {0.0f, 170.0f}, {1000.0f, 70.0f}), 38, colours::kMuted);
  layout::AddButton(dialog, "Yes", Place::Centered({-200.0f, -10.0f}, {320.0f, 120.0f}), &prompt,
                    "YES", colours::kDanger, 56);
  layout::AddButton(dialog, "No", Place::Centered({200.0f, -10.0f}, {320.0f, 120.0f}), &prompt,
                    "NO", colours::kButton, 56);
  layout::AddCross(dialog, &prompt, Place::At({1.0f, 0.0f}, {-20.0f, 20.0f}, {90.0f, 90.0f}), "X");
  layout::AddPurse(dialog, prompt, Place::At({0.5f, 1.0f}, {0.0f, -20.0f}, {640.0f, 180.0f}), true);
  // Hidden only after its content is in place. The way back to the main menu is still unset here;
  // Connect fills it in.
  screen.SetActive(false);
}

// A mission button: children by position are the lock, the highlight and the three stars; the
// number comes last so that it is drawn over them.
void AddMissionButton(GameObject& page, LevelSelection& screen, int mission, Vec2 at) {
  Scene& scene = page.scene();
  // The mission's number serves as both the object's name and the caption, so mission 7 is an
  // object named "7".
  const std::string name = std::to_string(mission);
  GameObject& button = layout::AddGroup(page, name, Place::Centered(at, {260.0f, 260.0f}));
  button.AddComponent<Image>().color = colours::kButtonDark;
  button.AddComponent<Button>().target = &screen;
  // The lock is child 0, the highlight child 1, the stars children 2 to 4 and the number child 5.
  // A new child must go after these, or code that finds them by position will pick the wrong one.
  // The button starts out looking locked: the lock is shown and the highlight hidden.
  layout::AddImage(button, "Lock", Place::Fill(), layout::SpriteOf(scene, "Graphics/GameMenu/Lock"),
                   kLockShade);
  layout::AddImage(button, "Highlight", Place::Fill(-8.0f),
                   layout::SpriteOf(scene, "Graphics/GameMenu/Highlight"), colours::kGold)
      .gameObject()
      .SetActive(false);
  for (int star = 0; star < 3; ++star) {
    // The three stars stand at x = -70, 0 and 70 from the middle of the lower edge; at 60 wide
    // they are 10 apart. They start grey.
    const float x = (static_cast<float>(star) - 1.0f) * 70.0f;
    layout::AddImage(button, "Star" + std::to_string(star + 1),
                     Place::At({0.5f, 1.0f}, {x, -20.0f}, {60.0f, 60.0f}),
                     layout::SpriteOf(scene, "Graphics/GameMenu/GreyStar"));
  }
  layout::AddLabel(button, "Number", name, Place::Centered({0.0f, -30.0f}, {240.0f, 140.0f}), 110);
}

// A page of five missions, three above two, with its four clips: pages come into view from the
// right when paging right ("MoveLeft1") and leave to the left ("MoveLeft2"), and the reverse.
void AddPage(GameObject& pages, LevelSelection& screen, int page) {
  // Pages are numbered from 1. Each starts a full travel to the right, out of view, which is also
  // where "MoveRight2" leaves it; this builder brings none of them to the centre.
  GameObject& object = layout::AddGroup(pages, "Page" + std::to_string(page),
                                        Place::Centered({kPageTravel, 0.0f}, {1000.0f, 620.0f}));
  Animation& clips = object.AddComponent<Animation>();
  const Vec2 right{kPageTravel, 0.0f};
  const Vec2 centre{0.0f, 0.0f};
  const Vec2 left{-kPageTravel, 0.0f};
  // A clip is its name, its length in seconds, and the positions it starts from and ends at. To
  // page right, the old page plays "MoveLeft2" (0 to -1920) while the new one plays "MoveLeft1"
  // (1920 to 0). The two last equally long and cover the same distance, so the pages move side by
  // side without overlapping.
  clips.AddClip({"MoveLeft1", kPageSeconds, right, centre});
  clips.AddClip({"MoveLeft2", kPageSeconds, centre, left});
  clips.AddClip({"MoveRight1", kPageSeconds, left, centre});
  clips.AddClip({"MoveRight2", kPageSeconds, centre, right});
  // Centres of the buttons from the page's middle, y growing downwards. The upper three are 310
  // apart, which leaves 50 between buttons 260 wide; the lower two stand below the gaps. There
  // must be at least kMissionsPerPage entries, as the loop below indexes this array without a
  // check.
  const std::array<Vec2, 5> spots{Vec2{-310.0f, -160.0f}, Vec2{0.0f, -160.0f},
                                  Vec2{310.0f, -160.0f}, Vec2{-155.0f, 160.0f},
                                  Vec2{155.0f, 160.0f}};
  for (int i = 0; i < LevelSelection::kMissionsPerPage; ++i) {
    // Missions count on from page to page: with five to a page, page 2 begins at (2 - 1) * 5 + 0 +
    // 1 = 6 and ends at 10.
    AddMissionButton(object, screen, (page - 1) * LevelSelection::kMissionsPerPage + i + 1,
                     spots[i]);
  }
  // Pages are added in the order they are built, so element 0 is "Page1".
  screen.levelSets.emplace_back(object);
}

// The chosen mission's terms: title, objective, rewards and star conditions, and "Play".
void AddMissionCard(GameObject& parent, LevelSelection& screen) {
  Scene& scene = parent.scene();
  GameObject& card = layout::AddPanel(parent, "MissionCard",
                                      Place::At({1.0f, 0.0f}, {-40.0f, 230.0f}, {620.0f, 680.0f}),
                                      colours::kButtonDark);
  // Full-width rows of the card: 560 wide from x = 30, which leaves a margin of 30 on both sides
  // of a card 620 wide.
  auto row = [](float y, float height) { return Place::TopLeft({30.0f, y}, {560.0f, height}); };
  // The labels that change with the mission are kept in the component, with placeholder texts
  // until a mission is chosen. Fixed captions such as "REWARD" are not kept.
  screen.levelNumber = &layout::AddLabel(card, "LevelNumber", "MISSION 1", row(20.0f, 80.0f), 56,
                                         colours::kGold, TextAlignment::kMiddleLeft);
  screen.levelObjective = &layout::AddLabel(card, "Objective", "", row(110.0f, 190.0f), 32,
                                            colours::kWhite, TextAlignment::kTopLeft);
  layout::AddLabel(card, "RewardCaption", "REWARD", row(310.0f, 50.0f), 32, colours::kMuted,
                   TextAlignment::kMiddleLeft);
  layout::AddImage(card, "GoldIcon", Place::TopLeft({30.0f, 370.0f}, {56.0f, 56.0f}),
                   layout::SpriteOf(scene, "Graphics/GameMenu/GoldCoin"), colours::kGold);
  screen.goldReward =
      &layout::AddLabel(card, "GoldReward", "+0", Place::TopLeft({96.0f, 365.0f}, {200.0f, 66.0f}),
                        44, colours::kGold, TextAlignment::kMiddleLeft);
  layout::AddImage(card, "CashIcon", Place::TopLeft({310.0f, 370.0f}, {56.0f, 56.0f}),
                   layout::SpriteOf(scene, "Graphics/GameMenu/CashNote"), colours::kCash);
  screen.cashReward =
      &layout::AddLabel(card, "CashReward", "+0", Place::TopLeft({376.0f, 365.0f}, {220.0f, 66.0f}),
                        44, colours::kCash, TextAlignment::kMiddleLeft);
  // Pointers to the component's three fields, so that one loop can both build the labels and store
  // each in its own field. The order matters: element 0 is the condition of the first star.
  std::array<Ref<Text>*, 3> conditions{&screen.star1Condition, &screen.star2Condition,
                                       &screen.star3Condition};
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    // The rows start at 450, 522 and 594, and the last ends at 658, inside the card's 680. The
    // star is 48 high in a row of 64, so the 8 added to its y centres it on the text.
    const float y = 450.0f + static_cast<float>(i) * 72.0f;
    const std::string number = std::to_string(i + 1);
    layout::AddImage(card, "ConditionStar" + number,
                     Place::TopLeft({30.0f, y + 8.0f}, {48.0f, 48.0f}),
                     layout::SpriteOf(scene, "Graphics/GameMenu/GoldStar"));
    *conditions[i] = &layout::AddLabel(card, "Star" + number + "Condition", "",
                                       Place::TopLeft({90.0f, y}, {500.0f, 64.0f}), 28,
                                       colours::kWhite, TextAlignment::kMiddleLeft);
  }
  // "Play" is a child of the screen, not of the card, so hiding the card would not hide it.
  Button& play = layout::AddButton(parent, "Play",
                                   Place::At({1.0f, 1.0f}, {-210.0f, -40.0f}, {360.0f, 120.0f}),
                                   &screen, "PLAY", colours::kButton, 64);
  play.setInteractable(false);  // until a mission is chosen
  screen.play = &play;
}

// The mission screen: the star count, the pages with their two arrows, the card of the chosen
// mission and the sound source for the typing. The component receives references to all the parts
// it changes.
void BuildLevelSelection(Scene& scene, MenuPanels& panels) {
  LevelSelection& selection =
      AddMenuPanel<LevelSelection>(scene, "LevelSelection", "SELECT MISSION");
  panels.levelSelection = &selection;
  GameObject& screen = selection.gameObject();
  layout::AddImage(screen, "StarIcon", Place::TopLeft({280.0f, 55.0f}, {70.0f, 70.0f}),
                   layout::SpriteOf(scene, "Graphics/GameMenu/GoldStar"));
  // 90 is three stars for each of 30 missions. It is written out here, not computed, so a change
  // in either number needs a change in this text.
  selection.stars =
      &layout::AddLabel(screen, "Stars", "0/90", Place::TopLeft({360.0f, 40.0f}, {240.0f, 100.0f}),
                        52, colours::kGold, TextAlignment::kMiddleLeft);

  GameObject& pages =
      layout::AddGroup(screen, "Pages", Place::TopLeft({200.0f, 220.0f}, {1000.0f, 620.0f}));
  // Builds from page 1 upwards, because AddPage appends to levelSets and the order there is the
  // order of the missions.
  for (int page = 1; page <= LevelSelection::kPages; ++page)
    AddPage(pages, selection, page);
  // The component keeps the arrow's object, not its Button, so it can show or hide the arrow as a
  // whole.
  selection.leftArrow =
      layout::AddButton(screen, "Left", Place::TopLeft({480.0f, 880.0f}, {160.0f, 120.0f}),
                        &selection, "<", colours::kButtonDark, 72)
          .gameObject();
  selection.rightArrow =
      layout::AddButton(screen, "Right", Place::TopLeft({760.0f, 880.0f}, {160.0f, 120.0f}),
                        &selection, ">", colours::kButtonDark, 72)
          .gameObject();
  AddMissionCard(screen, selection);

  AudioSource& typing = screen.AddComponent<AudioSource>();
  selection.audioSource = &typing;
  selection.audioClip = MakeTypingClip();
  screen.SetActive(false);
}

// A stat bar: five segments, each with its lit part as its first child.
Image& AddStatBar(GameObject& parent, std::size_t index, float y) {
  // Objects are numbered from 1 while the index counts from 0. The index also picks the caption,
  // so it must stay below kStatBarCount, as the caller's loop ensures.
  const std::string number = std::to_string(index + 1);
  layout::AddLabel(parent, "StatCaption" + number, std::string(kStatBarCaptions[index]),
                   Place::TopLeft({0.0f, y}, {260.0f, 56.0f}), 32, colours::kMuted,
                   TextAlignment::kMiddleLeft);
  // The bar itself has no picture and a clear colour: it only holds the segments, and is what the
  // shop keeps to reach them.
  Image& bar =
      layout::AddImage(parent, "Bar" + number, Place::TopLeft({270.0f, y + 8.0f}, {480.0f, 40.0f}),
                       nullptr, colours::kClear);
  for (int segment = 0; segment < kStatSegments; ++segment) {
    // Segments begin every 96 and are 88 wide, leaving gaps of 8; the fifth ends at 4 * 96 + 88 =
    // 472, within the bar's 480. The dark cell stays visible when its "Lit" child is hidden, and
    // "Lit" must remain the cell's first child. All the segments start lit.
    GameObject& cell = layout::AddPanel(
        bar.gameObject(), "Segment" + std::to_string(segment + 1),
        Place::TopLeft({static_cast<float>(segment) * 96.0f, 0.0f}, {88.0f, 40.0f}), kSegmentOff);
    layout::AddPanel(cell, "Lit", Place::Fill(), colours::kButton);
  }
  return bar;
}

// Over the shop when a purchase finds the purse short: what is missing, then the store.
void BuildShortPurseNotice(GameObject& screen, WeaponSelection& shop) {
  // Fills the whole shop screen, so that the notice stands in front of the shop's buttons while it
  // is shown. The window's colour is fully opaque to keep the prices from showing through behind
  // the message.
  GameObject& notice = layout::AddPanel(screen, "ShortPurse", Place::Fill(), colours::kShade);
  GameObject& window = layout::AddPanel(
      notice, "Window", Place::Centered({0.0f, 0.0f}, {1100.0f, 520.0f}), kOpaquePanel);
  layout::AddLabel(window, "Title", "NOT ENOUGH MONEY",
                   Place::At({0.5f, 0.0f}, {0.0f, 40.0f}, {1000.0f, 100.0f}), 64, colours::kGold);
  shop.shortNoticeText = &layout::AddLabel(
      window, "Message", "", Place::At({0.5f, 0.0f}, {0.0f, 160.0f}, {1000.0f, 160.0f}), 40,
      colours::kWhite);
  layout::AddButton(window, "ToStore", Place::At({0.5f, 1.0f}, {0.0f, -40.0f}, {460.0f, 110.0f}),
                    &shop, "TO THE STORE", colours::kButton, 44);
  notice.SetActive(false);
  shop.shortNotice = notice;
}

// The weapon shop. Its price buttons are children of the panel itself, each right after its
// companion caption: the shop shows and hides the two together.
void BuildWeaponSelection(Scene& scene, MenuPanels& panels) {
  WeaponSelection& shop = AddMenuPanel<WeaponSelection>(scene, "WeaponSelection", "WEAPONS");
  panels.weaponSelection = &shop;
  GameObject& screen = shop.gameObject();

  GameObject& list =
      layout::AddGroup(screen, "WeaponList", Place::TopLeft({60.0f, 230.0f}, {440.0f, 780.0f}));
  // Each turn adds one entry to weaponLocks, equippedTags and displayMarks, and
  // BuildWeaponShowcase later does the same for weapons, looping over the same table. One index
  // therefore means the same weapon in all four lists; an entry left out for one weapon would
  // shift those after it.
  for (const ShopWeapon& weapon : kShopWeapons) {
    // The row comes from the weapon's number, which counts from 1: number 1 is at y = 0, number 3
    // at 256. Rows are 112 high with gaps of 16. Six rows end at 752, within the list's 780; a
    // seventh would run past it.
    const float y = static_cast<float>(weapon.number - 1) * 128.0f;
    Button& button = layout::AddButton(list, std::string(weapon.name),
                                       Place::TopLeft({0.0f, y}, {440.0f, 112.0f}), &shop,
                                       std::string(weapon.name), colours::kButtonDark, 44);
    shop.weaponLocks.emplace_back(
        layout::AddImage(button.gameObject(), "Lock",
                         Place::At({1.0f, 0.5f}, {-20.0f, 0.0f}, {64.0f, 64.0f}),
                         layout::SpriteOf(scene, "Graphics/GameMenu/Lock"))
            .gameObject());
    Text& tag = layout::AddLabel(button.gameObject(), "Equipped", "EQUIPPED",
                                 Place::At({1.0f, 1.0f}, {-16.0f, -6.0f}, {200.0f, 36.0f}), 26,
                                 colours::kCash, TextAlignment::kBottomRight);
    tag.gameObject().SetActive(false);
    shop.equippedTags.emplace_back(tag.gameObject());
    // The weapon on display: a gold wash over its button and a bar at its edge.
    GameObject& mark =
        layout::AddPanel(button.gameObject(), "OnDisplay", Place::Fill(), kOnDisplay);
    layout::AddPanel(mark, "Bar", Place::At({0.0f, 0.5f}, {0.0f, 0.0f}, {14.0f, 112.0f}),
                     colours::kGold);
    // The mark and its bar lie over the button. If they took part in hit testing, they would catch
    // the clicks meant for it.
    mark.GetComponent<Image>()->raycastTarget = false;
    mark.child(0)->GetComponent<Image>()->raycastTarget = false;
    mark.SetActive(false);
    shop.displayMarks.emplace_back(mark);
  }

  layout::AddPanel(screen, "Showcase", Place::TopLeft({560.0f, 230.0f}, {860.0f, 420.0f}),
                   colours::kButtonDark);
  GameObject& stats =
      layout::AddGroup(screen, "Stats", Place::TopLeft({580.0f, 680.0f}, {760.0f, 340.0f}));
  for (std::size_t i = 0; i < kStatBarCount; ++i)
    shop.weaponDetails.emplace_back(&AddStatBar(stats, i, static_cast<float>(i) * 66.0f));

  // Adds a caption and its price button as neighbouring children of the screen, so nothing may be
  // added between the two. The button starts 70 below the caption's y: for gold at 360, it spans
  // 430 to 550. The declared return type matters: with plain auto the lambda would return a copy,
  // and the callers below take the address of the result.
  auto price = [&](const char* companion, const char* caption, const char* button_name, float y,
                   Vec4 colour) -> Text& {
    layout::AddLabel(screen, companion, caption,
                     Place::At({1.0f, 0.0f}, {-60.0f, y}, {400.0f, 60.0f}), 34, colour);
    // The button's own caption is left empty; the price is a separate label inside it, which is
    // what the shop keeps and updates.
    Button& button = layout::AddButton(
        screen, button_name, Place::At({1.0f, 0.0f}, {-60.0f, y + 70.0f}, {400.0f, 120.0f}), &shop,
        {}, colours::kButton);
    return layout::AddLabel(button.gameObject(), "Price", "0", Place::Fill(), 56, colours::kWhite);
  };
  shop.weaponGoldPrice =
      &price("GoldCompanion", "BUY WITH GOLD", "GoldPrice", 360.0f, colours::kGold);
  shop.weaponCashPrice =
      &price("CashCompanion", "BUY WITH CASH", "CashPrice", 640.0f, colours::kCash);
  // Added last, so that the notice is drawn over the rest of the shop.
  BuildShortPurseNotice(screen, shop);
  screen.SetActive(false);
}

// The display models: one picture per firearm over the shop's showcase, shown by the shop.
void BuildWeaponShowcase(Scene& scene, WeaponSelection& shop) {
  // This canvas is not a child of the shop's screen, so hiding the shop does not hide the
  // pictures; the shop has to hide the one on display itself.
  GameObject& showcase = layout::AddCanvas(scene, "WeaponModels", kShowcaseOrder);
  for (const ShopWeapon& weapon : kShopWeapons) {
    const std::string name(weapon.name);
    // The picture sits inside the shop's "Showcase" panel (560, 230, sized 860 by 420), with
    // margins of 40 at the sides and 30 above and below. The two are placed separately, so moving
    // one means moving the other. The weapon's name is also the picture's file name, so renaming a
    // weapon needs a picture of the new name.
    Image& model = layout::AddImage(showcase, name + "Model",
                                    Place::TopLeft({600.0f, 260.0f}, {780.0f, 360.0f}),
                                    layout::SpriteOf(scene, "Graphics/Weapons/" + name));
    model.gameObject().SetActive(false);
    shop.weapons.emplace_back(model.gameObject());
  }
}

// The settings pages come from a shared layout function, which also gets the component's controls;
// only the frame around them is built here.
void BuildSettingMenu(Scene& scene, MenuPanels& panels) {
  SettingMenu& settings = AddMenuPanel<SettingMenu>(scene, "SettingMenu", "SETTINGS");
  panels.settingMenu = &settings;
  GameObject& screen = settings.gameObject();
  layout::AddSettingsPages(screen, settings, settings.controls,
                           Place::At({0.5f, 0.0f}, {0.0f, 230.0f}, {1640.0f, 800.0f}));
  screen.SetActive(false);
}

void BuildStore(Scene& scene, MenuPanels& panels) {
  // Not built with AddMenuPanel, because the store opens over other panels and needs its own sort
  // order, and because its purse differs from theirs.
  GameObject& screen = layout::AddScreen(scene, "StoreMenu", kStoreOrder);
  StoreMenu& store = screen.AddComponent<StoreMenu>();
  panels.store = &store;
  layout::AddHeading(screen, "Heading", "STORE");
  layout::AddCross(screen, &store);
  // The offer below carries the store's "GetReward".
  layout::AddPurse(screen, store, Place::At({1.0f, 0.0f}, {-40.0f, 30.0f}, {640.0f, 90.0f}), false,
                   false);
  GameObject& offer = layout::AddPanel(
      screen, "Offer", Place::Centered({0.0f, 60.0f}, {1000.0f, 600.0f}), colours::kButtonDark);
  layout::AddLabel(offer, "OfferTitle", "FREE CASH",
                   Place::At({0.5f, 0.0f}, {0.0f, 50.0f}, {900.0f, 100.0f}), 72, colours::kCash);
  layout::AddImage(offer, "OfferIcon", Place::Centered({0.0f, -40.0f}, {160.0f, 160.0f}),
                   layout::SpriteOf(scene, "Graphics/GameMenu/CashNote"), colours::kCash);
  // The amount is part of a fixed caption. Nothing here reads what the store pays out, so the two
  // must be kept equal by hand.
  layout::AddLabel(offer, "OfferText", "WATCH A SHORT VIDEO AND EARN 500 CASH",
                   Place::Centered({0.0f, 90.0f}, {900.0f, 70.0f}), 38);
  layout::AddButton(offer, "GetReward", Place::At({0.5f, 1.0f}, {0.0f, -40.0f}, {460.0f, 120.0f}),
                    &store, "WATCH VIDEO", colours::kCash, 48);
  screen.SetActive(false);
}

// The panel shown between choosing a mission and playing it. Connect gives it to the mission
// screen, the one panel that holds a link to it.
void BuildLoadingPanel(Scene& scene, MenuPanels& panels) {
  GameObject& screen = layout::AddScreen(scene, "Loading", kLoadingOrder);
  layout::AddHeading(screen, "Heading", "GET READY, SOLDIER");
  Loading& loading = screen.AddComponent<Loading>();
  panels.loading = &loading;
  layout::AddLoadingCounter(screen, loading, "LOADING MISSION", "TAP TO PLAY");
  screen.SetActive(false);
}

// The promotion over the menu: two icons in the bottom corners and the card, which shows the
// next of its pictures each time the menu scene is loaded.
void BuildPromotion(Scene& scene, MenuPanels& panels) {
  GameObject& canvas = layout::AddCanvas(scene, "Promotion", kPromotionOrder);
  InGameAds& ads = canvas.AddComponent<InGameAds>();
  panels.promotion = &ads;
  // Builds one corner icon whose clicks go to the promotion component. The anchor picks the corner
  // and the offset moves the icon inwards, which is why the right icon's x is negative.
  auto icon = [&](const char* name, Vec2 anchor, Vec2 offset, const char* picture) {
    GameObject& object =
        layout::AddGroup(canvas, name, Place::At(anchor, offset, {140.0f, 140.0f}));
    object.AddComponent<Image>().sprite = layout::SpriteOf(scene, picture);
    object.AddComponent<Button>().target = &ads;
    return Ref<GameObject>(object);
  };
  ads.icon1 = icon("Icon1", {0.0f, 1.0f}, {30.0f, -30.0f}, "Graphics/GamesPromotion/Icons/Icon1");
  ads.icon2 = icon("Icon2", {1.0f, 1.0f}, {-30.0f, -30.0f}, "Graphics/GamesPromotion/Icons/Icon3");

  // Added after the icons, so that it covers them when shown. "PlayNow" is a child of the picture
  // and "TryLater" of the card, but both report to the same component.
  GameObject& card = layout::AddPanel(canvas, "PromotionCard", Place::Fill(), colours::kShade);
  GameObject& picture =
      layout::AddImage(card, "Picture", Place::Centered({0.0f, -40.0f}, {1200.0f, 700.0f}),
                       layout::SpriteOf(scene, "Graphics/GamesPromotion/Ads/Ad1"))
          .gameObject();
  layout::AddButton(picture, "PlayNow", Place::At({0.5f, 1.0f}, {0.0f, -30.0f}, {420.0f, 120.0f}),
                    &ads, "PLAY NOW", colours::kCash, 52);
  layout::AddButton(card, "TryLater", Place::Centered({0.0f, 420.0f}, {360.0f, 100.0f}), &ads,
                    "TRY LATER", colours::kButtonDark, 40);
  card.SetActive(false);
  ads.ad = card;
}

// Links the panels to each other. This has to wait until all of them exist, because the links run
// both ways: the main menu opens the exit prompt, for example, and the prompt leads back to the
// main menu.
void Connect(const MenuPanels& panels) {
  GameObject& main_menu = panels.mainMenu->gameObject();
  GameObject& store = panels.store->gameObject();
  // The array's type is spelled out so that pointers to five different panels convert to their
  // common base. The store is not among them: it is the object their shop link points to.
  for (PursePanel* panel :
       std::array<PursePanel*, 5>{panels.mainMenu, panels.exitMenu, panels.levelSelection,
                                  panels.weaponSelection, panels.settingMenu}) {
    panel->shop = store;
  }
  MenuUI& menu = *panels.mainMenu;
  menu.exit = panels.exitMenu->gameObject();
  menu.setting = panels.settingMenu->gameObject();
  menu.levelSelection = panels.levelSelection->gameObject();
  menu.weaponSelection = panels.weaponSelection->gameObject();
  panels.exitMenu->mainMenu = main_menu;
  panels.levelSelection->mainMenu = main_menu;
  panels.levelSelection->loading = panels.loading->gameObject();
  panels.weaponSelection->mainMenu = main_menu;
  // Copies the references to the corner icons, so BuildPromotion must have set them before this
  // runs; otherwise the shop would keep empty ones.
  panels.weaponSelection->icons = {panels.promotion->icon1, panels.promotion->icon2};
  panels.settingMenu->mainMenu = main_menu;
  StoreMenu& shop = *panels.store;
  shop.mainMenu = main_menu;
  shop.exitMenu = panels.exitMenu->gameObject();
  shop.levelSelection = panels.levelSelection->gameObject();
  shop.settingMenu = panels.settingMenu->gameObject();
  shop.weaponSelection = panels.weaponSelection->gameObject();
}

}  // namespace

// The order of the calls matters in three places. The main menu comes first because its canvas
// must be the scene's first. The showcase needs the shop component, so it follows
// BuildWeaponSelection. Connect comes after all the panel builders, as it follows each pointer in
// the struct.
void BuildMenuScene(Scene& scene) {
  MenuPanels panels;
  BuildMainMenu(scene, panels);
  BuildLevelSelection(scene, panels);
  BuildWeaponSelection(scene, panels);
  BuildSettingMenu(scene, panels);
  BuildExitMenu(scene, panels);
  BuildStore(scene, panels);
  BuildLoadingPanel(scene, panels);
  BuildWeaponShowcase(scene, *panels.weaponSelection);
  BuildPromotion(scene, panels);
  Connect(panels);
  layout::AddSoundManager(scene, MakeMenuMusicClip(), 0.6f);
  layout::AddSaveNotice(scene);
}

}  // namespace fo
