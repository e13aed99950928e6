// Each model is a few primitives with a recognisable silhouette and bright, flat colours. Parts with
// tint 1 are multiplied by the material's main colour, so one model serves many looks (a red or a blue
// car); the rest keep their own colour.
#include "render/models.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace render {
namespace {

// Colours of parts that keep their own look. Most go through Fixed and ignore the material;
// kLeaves and kBanknote are used with tint 1, so the material's colour multiplies them.
constexpr glm::vec3 kSkin{1.0f, 0.80f, 0.64f};
constexpr glm::vec3 kTrousers{0.20f, 0.26f, 0.48f};
constexpr glm::vec3 kHardHat{1.0f, 0.80f, 0.12f};
constexpr glm::vec3 kShoe{0.22f, 0.17f, 0.14f};
constexpr glm::vec3 kEye{0.12f, 0.10f, 0.10f};
constexpr glm::vec3 kSteel{0.66f, 0.69f, 0.74f};
constexpr glm::vec3 kDarkSteel{0.28f, 0.30f, 0.34f};
constexpr glm::vec3 kRubber{0.12f, 0.12f, 0.14f};
constexpr glm::vec3 kGlass{0.60f, 0.84f, 0.98f};
constexpr glm::vec3 kHeadlight{1.0f, 0.97f, 0.80f};
constexpr glm::vec3 kTaillight{0.95f, 0.15f, 0.12f};
constexpr glm::vec3 kBark{0.52f, 0.34f, 0.20f};
constexpr glm::vec3 kLeaves{0.36f, 0.76f, 0.30f};
constexpr glm::vec3 kBanknote{0.50f, 0.80f, 0.42f};
constexpr glm::vec3 kPaperBand{0.98f, 0.92f, 0.62f};
constexpr glm::vec3 kConcrete{0.74f, 0.72f, 0.68f};
constexpr glm::vec3 kWhite{0.96f, 0.96f, 0.96f};
constexpr glm::vec3 kDisplay{0.40f, 0.95f, 0.55f};

// Tint 0 makes the vertex shader ignore the instance colour, and a zero swing makes it skip the
// rotation.
PartStyle Fixed(glm::vec3 colour) {
  return PartStyle{colour, 0.0f, glm::vec4(0.0f)};
}
// A shade of the main colour: rims and bands that read as part of the painted body.
PartStyle Shade(float brightness) {
  return PartStyle{glm::vec3(brightness), 1.0f, glm::vec4(0.0f)};
}
// Takes a style by value and returns it with the swing set. The angle is the one reached at a
// stride of 1, and the pivot is in model space. Parts that must move as one solid need the same
// pivot and the same angle.
PartStyle Swinging(PartStyle style, glm::vec3 pivot, float radians) {
  style.swing = glm::vec4(pivot, radians);
  return style;
}

// Scales first, then moves, so size is along the model's axes and centre is where the middle ends
// up. Sizes here assume one-unit primitives: a box 0.14 high centred at 0.07 stands on the ground.
glm::mat4 Place(glm::vec3 centre, glm::vec3 size) {
  return glm::scale(glm::translate(glm::mat4(1.0f), centre), size);
}
// The rotation comes after the scale, so size is measured along the part's own axes before it is
// tilted, and it turns about the part's centre.
glm::mat4 Place(glm::vec3 centre, glm::vec3 size, float degrees, glm::vec3 axis) {
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), centre), glm::radians(degrees), axis), size);
}
constexpr glm::vec3 kAxisX{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kAxisZ{0.0f, 0.0f, 1.0f};

// The figure faces +z, where the eyes are, and its soles rest at y 0. Limbs swing about the x
// axis: a positive angle carries what hangs below the pivot backwards. At a positive stride the +x
// leg therefore goes back while the +x arm, with its negated angle, goes forward.
void Worker(MeshBuilder& b) {
  // Both amplitudes are under the one radian that the vertex shader's series for sine and cosine
  // count on. A walk amount above 1 would scale them further.
  constexpr float kLegSwing = 0.65f;
  constexpr float kArmSwing = 0.75f;
  for (const float side : {-1.0f, 1.0f}) {
    // Opposite arm and leg move together, as in a run.
    const glm::vec3 hip(0.13f * side, 0.80f, 0.0f);
    const glm::vec3 shoulder(0.37f * side, 1.36f, 0.0f);
    const PartStyle trousers = Swinging(Fixed(kTrousers), hip, kLegSwing * side);
    b.AddBox(Place({0.13f * side, 0.47f, 0.0f}, {0.21f, 0.70f, 0.25f}), trousers);
    // The shoe turns about the hip, not the ankle, with the leg's own angle; otherwise it would
    // come away from the leg in mid-stride.
    b.AddBox(Place({0.13f * side, 0.07f, 0.05f}, {0.23f, 0.14f, 0.34f}),
             Swinging(Fixed(kShoe), hip, kLegSwing * side));
    b.AddBox(Place({0.37f * side, 1.12f, 0.0f}, {0.17f, 0.52f, 0.19f}),
             Swinging(kMainColour, shoulder, -kArmSwing * side));
    b.AddSphere(Place({0.37f * side, 0.84f, 0.0f}, glm::vec3(0.17f)),
                Swinging(Fixed(kSkin), shoulder, -kArmSwing * side), 6, 10);
  }
  b.AddBox(Place({0.0f, 1.10f, 0.0f}, {0.58f, 0.62f, 0.34f}), kMainColour);
  // The belt is 0.01 wider and deeper than the torso, so it stands 0.005 proud on each side and
  // does not flicker against the same surface.
  b.AddBox(Place({0.0f, 0.82f, 0.0f}, {0.59f, 0.07f, 0.35f}), Fixed(kShoe));
  b.AddSphere(Place({0.0f, 1.66f, 0.0f}, glm::vec3(0.48f)), Fixed(kSkin), 10, 18);
  for (const float side : {-1.0f, 1.0f}) {
    // The head's radius is 0.24 and an eye's is 0.035. Centred at z 0.215, the eye reaches 0.25
    // and so bulges a little out of the face.
    b.AddSphere(Place({0.09f * side, 1.68f, 0.215f}, glm::vec3(0.07f)), Fixed(kEye), 4, 8);
  }
  b.AddSphere(Place({0.0f, 1.74f, 0.0f}, {0.52f, 0.48f, 0.52f}), Fixed(kHardHat), 10, 18, true);
  // Shifted forward and deeper than wide, the brim reaches 0.37 in front but only 0.29 behind,
  // which makes a peak over the eyes.
  b.AddCylinder(Place({0.0f, 1.75f, 0.04f}, {0.62f, 0.04f, 0.66f}), Fixed(kHardHat), 20);
}

// A drum of crude: painted body, two rolling hoops and a lid with its bung. Kept lean: sites hold
// hundreds of these.
void Can(MeshBuilder& b) {
  // Drum, hoops and lid share one segment count so their facets line up.
  constexpr int kSegments = 12;
  // The ends are left out: the lid below covers the top, and every triangle saved counts once per
  // can on screen.
  b.AddCylinder(Place({0.0f, 0.29f, 0.0f}, {0.44f, 0.58f, 0.44f}), kMainColour, kSegments, 0.5f, 0.5f,
                Caps::None);
  for (const float y : {0.2f, 0.4f}) {
    b.AddCylinder(Place({0.0f, y, 0.0f}, {0.46f, 0.035f, 0.46f}), Shade(0.7f), kSegments, 0.5f, 0.5f,
                  Caps::None);
  }
  // Spans 0.58 to 0.60, so it sits exactly on the drum, whose top is 0.29 + 0.58 / 2 = 0.58.
  b.AddCylinder(Place({0.0f, 0.59f, 0.0f}, {0.44f, 0.02f, 0.44f}), Fixed(kDarkSteel), kSegments, 0.5f, 0.5f,
                Caps::Top);
  b.AddCylinder(Place({0.1f, 0.61f, 0.05f}, {0.07f, 0.03f, 0.07f}), Fixed(kSteel), 6, 0.5f, 0.5f, Caps::Top);
}

// A jerrycan of refined fuel: upright slab with a handle bar and a spout.
void RefinedCan(MeshBuilder& b) {
  b.AddBox(Place({0.0f, 0.24f, 0.0f}, {0.36f, 0.46f, 0.18f}), kMainColour);
  // Smaller than the body in width and height but 0.01 deeper, so it shows only as a shaded panel
  // standing 0.005 out of the front and the back.
  b.AddBox(Place({0.0f, 0.24f, 0.0f}, {0.30f, 0.34f, 0.19f}), Shade(0.82f));
  b.AddBox(Place({-0.04f, 0.52f, 0.0f}, {0.22f, 0.05f, 0.07f}), Shade(0.75f));
  // The posts run from 0.455, inside the body that ends at 0.47, up to 0.525, inside the bar that
  // starts at 0.495, so no gap shows at either joint.
  for (const float x : {-0.13f, 0.05f})
    b.AddBox(Place({x, 0.49f, 0.0f}, {0.04f, 0.07f, 0.06f}), Shade(0.75f));
  // A negative turn about z leans the top towards +x, away from the handle.
  b.AddCylinder(Place({0.14f, 0.52f, 0.0f}, {0.07f, 0.12f, 0.07f}, -30.0f, kAxisZ), Fixed(kDarkSteel), 8);
}

// The front is +z, as with the worker: the headlights are there and the taillights at -z. The body
// ends at z 1.80 either way, so lights 0.04 deep centred on that face stand out by 0.02.
void Car(MeshBuilder& b) {
  b.AddBox(Place({0.0f, 0.62f, 0.0f}, {1.70f, 0.56f, 3.60f}), kMainColour);
  b.AddBox(Place({0.0f, 1.15f, -0.25f}, {1.46f, 0.52f, 1.85f}), Fixed(kGlass));
  b.AddBox(Place({0.0f, 1.43f, -0.25f}, {1.52f, 0.08f, 1.90f}), kMainColour);
  for (const float x : {-0.70f, 0.70f}) {
    // The posts reach x 0.75 while the glass stops at 0.73, so they show as painted pillars at its
    // sides.
    for (const float z : {-1.12f, 0.62f}) b.AddBox(Place({x, 1.15f, z}, {0.10f, 0.52f, 0.10f}), kMainColour);
  }
  for (const float z : {-1.82f, 1.82f})
    b.AddBox(Place({0.0f, 0.42f, z}, {1.74f, 0.18f, 0.12f}), Fixed(kSteel));
  for (const float x : {-0.55f, 0.55f}) {
    b.AddBox(Place({x, 0.72f, 1.80f}, {0.34f, 0.14f, 0.04f}), Fixed(kHeadlight));
    b.AddBox(Place({x, 0.72f, -1.80f}, {0.30f, 0.12f, 0.04f}), Fixed(kTaillight));
  }
  for (const float x : {-0.80f, 0.80f}) {
    for (const float z : {-1.15f, 1.15f}) {
      // Turning the cylinder 90 degrees about z lays its axis along x, so the middle size, 0.26,
      // becomes the tyre's width. The centre height of 0.36 is half the 0.72 diameter, which puts
      // the tyre on the ground.
      b.AddCylinder(Place({x, 0.36f, z}, {0.72f, 0.26f, 0.72f}, 90.0f, kAxisZ), Fixed(kRubber), 14);
      // As wide as the tyre but moved out by 2 percent, from 0.80 to 0.816, so the hub shows on
      // the outer face only.
      b.AddCylinder(Place({x * 1.02f, 0.36f, z}, {0.36f, 0.26f, 0.36f}, 90.0f, kAxisZ), Fixed(kSteel), 8);
    }
  }
}

// A pumpjack: skid, A-frame post, nodding beam with its horse head over the well, crank and weights.
void OilPump(MeshBuilder& b) {
  constexpr float kBeamSwing = 0.22f;
  const glm::vec3 beamPivot(0.0f, 2.15f, 0.1f);
  b.AddBox(Place({0.0f, 0.10f, 0.0f}, {1.10f, 0.20f, 3.40f}), Fixed(kDarkSteel));
  for (const float side : {-1.0f, 1.0f}) {
    // Turning each leg by 8 degrees with the sign of its side brings the tops together under the
    // beam and spreads the feet.
    b.AddBox(Place({0.22f * side, 1.15f, 0.1f}, {0.12f, 2.05f, 0.14f}, 8.0f * side, kAxisZ), kMainColour);
  }
  const PartStyle beam = Swinging(kMainColour, beamPivot, kBeamSwing);
  b.AddBox(Place({0.0f, 2.22f, 0.1f}, {0.20f, 0.24f, 2.90f}), beam);
  // Shares the beam's pivot and angle, so the head stays fixed to the beam's end. At a positive
  // stride it goes down, because it lies on the +z side of the pivot.
  b.AddBox(Place({0.0f, 1.95f, 1.62f}, {0.26f, 0.78f, 0.34f}, -12.0f, kAxisX),
           Swinging(Shade(0.85f), beamPivot, kBeamSwing));
  b.AddCylinder(Place({0.0f, 2.20f, 0.1f}, {0.22f, 0.30f, 0.22f}, 90.0f, kAxisZ), Fixed(kDarkSteel), 12);
  // The well: wellhead and polished rod below the horse head.
  b.AddCylinder(Place({0.0f, 0.42f, 1.78f}, {0.30f, 0.45f, 0.30f}), Fixed(kSteel), 12);
  // Starts at 0.60, inside the wellhead that ends at 0.645, so the two stay joined.
  b.AddCylinder(Place({0.0f, 1.05f, 1.78f}, {0.05f, 0.90f, 0.05f}), Fixed(kSteel), 6);
  // Gearbox with the cranks and counterweights, which rock against the beam.
  const glm::vec3 crankPivot(0.0f, 0.70f, -1.15f);
  b.AddBox(Place({0.0f, 0.55f, -1.15f}, {0.50f, 0.70f, 0.60f}), Fixed(kSteel));
  for (const float side : {-1.0f, 1.0f}) {
    // The angle's sign is opposite to the beam's, and the weights below use the same pivot and
    // angle so that they stay on the crank.
    const PartStyle crank = Swinging(Fixed(kDarkSteel), crankPivot, -0.6f);
    b.AddBox(Place({0.33f * side, 0.55f, -1.15f}, {0.08f, 0.90f, 0.22f}), crank);
    b.AddBox(Place({0.36f * side, 0.25f, -1.15f}, {0.12f, 0.30f, 0.55f}),
             Swinging(Shade(0.6f), crankPivot, -0.6f));
  }
}

// A fuel dispenser: plinth, painted column, white head with a lit display, hose and nozzle on the side.
void PetrolPump(MeshBuilder& b) {
  b.AddBox(Place({0.0f, 0.08f, 0.0f}, {1.00f, 0.16f, 0.70f}), Fixed(kConcrete));
  b.AddBox(Place({0.0f, 0.88f, 0.0f}, {0.72f, 1.44f, 0.46f}), kMainColour);
  b.AddBox(Place({0.0f, 1.76f, 0.0f}, {0.82f, 0.34f, 0.52f}), Fixed(kWhite));
  // Front details are stacked in thin steps: the column's face is at z 0.23, this panel ends at
  // 0.245 and the display at 0.255. Equal depths would flicker.
  b.AddBox(Place({0.0f, 1.32f, 0.235f}, {0.50f, 0.32f, 0.02f}), Fixed(kRubber));
  b.AddBox(Place({0.0f, 1.36f, 0.245f}, {0.40f, 0.12f, 0.02f}), Fixed(kDisplay));
  b.AddBox(Place({0.0f, 0.60f, 0.235f}, {0.50f, 0.08f, 0.02f}), Fixed(kWhite));
  b.AddBox(Place({0.40f, 1.05f, 0.05f}, {0.10f, 0.26f, 0.16f}), Fixed(kRubber));
  b.AddBox(Place({0.43f, 0.90f, 0.10f}, {0.06f, 0.22f, 0.06f}), Fixed(kDarkSteel));
  b.AddCylinder(Place({0.40f, 0.80f, -0.05f}, {0.05f, 0.55f, 0.05f}), Fixed(kRubber), 6);
}

// A rounded conifer: trunk under three stacked cones of leaves.
void Tree(MeshBuilder& b) {
  // The trunk ends at 0.90, inside the lowest cone that begins at 0.75, so its open top is hidden.
  b.AddCylinder(Place({0.0f, 0.45f, 0.0f}, {0.30f, 0.90f, 0.30f}), Fixed(kBark), 8, 0.5f, 0.5f, Caps::None);
  // Each cone starts below the tip of the one under it: the first spans 0.75 to 2.05 and the
  // second 1.55 to 2.65. Moving one layer means checking the overlap with its neighbours.
  constexpr struct {
    float y, radius, height, shade;
  } kLayers[] = {{1.40f, 1.05f, 1.30f, 0.85f}, {2.10f, 0.85f, 1.10f, 0.95f}, {2.75f, 0.60f, 0.95f, 1.05f}};
  for (const auto& layer : kLayers) {
    // Tint 1 over a green base: a white material leaves the lowest layer at (0.306, 0.646, 0.255),
    // and any other colour multiplies that.
    const PartStyle leaves{kLeaves * layer.shade, 1.0f, glm::vec4(0.0f)};
    // Width and depth are scaled by 1, so the radii passed here are the real ones; the second
    // radius of 0 makes the point.
    b.AddCylinder(Place({0.0f, layer.y, 0.0f}, {1.0f, layer.height, 1.0f}), leaves, 14, layer.radius, 0.0f,
                  Caps::None);
  }
}

// A banded stack of notes.
void CashBundle(MeshBuilder& b) {
  // The three boxes share a centre and grow in height from 0.12 to 0.124 and 0.128, so each later
  // one shows through the faces of the one before. The band is also 0.004 deeper than the notes
  // and so wraps round their sides.
  b.AddBox(Place({0.0f, 0.06f, 0.0f}, {0.40f, 0.12f, 0.20f}), PartStyle{kBanknote, 1.0f, glm::vec4(0.0f)});
  b.AddBox(Place({0.0f, 0.06f, 0.0f}, {0.34f, 0.124f, 0.14f}),
           PartStyle{kBanknote * 0.85f, 1.0f, glm::vec4(0.0f)});
  b.AddBox(Place({0.0f, 0.06f, 0.0f}, {0.08f, 0.128f, 0.204f}), Fixed(kPaperBand));
}

// A small refinery: two painted tanks joined by pipes, and a striped flare stack.
void Refiner(MeshBuilder& b) {
  b.AddBox(Place({0.0f, 0.10f, 0.0f}, {3.40f, 0.20f, 3.00f}), Fixed(kConcrete));
  b.AddCylinder(Place({-0.70f, 1.50f, 0.25f}, {1.50f, 2.60f, 1.50f}), kMainColour, 24);
  // Centred at 2.80, the top of the tank (1.50 + 2.60 / 2), and just as wide, so the dome meets
  // the wall without a step.
  b.AddSphere(Place({-0.70f, 2.80f, 0.25f}, {1.50f, 0.70f, 1.50f}), kMainColour, 12, 24, true);
  for (const float y : {0.8f, 1.6f, 2.4f}) {
    b.AddCylinder(Place({-0.70f, y, 0.25f}, {1.54f, 0.06f, 1.54f}), Shade(0.75f), 24);
  }
  b.AddCylinder(Place({0.85f, 1.05f, 0.55f}, {1.00f, 1.70f, 1.00f}), Shade(0.9f), 20);
  b.AddSphere(Place({0.85f, 1.90f, 0.55f}, {1.00f, 0.50f, 1.00f}), Shade(0.9f), 10, 20, true);
  for (const float y : {0.7f, 1.4f}) {
    // Each pipe spans x -0.40 to 0.50, which buries both ends inside the tanks, whose facing walls
    // are near 0.02 and 0.36.
    b.AddCylinder(Place({0.05f, y, 0.45f}, {0.16f, 0.90f, 0.16f}, 90.0f, kAxisZ), Fixed(kSteel), 8);
  }
  b.AddCylinder(Place({0.95f, 1.90f, -0.85f}, {0.26f, 3.40f, 0.26f}), Fixed(kWhite), 10);
  for (const float y : {2.6f, 3.3f})
    b.AddCylinder(Place({0.95f, y, -0.85f}, {0.28f, 0.25f, 0.28f}), Fixed(kTaillight), 10);
}

// A street bin: tapered painted body with a rim and a domed lid.
void TrashCan(MeshBuilder& b) {
  // Scaled by 1 across, so the radii are real sizes: 0.26 at the foot and 0.31 at the top. A hoop
  // on this body has to be wider than the body is at that height.
  b.AddCylinder(Place({0.0f, 0.40f, 0.0f}, {1.0f, 0.80f, 1.0f}), kMainColour, 18, 0.26f, 0.31f);
  b.AddCylinder(Place({0.0f, 0.60f, 0.0f}, {1.0f, 0.05f, 1.0f}), Shade(0.7f), 18, 0.305f, 0.31f);
  b.AddCylinder(Place({0.0f, 0.82f, 0.0f}, {0.68f, 0.06f, 0.68f}), Fixed(kDarkSteel), 18);
  b.AddSphere(Place({0.0f, 0.84f, 0.0f}, {0.62f, 0.18f, 0.62f}), Shade(0.85f), 6, 18, true);
  b.AddBox(Place({0.0f, 0.95f, 0.0f}, {0.18f, 0.04f, 0.05f}), Fixed(kDarkSteel));
}

}  // namespace

// Starts from an empty builder and adds one kind's parts to it. There is no default case, so a
// kind without a case of its own would come back with no parts; a new kind needs one here.
MeshData BuildMesh(MeshKind kind) {
  MeshBuilder b;
  const glm::mat4 identity(1.0f);
  switch (kind) {
    case MeshKind::Box:
      b.AddBox(identity, kMainColour);
      break;
    case MeshKind::Cylinder:
      // Only the height is doubled, giving a cylinder 2 units tall and 1 across.
      b.AddCylinder(glm::scale(identity, {1.0f, 2.0f, 1.0f}), kMainColour);
      break;
    case MeshKind::Sphere:
      b.AddSphere(identity, kMainColour, 16, 32);
      break;
    case MeshKind::Capsule:
      b.AddCapsule(identity, kMainColour, 0.5f, 2.0f);
      break;
    case MeshKind::Plane:
      b.AddPlane(glm::scale(identity, glm::vec3(10.0f)), kMainColour, 10);
      break;
    case MeshKind::Worker:
      Worker(b);
      break;
    case MeshKind::Can:
      Can(b);
      break;
    case MeshKind::RefinedCan:
      RefinedCan(b);
      break;
    case MeshKind::Car:
      Car(b);
      break;
    case MeshKind::OilPump:
      OilPump(b);
      break;
    case MeshKind::PetrolPump:
      PetrolPump(b);
      break;
    case MeshKind::Tree:
      Tree(b);
      break;
    case MeshKind::CashBundle:
      CashBundle(b);
      break;
    case MeshKind::Refiner:
      Refiner(b);
      break;
    case MeshKind::TrashCan:
      TrashCan(b);
      break;
  }
  return b.Finish();
}

}  // namespace render
