/*
 * Builds a closed mesh by joining consecutive point rings with side faces and closing open ends
 * with fans. ellipseRing and latheRings make rings for loft, which checks their sizes, copies them
 * into one Shape and adds sides and caps that refer to those points by index. Sides and caps are
 * wound to agree along their shared edges, which lets orientOutward fix the whole shape with a
 * single flip.
 */
#include "tools/meshgen/Loft.h"

#include <cmath>
#include <numbers>

#include "tools/toolsupport/ToolError.h"

namespace meshgen {
namespace {

uint32_t addRing(Shape& shape, const Ring& ring) {
  uint32_t base = static_cast<uint32_t>(shape.points.size());
  shape.points.insert(shape.points.end(), ring.begin(), ring.end());
  return base;
}

// The centre is the mean of the ring's points and becomes one new point. The start cap runs round
// the ring backwards and the end cap forwards, so both cross their rim edges against the side
// faces.
void addCap(Shape& shape, uint32_t ring, size_t count, bool atStart, const LoftOptions& options) {
  Vec3 centre;
  for (size_t j = 0; j < count; ++j) centre += shape.points[ring + j];
  centre = centre * (1.0f / static_cast<float>(count));
  uint32_t c = static_cast<uint32_t>(shape.points.size());
  shape.points.push_back(centre);
  // Wraps the index: with 8 points the last quad uses ring points 6, 7 and 0.
  auto at = [&](size_t j) { return ring + static_cast<uint32_t>(j % count); };
  size_t step = options.quadCaps ? 2 : 1;
  // A quad takes two ring steps, so an odd ring would overlap at the wrap; in a regular ring of 4
  // the centre would fall on the line between points 0 and 2.
  if (options.quadCaps && (count % 2 != 0 || count <= 4))
    datagen::toolFailure("quad caps need an even ring of more than 4 points");
  for (size_t j = 0; j < count; j += step) {
    Face face;
    face.smoothingGroup = options.capGroup;
    if (options.quadCaps) {
      face.corners = atStart ? std::vector<uint32_t>{c, at(j + 2), at(j + 1), at(j)}
                             : std::vector<uint32_t>{c, at(j), at(j + 1), at(j + 2)};
    } else {
      face.corners = atStart ? std::vector<uint32_t>{c, at(j + 1), at(j)}
                             : std::vector<uint32_t>{c, at(j), at(j + 1)};
    }
    shape.faces.push_back(std::move(face));
  }
}

}  // namespace

Shape loft(const std::vector<Ring>& rings, const LoftOptions& options) {
  size_t count = 0;
  for (const Ring& ring : rings) {
    if (ring.size() == 1) continue;
    if (count != 0 && ring.size() != count) datagen::toolFailure("loft rings differ in size");
    count = ring.size();
  }
  // A sequence made up of poles leaves count at 0 and is rejected here.
  if (rings.size() < 2 || count < 3) datagen::toolFailure("a loft needs two rings of 3 points");

  Shape shape;
  std::vector<uint32_t> starts;
  for (const Ring& ring : rings) starts.push_back(addRing(shape, ring));
  // Three rings give two spans when open and three when closed, the last one leading back to ring
  // 0.
  size_t spans = options.closedSequence ? rings.size() : rings.size() - 1;
  for (size_t i = 0; i < spans; ++i) {
    size_t next = (i + 1) % rings.size();
    bool poleHere = rings[i].size() == 1;
    bool poleNext = rings[next].size() == 1;
    if (poleHere && poleNext) datagen::toolFailure("two poles in a row");
    for (size_t j = 0; j < count; ++j) {
      uint32_t a = starts[i] + (poleHere ? 0 : static_cast<uint32_t>(j));
      uint32_t b = starts[i] + (poleHere ? 0 : static_cast<uint32_t>((j + 1) % count));
      uint32_t c = starts[next] + (poleNext ? 0 : static_cast<uint32_t>((j + 1) % count));
      uint32_t d = starts[next] + (poleNext ? 0 : static_cast<uint32_t>(j));
      Face face;
      face.smoothingGroup = options.sideGroup;
      face.smooth = true;
      if (options.surfaceOf) face.surface = options.surfaceOf(i, j);
      // At a pole two of the four corners coincide, a and b or c and d, so the quad becomes a
      // triangle.
      if (poleHere) {
        face.corners = {a, c, d};
      } else if (poleNext) {
        face.corners = {a, b, c};
      } else {
        face.corners = {a, b, c, d};
      }
      shape.faces.push_back(std::move(face));
    }
  }
  if (!options.closedSequence) {
    if (rings.front().size() != 1) addCap(shape, starts.front(), count, true, options);
    if (rings.back().size() != 1) addCap(shape, starts.back(), count, false, options);
  }
  shape.orientOutward();
  return shape;
}

Ring ellipseRing(Vec3 centre, Vec3 u, Vec3 v, float radius, int segments, float aspectU,
                 float aspectV, float startAngle) {
  Ring ring;
  for (int j = 0; j < segments; ++j) {
    // The last point stops one step short of the first, since loft closes the ring itself.
    float angle = startAngle + 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) /
                                   static_cast<float>(segments);
    ring.push_back(centre + u * (radius * aspectU * std::cos(angle)) +
                   v * (radius * aspectV * std::sin(angle)));
  }
  return ring;
}

std::vector<Ring> latheRings(const std::vector<ProfilePoint>& profile, int segments, float aspectX,
                             float aspectZ, Vec3 offset) {
  std::vector<Ring> rings;
  for (const ProfilePoint& point : profile) {
    Vec3 centre = offset + Vec3{0.0f, point.height, 0.0f};
    if (point.radius <= 0.0f) {
      rings.push_back({centre});
    } else {
      rings.push_back(ellipseRing(centre, {1, 0, 0}, {0, 0, 1}, point.radius, segments, aspectX,
                                  aspectZ));
    }
  }
  return rings;
}

}  // namespace meshgen
