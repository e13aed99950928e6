/*
 * Renders two generated sites offscreen and writes each to a PNG.
 */
#include <gtest/gtest.h>

#include "render/demo_site.h"
#include "render/offscreen_renderer.h"

TEST(Smoke, Site) {
  render::OffscreenRenderer renderer;
  render::WritePng(renderer.Render(render::DemoSite({1280, 720})), "/tmp/site.png");
  // Reuses the renderer, so this render follows an earlier one.
  render::WritePng(renderer.Render(render::CrowdedSite({1280, 720})), "/tmp/crowded.png");
}
