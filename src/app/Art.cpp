/*
 * Paints pictures in memory from signed-distance shapes and hands their RGBA bytes to the sprite
 * library. Small factories return closures that measure how far a point lies from a circle, box,
 * segment or polygon; Union and Cut combine them, and Picture::Fill turns the distance into edge
 * coverage and blends a colour over what is already there. The order of the Fill calls is
 * therefore the layering, back to front. The drawing functions return a Picture by value, which
 * RegisterGameArt passes on through its put helper, while DrawGameIcon returns the bytes to its
 * caller. Coordinates are pixels with y growing downwards.
 */
#include "app/Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/math/Vector.h"
#include "platform/ui/Sprite.h"
#include "player_view/FirearmShape.h"

namespace fo {
namespace {

// A picture being drawn: shapes are signed distances (negative inside, in pixels), filled with
// a one-pixel soft edge and laid over what is there.
class Picture {
 public:
  // Zero bytes make the new picture fully transparent. The cast comes first so that the whole
  // product is computed as std::size_t; neither size may be negative, as it would turn into a huge
  // one.
  Picture(int width, int height)
      : width_(width), height_(height), rgba_(static_cast<std::size_t>(width) * height * 4, 0) {}

  using Distance = std::function<float(Vec2)>;
  using Shade = std::function<Vec4(Vec2)>;

  // Visits the whole picture for each shape, however small, and samples at pixel centres. Parts of
  // a shape outside the picture are simply not drawn, and the shade is asked only where the shape
  // covers something.
  void Fill(const Distance& distance, const Shade& shade) {
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const Vec2 point(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        // The edge is one pixel wide and centred on distance 0: a distance of -0.5 or less covers
        // fully, 0 covers half, 0.2 covers 0.3, and 0.5 or more nothing.
        const float coverage = std::clamp(0.5f - distance(point), 0.0f, 1.0f);
        if (coverage > 0.0f) Over(x, y, shade(point), coverage);
      }
    }
  }
  void Fill(const Distance& distance, Vec4 colour) {
    Fill(distance, [colour](Vec2) { return colour; });
  }

  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return Vec2(static_cast<float>(width_), static_cast<float>(height_)); }
  // Moves the pixels out, so the picture must not be drawn on afterwards; the width and height
  // stay readable.
  std::vector<std::uint8_t> Take() { return std::move(rgba_); }

 private:
  // Source-over blending with straight alpha: each colour is weighted by its own alpha and the sum
  // divided by the resulting alpha. White at alpha 0.5 over opaque black gives out = 0.5 + 1 * 0.5
  // = 1 and mixed = 0.5, stored as 128.
  void Over(int x, int y, Vec4 colour, float coverage) {
    std::uint8_t* pixel = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    const float alpha = colour.w * coverage;
    const float below = static_cast<float>(pixel[3]) / 255.0f;
    const float out = alpha + below * (1.0f - alpha);
    for (int c = 0; c < 3; ++c) {
      const float under = static_cast<float>(pixel[c]) / 255.0f;
      // A shade may return zero alpha over a still transparent pixel; out is then 0 and the
      // division has to be skipped.
      const float mixed =
          out > 0.0f ? (colour[c] * alpha + under * below * (1.0f - alpha)) / out : 0.0f;
      pixel[c] = static_cast<std::uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255.0f));
    }
    pixel[3] = static_cast<std::uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
  }

  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

// Signed distances.
Picture::Distance Circle(Vec2 centre, float radius) {
  // Captured by value, as in the shapes below, because the closure outlives the call that made it.
  return [=](Vec2 p) { return glm::length(p - centre) - radius; };
}
// The radius is that of the band's middle line, with half the thickness on either side: radius 36
// and thickness 9 cover 31.5 to 40.5 from the centre.
Picture::Distance Ring(Vec2 centre, float radius, float thickness) {
  return [=](Vec2 p) { return std::fabs(glm::length(p - centre) - radius) - thickness * 0.5f; };
}
// `half` is the full half-size, rounding included: the box is shrunk by the corner radius and the
// distance then grown back by it. With half 62 and corner 14, a point 62 to the right of the
// centre has q = (14, -48), and 14 - 14 = 0 puts it on the edge.
Picture::Distance Box(Vec2 centre, Vec2 half, float corner = 0.0f) {
  return [=](Vec2 p) {
    const Vec2 q = glm::abs(p - centre) - half + Vec2(corner);
    // The first term measures points outside the shrunken box, the second is the negative depth of
    // points inside it; at least one of them is zero.
    return glm::length(glm::max(q, Vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - corner;
  };
}
// A stroke with round ends, which reach half the thickness beyond a and b. The two points must
// differ, since the projection divides by the squared length between them.
Picture::Distance Segment(Vec2 a, Vec2 b, float thickness) {
  return [=](Vec2 p) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    // The position of the nearest point along the stroke, 0 at a and 1 at b; the clamp is what
    // rounds the ends, as points past an end measure to the end itself.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - thickness * 0.5f;
  };
}
// The outline closes itself, last point to first, and may run either way round. It needs at least
// three points, and neighbours must differ because each edge is divided by its squared length.
Picture::Distance Polygon(std::vector<Vec2> points) {
  return [points = std::move(points)](Vec2 p) {
    // Kept as a squared distance through the loop, so that a single square root at the end is
    // enough.
    float distance = glm::dot(p - points[0], p - points[0]);
    float sign = 1.0f;
    // j trails i by one and starts at the last point, which makes the closing edge the first one
    // measured.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
      const Vec2 e = points[j] - points[i];
      const Vec2 w = p - points[i];
      const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
      distance = std::min(distance, glm::dot(b, b));
      // Flips the sign for each edge that a horizontal ray from p crosses, so an odd number of
      // crossings leaves it negative, meaning inside. The two cases are edges running down and up.
      // One comparison is >= and the other <, so a corner shared by two edges at exactly p's
      // height is not counted twice.
      const bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(distance);
  };
}
// Filling a union blends once where the parts overlap; two separate fills would blend there twice,
// which shows at soft edges and with translucent colours.
Picture::Distance Union(Picture::Distance a, Picture::Distance b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
// Inside means inside a and outside the hole, hence the negated distance and the larger of the
// two.
Picture::Distance Cut(Picture::Distance a, Picture::Distance hole) {
  return [=](Vec2 p) { return std::max(a(p), -hole(p)); };
}

// Ten corners 36 degrees apart, tips at even i and notches at odd i. It starts at -90 degrees,
// which is upwards because y grows downwards: i = 0 lies `outer` straight above the centre.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    const float angle = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
    const float radius = i % 2 == 0 ? outer : inner;
    points.push_back(centre + Vec2(std::cos(angle), std::sin(angle)) * radius);
  }
  return points;
}

// Runs from the top of the picture over `height`, not from the top of the shape being filled. The
// lock's body, spanning y 58 to 118 of 128, therefore starts about 45% of the way to the bottom
// colour.
Picture::Shade Vertical(Vec4 top, Vec4 bottom, float height) {
  return [=](Vec2 p) { return glm::mix(top, bottom, std::clamp(p.y / height, 0.0f, 1.0f)); };
}

// Red, green, blue and opacity, each 0 to 1. Of these shared colours only kShadow lets what is
// below show through.
constexpr Vec4 kGold{1.0f, 0.80f, 0.16f, 1.0f};
constexpr Vec4 kGoldDeep{0.85f, 0.52f, 0.05f, 1.0f};
constexpr Vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Vec4 kShadow{0.0f, 0.0f, 0.0f, 0.35f};
constexpr Vec4 kSteel{0.20f, 0.22f, 0.24f, 1.0f};
constexpr Vec4 kSteelLight{0.42f, 0.45f, 0.48f, 1.0f};

Picture Star(bool earned) {
  Picture picture(128, 128);
  // Below the middle on purpose: a tip reaches the full 58 upwards, but the lower tips only 58 *
  // cos 36° ≈ 47 down, so the star spans about y 10 to 115.
  const Vec2 centre(64.0f, 68.0f);
  // Drawn first and four pixels lower, so that only a strip shows under the star laid over it.
  picture.Fill(Polygon(StarPoints(centre + Vec2(0.0f, 4.0f), 58.0f, 24.0f)), kShadow);
  if (earned) {
    picture.Fill(Polygon(StarPoints(centre, 58.0f, 24.0f)), Vertical(kGold, kGoldDeep, 128.0f));
    picture.Fill(Polygon(StarPoints(centre + Vec2(0.0f, -4.0f), 30.0f, 13.0f)),
                 Vec4(1.0f, 0.95f, 0.6f, 0.55f));
  } else {
    picture.Fill(Polygon(StarPoints(centre, 58.0f, 24.0f)), Vec4(0.35f, 0.37f, 0.38f, 1.0f));
    // A smaller, darker star on top leaves the lighter grey visible as a rim.
    picture.Fill(Polygon(StarPoints(centre, 46.0f, 18.0f)), Vec4(0.22f, 0.24f, 0.25f, 1.0f));
  }
  return picture;
}

Picture Tick() {
  Picture picture(128, 128);
  picture.Fill(Circle({64.0f, 64.0f}, 60.0f), Vec4(0.12f, 0.62f, 0.22f, 1.0f));
  // The strokes share the point (56, 88), and their round ends make a smooth elbow there.
  const auto mark = Union(Segment({34.0f, 66.0f}, {56.0f, 88.0f}, 16.0f),
                          Segment({56.0f, 88.0f}, {96.0f, 40.0f}, 16.0f));
  picture.Fill(mark, kWhite);
  return picture;
}

Picture Cross() {
  Picture picture(128, 128);
  picture.Fill(Circle({64.0f, 64.0f}, 60.0f), Vec4(0.72f, 0.14f, 0.12f, 1.0f));
  picture.Fill(Union(Segment({40.0f, 40.0f}, {88.0f, 88.0f}, 16.0f),
                     Segment({88.0f, 40.0f}, {40.0f, 88.0f}, 16.0f)),
               kWhite);
  return picture;
}

Picture Lock() {
  Picture picture(128, 128);
  // The box removes the ring from y = 54 down, leaving the upper arch of the shackle.
  picture.Fill(Cut(Ring({64.0f, 52.0f}, 26.0f, 12.0f), Box({64.0f, 84.0f}, {40.0f, 30.0f})),
               Vec4(0.80f, 0.82f, 0.84f, 1.0f));
  // Straight legs carry the arch on at x = 38 and 90, the ring's middle line on either side. They
  // end inside the body, whose top is at y = 58, so the body has to be drawn after them to cover
  // their round ends.
  picture.Fill(Segment({38.0f, 52.0f}, {38.0f, 64.0f}, 12.0f), Vec4(0.80f, 0.82f, 0.84f, 1.0f));
  picture.Fill(Segment({90.0f, 52.0f}, {90.0f, 64.0f}, 12.0f), Vec4(0.80f, 0.82f, 0.84f, 1.0f));
  picture.Fill(Box({64.0f, 88.0f}, {40.0f, 30.0f}, 8.0f), Vertical(kGold, kGoldDeep, 128.0f));
  picture.Fill(Union(Circle({64.0f, 82.0f}, 8.0f), Segment({64.0f, 84.0f}, {64.0f, 102.0f}, 7.0f)),
               Vec4(0.30f, 0.18f, 0.02f, 1.0f));
  return picture;
}

Picture Highlight() {
  Picture picture(128, 128);
  // A frame eight pixels thick, 62 - 54, with a transparent middle so that what it is laid on
  // stays visible. The inner corner is tighter because it lies further in.
  picture.Fill(
      Cut(Box({64.0f, 64.0f}, {62.0f, 62.0f}, 14.0f), Box({64.0f, 64.0f}, {54.0f, 54.0f}, 9.0f)),
      kWhite);
  return picture;
}

// A promoted game's icon: a coloured tile with an emblem of its own.
Picture PromotionIcon(int number) {
  static constexpr Vec4 kTops[4] = {{0.95f, 0.45f, 0.15f, 1.0f},
                                    {0.20f, 0.60f, 0.95f, 1.0f},
                                    {0.30f, 0.75f, 0.30f, 1.0f},
                                    {0.70f, 0.30f, 0.85f, 1.0f}};
  // Numbers count from 1 and wrap after four: 5 gets the tile and emblem of 1. Zero would give the
  // index -1, so callers must pass at least 1.
  const Vec4 top = kTops[(number - 1) % 4];
  // Darkens the colour channels only; scaling the whole Vec4 would make the tile's foot
  // translucent as well.
  const Vec4 bottom(Vec3(top) * 0.45f, 1.0f);
  Picture picture(128, 128);
  const Vec2 c(64.0f, 64.0f);
  picture.Fill(Box(c, {62.0f, 62.0f}, 22.0f), Vertical(top, bottom, 128.0f));
  switch ((number - 1) % 4) {
    case 0:  // a target
      picture.Fill(Ring(c, 36.0f, 9.0f), kWhite);
      picture.Fill(Ring(c, 18.0f, 9.0f), kWhite);
      picture.Fill(Circle(c, 6.0f), kWhite);
      break;
    case 1:  // a star
      // Moved down four pixels for the same reason as in Star: its tips reach further up than
      // down.
      picture.Fill(Polygon(StarPoints(c + Vec2(0.0f, 4.0f), 44.0f, 19.0f)), kWhite);
      break;
    case 2:  // chevrons
      picture.Fill(Union(Segment({34.0f, 52.0f}, {64.0f, 32.0f}, 12.0f),
                         Segment({64.0f, 32.0f}, {94.0f, 52.0f}, 12.0f)),
                   kWhite);
      picture.Fill(Union(Segment({34.0f, 84.0f}, {64.0f, 64.0f}, 12.0f),
                         Segment({64.0f, 64.0f}, {94.0f, 84.0f}, 12.0f)),
                   kWhite);
      break;
    default:  // a crosshair
      picture.Fill(Ring(c, 30.0f, 8.0f), kWhite);
      picture.Fill(Union(Segment({64.0f, 20.0f}, {64.0f, 46.0f}, 8.0f),
                         Segment({64.0f, 82.0f}, {64.0f, 108.0f}, 8.0f)),
                   kWhite);
      picture.Fill(Union(Segment({20.0f, 64.0f}, {46.0f, 64.0f}, 8.0f),
                         Segment({82.0f, 64.0f}, {108.0f, 64.0f}, 8.0f)),
                   kWhite);
      break;
  }
  return picture;
}

// A promotion card: a landscape scene in the game's colours with the game's emblem.
Picture PromotionCard(int number) {
  Picture picture(480, 270);
  static constexpr Vec4 kSkies[3] = {
      {0.98f, 0.62f, 0.30f, 1.0f}, {0.35f, 0.62f, 0.92f, 1.0f}, {0.45f, 0.78f, 0.45f, 1.0f}};
  // Counts from 1 and wraps like the icons, but after three: card 4 would have the sky of card 1.
  const Vec4 sky = kSkies[(number - 1) % 3];
  picture.Fill(Box({240.0f, 135.0f}, {238.0f, 133.0f}, 18.0f),
               Vertical(sky, Vec4(Vec3(sky) * 0.35f, 1.0f), 270.0f));
  // The outline starts at the bottom left, climbs to the ridge, follows it to the right and closes
  // along the bottom. At 0.85 opacity some of the sky's colour comes through.
  picture.Fill(Polygon({{0.0f, 270.0f},
                        {0.0f, 190.0f},
                        {90.0f, 140.0f},
                        {170.0f, 185.0f},
                        {270.0f, 120.0f},
                        {380.0f, 180.0f},
                        {480.0f, 150.0f},
                        {480.0f, 270.0f}}),
               Vec4(0.10f, 0.12f, 0.10f, 0.85f));
  picture.Fill(Circle({380.0f, 70.0f}, 34.0f), Vec4(1.0f, 0.95f, 0.75f, 0.8f));
  picture.Fill(Polygon(StarPoints({110.0f, 95.0f}, 54.0f, 23.0f)), Vec4(1.0f, 1.0f, 1.0f, 0.9f));
  return picture;
}

// A firearm seen from the side, muzzle to the right: stock, body, grip, magazine, barrel, and a
// scope on the rifles. The model in the player's hands is built from the same shape.
Picture Weapon(const FirearmShape& gun) {
  // The shape's lengths are used as pixels here. Starting at x = 70, body and barrel together have
  // 250 pixels before the right edge cuts them off, and a magazine, hanging from y = 66, has 62
  // before the bottom does.
  Picture picture(320, 128);
  const float y = 56.0f;
  // The stock and grip have fixed sizes and hang from this point, so guns differ in what lies to
  // its right and in the magazine, scope and accent.
  const float body_start = 70.0f;
  const float body_end = body_start + gun.body;
  const auto stock = Polygon({{10.0f, y - 8.0f},
                              {body_start, y - 12.0f},
                              {body_start, y + 10.0f},
                              {24.0f, y + 28.0f},
                              {10.0f, y + 28.0f}});
  picture.Fill(stock, kSteel);
  picture.Fill(Box({(body_start + body_end) * 0.5f, y}, {gun.body * 0.5f, 13.0f}, 4.0f),
               kSteelLight);
  // Starts exactly where the body ends and sits four pixels above its centre line.
  picture.Fill(Box({body_end + gun.barrel * 0.5f, y - 4.0f}, {gun.barrel * 0.5f, 4.0f}), kSteel);
  picture.Fill(Polygon({{body_start + 18.0f, y + 10.0f},
                        {body_start + 34.0f, y + 10.0f},
                        {body_start + 26.0f, y + 44.0f},
                        {body_start + 10.0f, y + 44.0f}}),
               kSteel);
  // A drum wins over a magazine length. With neither, a tube is drawn under the barrel instead,
  // from the body's end along 70% of the barrel: its centre and its half-length are both 0.35 of
  // it.
  if (gun.drum) {
    picture.Fill(Circle({body_start + 62.0f, y + 30.0f}, 22.0f), kSteel);
    picture.Fill(Circle({body_start + 62.0f, y + 30.0f}, 8.0f), gun.accent);
  } else if (gun.magazine > 0.0f) {
    // The lower corners are six pixels further right, which tilts the magazine towards the muzzle.
    picture.Fill(Polygon({{body_start + 50.0f, y + 10.0f},
                          {body_start + 68.0f, y + 10.0f},
                          {body_start + 74.0f, y + 10.0f + gun.magazine},
                          {body_start + 56.0f, y + 10.0f + gun.magazine}}),
                 kSteel);
  } else {
    picture.Fill(Box({body_end + gun.barrel * 0.35f, y + 8.0f}, {gun.barrel * 0.35f, 4.0f}, 2.0f),
                 kSteelLight);
  }
  if (gun.scope) {
    picture.Fill(Box({(body_start + body_end) * 0.5f + 6.0f, y - 25.0f}, {34.0f, 7.0f}, 6.0f),
                 kSteel);
    // The two mounts bridge the gap between the scope's underside at y - 18 and the body's top at
    // y - 13. The second is measured from body_end, so it follows the body's length.
    picture.Fill(Segment({body_start + 30.0f, y - 18.0f}, {body_start + 30.0f, y - 12.0f}, 5.0f),
                 kSteel);
    picture.Fill(Segment({body_end - 20.0f, y - 18.0f}, {body_end - 20.0f, y - 12.0f}, 5.0f),
                 kSteel);
  }
  // Comes last so that nothing covers it: a stripe in the gun's own colour along the middle 60% of
  // the body.
  picture.Fill(Box({(body_start + body_end) * 0.5f, y - 2.0f}, {gun.body * 0.3f, 2.5f}),
               gun.accent);
  return picture;
}

Picture RoundedTile(int width, int height, float corner) {
  Picture picture(width, height);
  const Vec2 half = picture.size() * 0.5f;
  // The one-pixel margin leaves room for the soft edge. The outermost pixels have their centres
  // half a pixel outside the box and stay transparent, and the next row in is fully covered along
  // the straight sides.
  picture.Fill(Box(half, half - Vec2(1.0f), corner), kWhite);
  return picture;
}

Picture Coin() {
  Picture picture(96, 96);
  // The shadow lies two pixels lower and under the coin, so only its lower rim is seen.
  picture.Fill(Circle({48.0f, 50.0f}, 44.0f), kShadow);
  picture.Fill(Circle({48.0f, 48.0f}, 44.0f), Vertical(kGold, kGoldDeep, 96.0f));
  picture.Fill(Ring({48.0f, 48.0f}, 34.0f, 4.0f), Vec4(1.0f, 0.95f, 0.6f, 0.8f));
  picture.Fill(Polygon(StarPoints({48.0f, 50.0f}, 22.0f, 9.0f)), Vec4(1.0f, 0.95f, 0.65f, 0.9f));
  return picture;
}

Picture Banknote() {
  Picture picture(128, 80);
  const Vec4 green(0.30f, 0.70f, 0.32f, 1.0f);
  picture.Fill(Box({64.0f, 40.0f}, {62.0f, 36.0f}, 6.0f),
               Vertical(green, Vec4(0.14f, 0.42f, 0.16f, 1.0f), 80.0f));
  picture.Fill(Ring({64.0f, 40.0f}, 20.0f, 5.0f), Vec4(0.85f, 1.0f, 0.85f, 0.9f));
  picture.Fill(
      Cut(Box({64.0f, 40.0f}, {56.0f, 30.0f}, 4.0f), Box({64.0f, 40.0f}, {52.0f, 26.0f}, 3.0f)),
      Vec4(0.85f, 1.0f, 0.85f, 0.7f));
  return picture;
}

// The purse's coin and note in greys, for layouts that tint them with the currency's colour.
Picture TintableCoin() {
  Picture picture(96, 96);
  picture.Fill(Circle({48.0f, 48.0f}, 44.0f),
               Vertical(kWhite, Vec4(0.72f, 0.72f, 0.72f, 1.0f), 96.0f));
  picture.Fill(Ring({48.0f, 48.0f}, 34.0f, 4.0f), Vec4(0.6f, 0.6f, 0.6f, 1.0f));
  picture.Fill(Polygon(StarPoints({48.0f, 50.0f}, 22.0f, 9.0f)), Vec4(0.65f, 0.65f, 0.65f, 1.0f));
  return picture;
}

Picture TintableNote() {
  Picture picture(128, 80);
  picture.Fill(Box({64.0f, 40.0f}, {62.0f, 36.0f}, 6.0f),
               Vertical(kWhite, Vec4(0.75f, 0.75f, 0.75f, 1.0f), 80.0f));
  picture.Fill(
      Cut(Box({64.0f, 40.0f}, {54.0f, 28.0f}, 4.0f), Box({64.0f, 40.0f}, {50.0f, 24.0f}, 3.0f)),
      Vec4(0.55f, 0.55f, 0.55f, 1.0f));
  picture.Fill(Ring({64.0f, 40.0f}, 15.0f, 5.0f), Vec4(0.55f, 0.55f, 0.55f, 1.0f));
  return picture;
}

// White icons on transparency, for tinted buttons and the touch controls.
Picture Icon(const std::function<void(Picture&)>& draw) {
  // Calls `draw` at once on a fresh 128-pixel picture and does not keep it, so the callback may
  // capture locals by reference.
  Picture picture(128, 128);
  draw(picture);
  return picture;
}

// A shape drawn in a 128-unit design square, on a picture `scale` times as large.
Picture::Distance Scaled(Picture::Distance shape, float scale) {
  // Multiplying the result back turns design units into pixels, which keeps the soft edge one
  // pixel wide at any scale. At scale 0.25 a point 4 units outside the shape is 1 pixel outside.
  // The scale must be above zero.
  return [=](Vec2 p) { return shape(p / scale) * scale; };
}

}  // namespace

std::vector<std::uint8_t> DrawGameIcon(int size) {
  Picture picture(size, size);
  const float scale = static_cast<float>(size) / 128.0f;
  const float line = std::max(7.0f, 1.5f / scale);
  const Vec2 centre(64.0f);
  const Vec4 sand{0.93f, 0.86f, 0.66f, 1.0f};
  picture.Fill(Scaled(Box(centre, Vec2(60.0f), 24.0f), scale), Vec4(0.10f, 0.12f, 0.06f, 1.0f));
  // Four units smaller all round than the dark tile below, which is left as a rim. The gradient's
  // height is in real pixels because only the shape goes through Scaled; the shade gets the
  // unscaled point.
  picture.Fill(Scaled(Box(centre, Vec2(56.0f), 21.0f), scale),
               Vertical(Vec4(0.40f, 0.46f, 0.24f, 1.0f), Vec4(0.17f, 0.21f, 0.10f, 1.0f),
                        static_cast<float>(size)));
  picture.Fill(Scaled(Ring(centre, 33.0f, line), scale), sand);
  // Each stroke runs from 18 to 47 units out and so crosses the ring, whose middle line is at 33.
  for (const Vec2 way : {Vec2(0.0f, -1.0f), Vec2(0.0f, 1.0f), Vec2(-1.0f, 0.0f), Vec2(1.0f, 0.0f)})
    picture.Fill(Scaled(Segment(centre + way * 18.0f, centre + way * 47.0f, line), scale), sand);
  // The dot grows with the line width, or the thickened strokes of a small icon would outweigh it.
  picture.Fill(Scaled(Circle(centre, std::max(7.0f, line)), scale),
               Vec4(0.95f, 0.36f, 0.12f, 1.0f));
  return picture.Take();
}

void RegisterGameArt(SpriteLibrary& sprites) {
  // A picture registered under two paths is drawn once and copied.
  const auto put = [&sprites](std::string_view path, Picture picture) {
    const int width = picture.width();
    const int height = picture.height();
    sprites.Register(std::string(path), width, height, picture.Take());
  };
  put("Graphics/GamePlay/Tick", Tick());
  put("Graphics/GamePlay/Cross", Cross());
  // Kept in const locals, so each put below gets a copy and Take empties that copy, not the
  // original.
  const Picture gold_star = Star(true);
  const Picture grey_star = Star(false);
  put("Graphics/GamePlay/GoldStar", gold_star);
  put("Graphics/GamePlay/GreyStar", grey_star);
  put("Graphics/GameMenu/GoldStar", gold_star);
  put("Graphics/GameMenu/GreyStar", grey_star);
  put("Graphics/GameMenu/Lock", Lock());
  put("Graphics/GameMenu/Highlight", Highlight());
  // The menu's coin and note are the grey ones in spite of the path; the coloured pair is
  // registered further down under Graphics/UI.
  put("Graphics/GameMenu/GoldCoin", TintableCoin());
  put("Graphics/GameMenu/CashNote", TintableNote());
  for (int n = 1; n <= 4; ++n) {
    const Picture icon = PromotionIcon(n);
    put("Graphics/Icon" + std::to_string(n), icon);
    // The promotion list has three icons, so the fourth exists only as Graphics/Icon4.
    if (n <= 3) put("Graphics/GamesPromotion/Icons/Icon" + std::to_string(n), icon);
  }
  for (int n = 1; n <= 3; ++n)
    put("Graphics/GamesPromotion/Ads/Ad" + std::to_string(n), PromotionCard(n));
  // The order matters: the name at index number - 1 is paired with FirearmShapeOf(number), so
  // moving a name would put another gun's picture under it.
  constexpr std::string_view kFirearms[] = {"SCRifle", "AMRifle", "CQ16", "SMG", "SMG3", "Slugger"};
  for (int number = 1; number <= 6; ++number) {
    put("Graphics/Weapons/" + std::string(kFirearms[number - 1]), Weapon(FirearmShapeOf(number)));
  }
  put("Graphics/UI/Button", RoundedTile(96, 96, 20.0f));
  put("Graphics/UI/Panel", RoundedTile(128, 128, 28.0f));
  put("Graphics/UI/Circle", Icon([](Picture& p) {
        p.Fill(Circle({64.0f, 64.0f}, 62.0f), kWhite);
      }));
  // The minimap's marks: the player an arrow pointing ahead, others a disc with a dark rim.
  put("Graphics/MiniMap/Player", Icon([](Picture& p) {
        // A larger dark arrow goes under the white one and shows as its outline.
        p.Fill(Polygon({{64.0f, 6.0f}, {112.0f, 118.0f}, {64.0f, 92.0f}, {16.0f, 118.0f}}),
               {0.0f, 0.0f, 0.0f, 0.6f});
        p.Fill(Polygon({{64.0f, 18.0f}, {102.0f, 108.0f}, {64.0f, 86.0f}, {26.0f, 108.0f}}),
               kWhite);
      }));
  put("Graphics/MiniMap/Mark", Icon([](Picture& p) {
        // The white disc of radius 48 leaves 14 pixels of this one as the rim.
        p.Fill(Circle({64.0f, 64.0f}, 62.0f), {0.0f, 0.0f, 0.0f, 1.0f});
        p.Fill(Circle({64.0f, 64.0f}, 48.0f), kWhite);
      }));
  // The enemies' marks for a player who does not tell red from green: a yellow diamond in a dark
  // rim, unlike the map in lightness and shape as well as in hue.
  put("Graphics/MiniMap/ContrastMark", Icon([](Picture& p) {
        p.Fill(Polygon({{64.0f, 2.0f}, {126.0f, 64.0f}, {64.0f, 126.0f}, {2.0f, 64.0f}}),
               {0.0f, 0.0f, 0.0f, 1.0f});
        p.Fill(Polygon({{64.0f, 22.0f}, {106.0f, 64.0f}, {64.0f, 106.0f}, {22.0f, 64.0f}}),
               {1.0f, 0.86f, 0.12f, 1.0f});
      }));
  put("Graphics/UI/Ring", Icon([](Picture& p) {
        p.Fill(Ring({64.0f, 64.0f}, 56.0f, 8.0f), kWhite);
      }));
  put("Graphics/UI/Gold", Coin());
  put("Graphics/UI/Cash", Banknote());
  put("Graphics/UI/Pause", Icon([](Picture& p) {
        p.Fill(Union(Box({46.0f, 64.0f}, {12.0f, 40.0f}, 4.0f),
                     Box({82.0f, 64.0f}, {12.0f, 40.0f}, 4.0f)),
               kWhite);
      }));
  put("Graphics/UI/Back", Icon([](Picture& p) {
        p.Fill(Union(Segment({80.0f, 24.0f}, {40.0f, 64.0f}, 16.0f),
                     Segment({40.0f, 64.0f}, {80.0f, 104.0f}, 16.0f)),
               kWhite);
      }));
  put("Graphics/UI/Arrow", Icon([](Picture& p) {
        p.Fill(Polygon({{40.0f, 20.0f}, {100.0f, 64.0f}, {40.0f, 108.0f}}), kWhite);
      }));
  // A hit on an enemy: four strokes round the aim point, not meeting in it.
  put("Graphics/UI/HitMarker", Icon([](Picture& p) {
        // The offsets are diagonal and not of unit length: 18 and 50 per axis put the ends of a
        // stroke about 25 and 71 pixels from the middle.
        for (const Vec2 corner :
             {Vec2(-1.0f, -1.0f), Vec2(1.0f, -1.0f), Vec2(1.0f, 1.0f), Vec2(-1.0f, 1.0f)}) {
          p.Fill(Segment(Vec2(64.0f) + corner * 18.0f, Vec2(64.0f) + corner * 50.0f, 7.0f), kWhite);
        }
      }));
  // The view through a scope: black round a clear circle, with a thin reticle whose lines stop
  // short of the middle.
  put("Graphics/UI/ScopeView", [] {
    Picture picture(512, 512);
    const Vec2 middle(256.0f);
    const Vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    // The box fills the picture to its very edge, without the margin other tiles have, so the
    // outermost pixels are fully black.
    picture.Fill(Cut(Box(middle, Vec2(256.0f)), Circle(middle, 240.0f)), black);
    // Half-black from radius 233 to 247, across the rim of the opening: it darkens the last seven
    // pixels of the clear view, and its outer part falls on black.
    picture.Fill(Ring(middle, 240.0f, 14.0f), {0.0f, 0.0f, 0.0f, 0.5f});
    // Right, left and down; the downward post is twice as thick. The thin upper line is drawn on
    // its own below. All run from 14 pixels off the middle to the black rim.
    for (const Vec2 way : {Vec2(1.0f, 0.0f), Vec2(-1.0f, 0.0f), Vec2(0.0f, 1.0f)}) {
      picture.Fill(Segment(middle + way * 14.0f, middle + way * 240.0f, way.y > 0.0f ? 5.0f : 2.5f),
                   black);
    }
    picture.Fill(Segment(middle - Vec2(0.0f, 14.0f), middle - Vec2(0.0f, 240.0f), 2.5f), black);
    return picture;
  }());
  // The glow along an edge of the view when the player is hurt: full at the edge, gone inwards.
  const auto hurt = [&put](std::string_view path, int width, int height, Vec2 inwards) {
    Picture picture(width, height);
    const Vec2 size(static_cast<float>(width), static_cast<float>(height));
    // `inwards` must be a unit vector along one axis, as it picks both the edge where the glow
    // starts and the side that counts as depth.
    const float depth = std::abs(inwards.x) > 0.0f ? size.x : size.y;
    picture.Fill(Box(size * 0.5f, size * 0.5f), [=](Vec2 at) {
      // How far in from the edge the glow starts at, 0..1.
      const Vec2 from = glm::mix(Vec2(0.0f), size, glm::max(-inwards, Vec2(0.0f)));
      // For the bottom glow, inwards is (0, -1), so `from` is (0, 32). The lowest row at y = 31.5
      // gives 0.5 / 32 ≈ 0.016, nearly full, and the top row at y = 0.5 gives about 0.98.
      const float in = std::abs(glm::dot(at - from, inwards)) / depth;
      const float fade = 1.0f - std::clamp(in, 0.0f, 1.0f);
      // Squaring makes the glow drop quickly: halfway in, its opacity is 0.25.
      return Vec4(1.0f, 1.0f, 1.0f, fade * fade);
    });
    put(path, std::move(picture));
  };
  hurt("Graphics/UI/HurtTop", 128, 32, {0.0f, 1.0f});
  hurt("Graphics/UI/HurtBottom", 128, 32, {0.0f, -1.0f});
  hurt("Graphics/UI/HurtLeft", 32, 128, {1.0f, 0.0f});
  hurt("Graphics/UI/HurtRight", 32, 128, {-1.0f, 0.0f});
  put("Graphics/UI/Crosshair", Icon([](Picture& p) {
        p.Fill(Ring({64.0f, 64.0f}, 20.0f, 4.0f), kWhite);
        p.Fill(Union(Segment({64.0f, 10.0f}, {64.0f, 38.0f}, 5.0f),
                     Segment({64.0f, 90.0f}, {64.0f, 118.0f}, 5.0f)),
               kWhite);
        p.Fill(Union(Segment({10.0f, 64.0f}, {38.0f, 64.0f}, 5.0f),
                     Segment({90.0f, 64.0f}, {118.0f, 64.0f}, 5.0f)),
               kWhite);
      }));
  put("Graphics/UI/Segment", RoundedTile(32, 64, 6.0f));
  const Vec4 faint(1.0f, 1.0f, 1.0f, 0.25f);
  // Puts each emblem on the same faint disc and ring, drawn first so that they stay underneath.
  // Capturing by reference works because Icon runs the callback before it returns.
  const auto control = [&](std::string_view path, const std::function<void(Picture&)>& emblem) {
    put(path, Icon([&](Picture& p) {
          p.Fill(Circle({64.0f, 64.0f}, 62.0f), faint);
          p.Fill(Ring({64.0f, 64.0f}, 58.0f, 5.0f), kWhite);
          emblem(p);
        }));
  };
  control("Graphics/Controls/Fire", [](Picture& p) {
    p.Fill(Ring({64.0f, 64.0f}, 22.0f, 7.0f), kWhite);
    p.Fill(Circle({64.0f, 64.0f}, 6.0f), kWhite);
  });
  control("Graphics/Controls/Jump", [](Picture& p) {
    p.Fill(Polygon({{64.0f, 28.0f},
                    {96.0f, 64.0f},
                    {76.0f, 64.0f},
                    {76.0f, 96.0f},
                    {52.0f, 96.0f},
                    {52.0f, 64.0f},
                    {32.0f, 64.0f}}),
           kWhite);
  });
  // The jump arrow upside down: each y becomes 128 - y, so 28 turns into 100 and 96 into 32. A
  // change to one arrow has to be mirrored in the other.
  control("Graphics/Controls/Crouch", [](Picture& p) {
    p.Fill(Polygon({{64.0f, 100.0f},
                    {96.0f, 64.0f},
                    {76.0f, 64.0f},
                    {76.0f, 32.0f},
                    {52.0f, 32.0f},
                    {52.0f, 64.0f},
                    {32.0f, 64.0f}}),
           kWhite);
  });
  control("Graphics/Controls/Zoom", [](Picture& p) {
    p.Fill(Ring({58.0f, 58.0f}, 22.0f, 8.0f), kWhite);
    // The handle starts at (74, 74), about 22.6 from the lens's centre, so it grows out of the
    // ring, whose radius is 22.
    p.Fill(Segment({74.0f, 74.0f}, {96.0f, 96.0f}, 12.0f), kWhite);
  });
  control("Graphics/Controls/Sprint", [](Picture& p) {
    p.Fill(Union(Segment({38.0f, 40.0f}, {62.0f, 64.0f}, 11.0f),
                 Segment({62.0f, 64.0f}, {38.0f, 88.0f}, 11.0f)),
           kWhite);
    p.Fill(Union(Segment({66.0f, 40.0f}, {90.0f, 64.0f}, 11.0f),
                 Segment({90.0f, 64.0f}, {66.0f, 88.0f}, 11.0f)),
           kWhite);
  });
  control("Graphics/Controls/Weapon", [](Picture& p) {
    p.Fill(
        Union(Box({60.0f, 58.0f}, {30.0f, 9.0f}, 3.0f), Box({42.0f, 76.0f}, {7.0f, 14.0f}, 3.0f)),
        kWhite);
  });
  control("Graphics/Controls/Grenade", [](Picture& p) {
    p.Fill(Circle({64.0f, 72.0f}, 24.0f), kWhite);
    p.Fill(Box({64.0f, 44.0f}, {10.0f, 8.0f}, 2.0f), kWhite);
  });
  control("Graphics/Controls/Reload", [](Picture& p) {
    // The box opens a gap in the ring's upper right, and the arrowhead goes into it. The head
    // needs a Fill of its own, since as part of the cut shape it would be removed too.
    p.Fill(Cut(Ring({64.0f, 64.0f}, 26.0f, 9.0f), Box({88.0f, 46.0f}, {16.0f, 16.0f})), kWhite);
    p.Fill(Polygon({{78.0f, 30.0f}, {100.0f, 40.0f}, {80.0f, 56.0f}}), kWhite);
  });
  control("Graphics/Controls/Pad", [](Picture& p) {
    p.Fill(Circle({64.0f, 64.0f}, 24.0f), kWhite);
  });
}

}  // namespace fo
