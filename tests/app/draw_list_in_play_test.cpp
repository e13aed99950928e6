// The draw list keeps what it found to draw from frame to frame; over minutes of play, with cans
// made and used, stations opened and pads paid off, each frame's list must hold exactly the live
// renderers, in the walk's order, where their transforms are.
#include <gtest/gtest.h>

#include "autoplay_site.h"
#include "embedded/oil_site.h"
#include "platform/graphics/mesh_renderer.h"
#include "platform/scene/scene_query.h"
#include "render/scene_view.h"

namespace {

class DrawListInPlay : public app_testing::AutoplaySite {};

TEST_F(DrawListInPlay, EveryFrameDrawsTheLiveRenderersWhereTheyAre) {
  ASSERT_TRUE(LoadSite(scenes::kOilSite));
  render::DrawList list;
  int changedFrames = 0;
  for (int frame = 0; frame < 90 * 60; ++frame) {
    const std::uint64_t before = scene().structureStamp();
    Play(kDt);
    changedFrames += scene().structureStamp() != before ? 1 : 0;
    render::FillDrawList(scene(), {1280, 720}, list);
    const auto renderers = platform::FindLiveComponents<platform::MeshRenderer>(scene());
    ASSERT_EQ(list.meshes.size(), renderers.size()) << "frame " << frame;
    for (std::size_t i = 0; i < renderers.size(); ++i) {
      ASSERT_EQ(list.meshes[i].mesh, renderers[i]->mesh) << "frame " << frame << ", mesh " << i;
      ASSERT_EQ(list.meshes[i].world, renderers[i]->transform().localToWorld()) << "frame " << frame;
    }
  }
  EXPECT_GT(changedFrames, 100) << "the play came, went and switched often enough to test anything";
}

}  // namespace
