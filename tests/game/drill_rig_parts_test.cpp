// The small parts of a rig's scene: the bit's trigger knocks each gravel piece loose once, and
// objects that remove themselves go a set time after they are first shown.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/expansion/gravel_hit.h"
#include "game/expansion/self_destroy.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/scene.h"
#include "support/host_fixture.h"

namespace {

using platform::GameObject;
using platform::Ref;
using platform::Rigidbody;
using platform::Vec3;

class RigPartsTest : public testing_support::HostFixture {
 protected:
  // The bit's volume and the piece overlap from the start, so the first physics step brings them
  // together.
  static void BitAndPiece(platform::Scene& s, const char* tag, bool pieceHasBody) {
    GameObject& bit = s.CreateObject("Bit");
    bit.transform().SetPosition({0.0f, 1.0f, 0.0f});
    bit.AddComponent<Rigidbody>().isKinematic = true;
    auto& volume = bit.AddComponent<platform::SphereCollider>();
    volume.SetRadius(0.5f);
    volume.SetIsTrigger(true);
    bit.AddComponent<game::GravelHit>();
    GameObject& piece = s.CreateObject("Piece");
    piece.tag = tag;
    piece.transform().SetPosition({0.3f, 0.6f, 0.0f});
    piece.AddComponent<platform::SphereCollider>().SetRadius(0.1f);
    if (pieceHasBody) piece.AddComponent<Rigidbody>().useGravity = false;
  }
};

struct PieceCase {
  const char* name;
  const char* tag;
  bool hasBody;  // a body of its own before the bit reaches it
  bool bodyAfter;
  Vec3 velocityAfter;  // right after the physics step in which they met
};

class GravelHitTest : public RigPartsTest, public testing::WithParamInterface<PieceCase> {};

TEST_P(GravelHitTest, KnocksLooseOnlyGravelWithoutABody) {
  const PieceCase& c = GetParam();
  auto next = host().NewScene();
  BitAndPiece(*next, c.tag, c.hasBody);
  host().LoadScene(std::move(next));
  const Ref<GameObject> piece(scene().Find("Piece"));

  host().RunFrame(host().settings().physicsStep);
  const std::vector<Rigidbody*> bodies = piece->GetComponents<Rigidbody>();
  ASSERT_EQ(bodies.size(), c.bodyAfter ? 1u : 0u) << "never a second body";
  if (c.bodyAfter) {
    EXPECT_NEAR(bodies[0]->velocity.x, c.velocityAfter.x, 1e-5f);
    EXPECT_NEAR(bodies[0]->velocity.y, c.velocityAfter.y, 1e-5f);
    EXPECT_NEAR(bodies[0]->velocity.z, c.velocityAfter.z, 1e-5f);
  }
  EXPECT_THAT(log().lines(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, GravelHitTest,
    testing::Values(PieceCase{"GravelFliesUpAndForward", "Gravel", false, true, {0.0f, 5.0f, 5.0f}},
                    PieceCase{"LooseGravelIsNotPushedAgain", "Gravel", true, true, {0.0f, 0.0f, 0.0f}},
                    PieceCase{"OtherTagsAreLeftAlone", "Car", false, false, {}},
                    PieceCase{"UntaggedIsLeftAlone", "", false, false, {}}),
    [](const auto& paramInfo) { return paramInfo.param.name; });

// Once loose, a piece goes its own way under physics: up and forward, away from the bit.
TEST_F(RigPartsTest, AKnockedPieceIsLeftToPhysics) {
  auto next = host().NewScene();
  BitAndPiece(*next, "Gravel", false);
  host().LoadScene(std::move(next));
  Seconds(0.3);
  const Vec3 at = scene().Find("Piece")->transform().position();
  EXPECT_GT(at.y, 1.0f);
  EXPECT_GT(at.z, 1.0f);
}

// The countdown runs from the object's first showing, not from the scene's start.
TEST_F(RigPartsTest, SelfDestroyCountsFromTheObjectsFirstShowing) {
  auto next = host().NewScene();
  next->CreateObject("Early").AddComponent<game::SelfDestroy>().timer = 0.5f;
  GameObject& late = next->CreateObject("Late");
  late.AddComponent<game::SelfDestroy>().timer = 1.0f;
  late.SetActive(false);
  host().LoadScene(std::move(next));
  const Ref<GameObject> early(scene().Find("Early"));
  const Ref<GameObject> shownLater(scene().Find("Late"));

  Seconds(0.4);
  EXPECT_TRUE(early);
  Seconds(0.2);
  EXPECT_FALSE(early);
  shownLater->SetActive(true);  // at 0.6 s
  Seconds(0.9);
  EXPECT_TRUE(shownLater);
  Seconds(0.2);
  EXPECT_FALSE(shownLater);
}

}  // namespace
