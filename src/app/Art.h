// The game's pictures, drawn in code at start-up and registered in the sprite library under the
// resource paths the game loads: stars, ticks and crosses, locks, promotion icons and cards,
// weapon pictures, buttons and the touch controls' icons. Drawing them keeps the repository free
// of binary art; every picture is a few flat, anti-aliased shapes that tint well.
//
// Only runs that draw need them: headless runs know sprites by name alone.
#pragma once

#include <cstdint>
#include <vector>

namespace fo {

class SpriteLibrary;

// Gives pixels to every resource path below, for layouts to pick from:
//   Graphics/GamePlay/Tick, Graphics/GamePlay/Cross, Graphics/GamePlay/GoldStar,
//   Graphics/GamePlay/GreyStar, Graphics/GameMenu/GoldStar, Graphics/GameMenu/GreyStar,
//   Graphics/GameMenu/Lock, Graphics/GameMenu/Highlight, Graphics/GameMenu/GoldCoin and
//   Graphics/GameMenu/CashNote (in greys, for tinting),
//   Graphics/Icon1..4, Graphics/GamesPromotion/Icons/Icon1..3, Graphics/GamesPromotion/Ads/Ad1..3,
//   Graphics/Weapons/SCRifle, AMRifle, CQ16, SMG, SMG3, Slugger,
//   Graphics/UI/Button, Graphics/UI/Panel, Graphics/UI/Circle, Graphics/UI/Ring,
//   Graphics/UI/Gold, Graphics/UI/Cash, Graphics/UI/Pause, Graphics/UI/Back,
//   Graphics/UI/Arrow, Graphics/UI/Crosshair, Graphics/UI/Segment,
//   Graphics/MiniMap/Player, Graphics/MiniMap/Mark, Graphics/MiniMap/ContrastMark,
//   Graphics/UI/HitMarker,
//   Graphics/UI/HurtTop, HurtBottom, HurtLeft, HurtRight (edge glows, in white for tinting),
//   Graphics/UI/ScopeView,
//   Graphics/Controls/Fire, Jump, Crouch, Zoom, Sprint, Weapon, Grenade, Reload, Pad
void RegisterGameArt(SpriteLibrary& sprites);

// The game's own icon (the desktop's launcher and the window list show it): a crosshair on an
// olive tile, drawn for `size` × `size` pixels so that each size is sharp, its lines never thinner
// than a pixel and a half. RGBA, rows from the top; transparent round the tile's corners.
std::vector<std::uint8_t> DrawGameIcon(int size);

}  // namespace fo
