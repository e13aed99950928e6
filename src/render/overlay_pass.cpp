// Builds the overlay's triangles on the CPU each frame; shapes are exact signed-distance boxes in the
// fragment shader, so edges stay smooth at any size without textures.
#include "render/overlay_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <glm/gtc/type_ptr.hpp>

#include "render/gl_state.h"

namespace render {
namespace {

// Values of OverlayVertex::params.x.
constexpr float kShapeKind = 0.0f;  // y: corner radius, z: border width
constexpr float kBarKind = 1.0f;    // y: corner radius, z: amount, w: fill direction
constexpr float kGlyphKind = 2.0f;  // y: outline width in distance units

// The fragment shader's BarCoverage tells the fill directions apart by these numbers.
static_assert(static_cast<int>(FillDirection::LeftToRight) == 0 &&
              static_cast<int>(FillDirection::RightToLeft) == 1 &&
              static_cast<int>(FillDirection::BottomToTop) == 2 &&
              static_cast<int>(FillDirection::TopToBottom) == 3 &&
              static_cast<int>(FillDirection::Radial) == 4);

// Positions arrive in pixels from the top left with y down, and the sign of y is flipped for clip
// space. In an 800 by 600 viewport the pixel (400, 0) gives (0, -1) and so lands at the top
// centre. aLocal is an offset from the centre in pixels for shapes and bars, but an atlas
// coordinate for glyphs.
const char* const kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aSecondColour;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec2 aHalfSize;

uniform vec2 uViewportSize;

out vec2 vLocal;
out vec4 vColour;
out vec4 vSecondColour;
out vec4 vParams;
out vec2 vHalfSize;

void main() {
  vLocal = aLocal;
  vColour = aColour;
  vSecondColour = aSecondColour;
  vParams = aParams;
  vHalfSize = aHalfSize;
  vec2 ndc = aPosition / uViewportSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
in vec2 vLocal;
in vec4 vColour;
in vec4 vSecondColour;
in vec4 vParams;
in vec2 vHalfSize;

uniform sampler2D uAtlas;

layout(location = 0) out vec4 fragColour;

// Distance from the edge of a box with rounded corners; negative inside.
float RoundedBox(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - (halfSize - vec2(radius));
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// Coverage of the filled part of a bar, with a one-pixel soft edge along the fill direction.
float BarCoverage(vec2 p, vec2 halfSize, float amount, float direction) {
  vec2 fromTopLeft = p + halfSize;
  vec2 size = 2.0 * halfSize;
  if (direction < 0.5) return clamp(amount * size.x - fromTopLeft.x + 0.5, 0.0, 1.0);
  if (direction < 1.5) return clamp(fromTopLeft.x - (1.0 - amount) * size.x + 0.5, 0.0, 1.0);
  if (direction < 2.5) return clamp(fromTopLeft.y - (1.0 - amount) * size.y + 0.5, 0.0, 1.0);
  if (direction < 3.5) return clamp(amount * size.y - fromTopLeft.y + 0.5, 0.0, 1.0);
  // Radial: clockwise from twelve o'clock.
  float turn = atan(p.x, -p.y) / 6.28318530718;
  if (turn < 0.0) turn += 1.0;
  return turn <= amount ? 1.0 : 0.0;
}

void main() {
  float kind = vParams.x;
  if (kind > 1.5) {
    float distance = texture(uAtlas, vLocal).r;
    float softness = max(fwidth(distance), 1e-4) * 0.7;
    float fill = smoothstep(0.5 - softness, 0.5 + softness, distance);
    float outlineEdge = 0.5 - vParams.y;
    float outline = smoothstep(outlineEdge - softness, outlineEdge + softness, distance);
    vec4 outer = vec4(vSecondColour.rgb, vSecondColour.a * outline);
    fragColour = mix(outer, vColour, fill);
    return;
  }
  float radius = min(vParams.y, min(vHalfSize.x, vHalfSize.y));
  float edge = RoundedBox(vLocal, vHalfSize, radius);
  float coverage = clamp(0.5 - edge, 0.0, 1.0);
  vec4 colour;
  if (kind > 0.5) {
    colour = mix(vSecondColour, vColour, BarCoverage(vLocal, vHalfSize, vParams.z, vParams.w));
  } else {
    float inner = clamp(0.5 - (edge + vParams.z), 0.0, 1.0);
    colour = vParams.z > 0.0 ? mix(vSecondColour, vColour, inner) : vColour;
  }
  fragColour = vec4(colour.rgb, colour.a * coverage);
}
)";

// Outline reach as a fraction of the line height: enough to read light text on a light ground.
constexpr float kOutlineFraction = 0.09f;

// How far a label's outline reaches past its text on each side, in pixels.
float OutlineReach(const WorldLabel& label, float lineHeight) {
  return label.outlineColour.a > 0.0f ? kOutlineFraction * lineHeight : 0.0f;
}

// Where a model shows on the screen: the box round its projected bounds, or nullopt when any of it
// is behind the camera.
std::optional<PixelRect> ScreenBounds(const MeshInstance& mesh, const MeshRange& range,
                                      const Camera& camera) {
  std::array<glm::vec3, 8> corners;
  for (int corner = 0; corner < 8; ++corner) {
    corners[corner] = glm::vec3((corner & 1) ? range.boundsMax.x : range.boundsMin.x,
                                (corner & 2) ? range.boundsMax.y : range.boundsMin.y,
                                (corner & 4) ? range.boundsMax.z : range.boundsMin.z);
  }
  const std::optional<PixelBox> box = ProjectedBox(corners, camera.ViewProjection() * mesh.world,
                                                   camera.nearPlane, glm::vec2(camera.viewport));
  if (!box) return std::nullopt;
  return PixelRect{box->low, box->high - box->low};
}

}  // namespace

// The anchor is a fraction of the viewport and the pivot a fraction of the item, so neither is
// scaled; offset and size are. With viewport 1920 by 1080, scale 2, anchor and pivot (1, 0),
// offset (-20, 20) and size (200, 50), the item is 400 by 100 and its top left is at 1920 - 40 -
// 400 = 1480 across and 40 down.
PixelRect ResolveLayout(const UiLayout& layout, glm::vec2 viewport, float uiScale) {
  const glm::vec2 size = layout.size * uiScale;
  return PixelRect{layout.anchor * viewport + layout.offset * uiScale - layout.pivot * size, size};
}

OverlayPass::OverlayPass(ShaderDialect dialect)
    : program_(BuildProgram(dialect, kVertexShader, kFragmentShader)),
      vertexArray_(GlVertexArray::Generate()),
      vertexBuffer_(GlBuffer::Generate()),
      viewportSize_(UniformLocation(program_, "uViewportSize")),
      atlas_(UniformLocation(program_, "uAtlas")) {
  glBindVertexArray(vertexArray_.Get());
  // The attribute pointers below capture this buffer, so it must be bound first. Draw gives the
  // same buffer new contents each frame, and the pointers stay valid.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Get());
  // The location numbers and component counts here must match the vertex shader's inputs.
  EnableFloatAttribute<OverlayVertex>(0, 2, offsetof(OverlayVertex, position));
  EnableFloatAttribute<OverlayVertex>(1, 2, offsetof(OverlayVertex, local));
  EnableFloatAttribute<OverlayVertex>(2, 4, offsetof(OverlayVertex, colour));
  EnableFloatAttribute<OverlayVertex>(3, 4, offsetof(OverlayVertex, secondColour));
  EnableFloatAttribute<OverlayVertex>(4, 4, offsetof(OverlayVertex, params));
  EnableFloatAttribute<OverlayVertex>(5, 2, offsetof(OverlayVertex, halfSize));
  glBindVertexArray(0);
}

// Appends one quad. What secondColour and params mean depends on the kind in params.x: border
// colour and width for a shape, background and fill for a bar.
void OverlayPass::AddShape(glm::vec2 topLeft, glm::vec2 size, const glm::vec4& colour,
                           const glm::vec4& secondColour, const glm::vec4& params) {
  // Half of the real size, without the margin, since the shader measures the edge from it. A 100
  // by 40 shape at (10, 10) gets a quad from (9, 9) to (111, 51) with offsets of -51 to 51 across,
  // but a half width of 50.
  const glm::vec2 half = 0.5f * size;
  // One pixel of margin so the antialiased edge is not cut off by the quad.
  const glm::vec2 margin(1.0f);
  const glm::vec2 corners[4] = {topLeft - margin, topLeft + glm::vec2(size.x + 1.0f, -1.0f),
                                topLeft + glm::vec2(-1.0f, size.y + 1.0f), topLeft + size + margin};
  const auto vertex = [&](int corner) {
    return OverlayVertex{
        corners[corner], corners[corner] - (topLeft + half), colour, secondColour, params, half};
  };
  // Two triangles sharing the edge between corners 1 and 2.
  vertices_.insert(vertices_.end(), {vertex(0), vertex(1), vertex(2), vertex(2), vertex(1), vertex(3)});
}

// topLeft is where the text's box begins, not its baseline or centre; callers take off their pivot
// share of the measured extent first.
void OverlayPass::AddText(std::string_view text, glm::vec2 topLeft, float size, const glm::vec4& colour,
                          const glm::vec4& outlineColour) {
  // The outline is a fixed share of the line, turned into the atlas's distance units.
  const float outline = outlineColour.a > 0.0f
                            ? kOutlineFraction * font_.BakedLineHeight() * font_.DistancePerBakedPixel()
                            : 0.0f;
  const glm::vec4 params(kGlyphKind, outline, 0.0f, 0.0f);
  // The font calls back with one quad per glyph it places, and each becomes six vertices. The
  // outline width is in distance units, so the outline grows with the text.
  font_.Layout(text, topLeft, size, [&](const GlyphQuad& quad) {
    const auto vertex = [&](glm::vec2 position, glm::vec2 uv) {
      // For glyphs, the local field carries the atlas coordinate and the half size is not read, so
      // it stays zero.
      return OverlayVertex{position, uv, colour, outlineColour, params, glm::vec2(0.0f)};
    };
    const OverlayVertex topLeftVertex = vertex(quad.topLeft, quad.uvTopLeft);
    const OverlayVertex topRight =
        vertex({quad.bottomRight.x, quad.topLeft.y}, {quad.uvBottomRight.x, quad.uvTopLeft.y});
    const OverlayVertex bottomLeft =
        vertex({quad.topLeft.x, quad.bottomRight.y}, {quad.uvTopLeft.x, quad.uvBottomRight.y});
    const OverlayVertex bottomRight = vertex(quad.bottomRight, quad.uvBottomRight);
    vertices_.insert(vertices_.end(),
                     {topLeftVertex, topRight, bottomLeft, bottomLeft, topRight, bottomRight});
  });
}

std::optional<PlacedLabel> OverlayPass::PlaceLabel(const WorldLabel& label, const Camera& camera) const {
  const glm::vec4 clip = camera.ViewProjection() * glm::vec4(label.position, 1.0f);
  if (clip.w <= camera.nearPlane) return std::nullopt;  // behind the camera
  const glm::vec2 viewport(camera.viewport);
  const float pixelsPerUnitAtOneMetre =
      viewport.y / (2.0f * std::tan(glm::radians(camera.verticalFovDegrees) * 0.5f));
  const float size = label.size * pixelsPerUnitAtOneMetre / clip.w;
  const glm::vec2 extent = font_.Measure(label.text, size);
  // The rectangle holds the outline past the first and last letters too, so a label slid to a side or
  // checked whole is whole in ink; a line's height already leaves room for it above and below.
  const glm::vec2 reach(OutlineReach(label, size), 0.0f);
  return PlacedLabel{PixelRect{ClipToPixel(clip, viewport) - glm::vec2(label.pivotX, 0.5f) * extent - reach,
                               extent + 2.0f * reach},
                     size};
}

void OverlayPass::PlaceLabels(const DrawList& list, const MeshLibrary& meshes,
                              std::vector<std::optional<PlacedLabel>>& placed) {
  placed.clear();
  for (const WorldLabel& label : list.labels) placed.push_back(PlaceLabel(label, list.camera));
  gauges_.clear();
  const glm::vec2 viewport(list.camera.viewport);
  for (std::size_t i = 0; i < list.worldItems; ++i)
    gauges_.push_back(ItemRect(list.ui[i], viewport, list.uiScale));
  figures_.clear();
  for (const MeshInstance& mesh : list.meshes) {
    if (!mesh.keepInSight) continue;
    if (const std::optional<PixelRect> rect = ScreenBounds(mesh, meshes.Range(mesh.mesh), list.camera))
      figures_.push_back(*rect);
  }
  SettleLabels(list.labels, LabelObstacles{gauges_, figures_}, viewport, placed);
}

PixelRect OverlayPass::ItemRect(const UiItem& item, glm::vec2 viewport, float uiScale) const {
  if (const auto* panel = std::get_if<UiPanel>(&item)) return ResolveLayout(panel->layout, viewport, uiScale);
  if (const auto* bar = std::get_if<UiFilledImage>(&item))
    return ResolveLayout(bar->layout, viewport, uiScale);
  if (const auto* text = std::get_if<UiText>(&item)) {
    const glm::vec2 extent = font_.Measure(text->text, text->size * uiScale);
    return PixelRect{
        text->layout.anchor * viewport + text->layout.offset * uiScale - text->layout.pivot * extent, extent};
  }
  const auto& stick = std::get<UiJoystick>(item);
  const float radius = stick.radius * uiScale;
  return PixelRect{stick.centre * uiScale - glm::vec2(radius), glm::vec2(2.0f * radius)};
}

void OverlayPass::AddLabels(const DrawList& list, const MeshLibrary& meshes) {
  const glm::mat4 viewProjection = list.camera.ViewProjection();
  // Far labels first, so nearer ones overlap them.
  labelOrder_.resize(list.labels.size());
  for (std::size_t i = 0; i < labelOrder_.size(); ++i) labelOrder_[i] = i;
  const auto depth = [&](std::size_t i) {
    return (viewProjection * glm::vec4(list.labels[i].position, 1.0f)).w;
  };
  std::sort(labelOrder_.begin(), labelOrder_.end(), [&](std::size_t a, std::size_t b) {
    const float da = depth(a), db = depth(b);
    return da != db ? da > db : a < b;
  });
  PlaceLabels(list, meshes, placed_);
  for (const std::size_t i : labelOrder_) {
    const WorldLabel& label = list.labels[i];
    if (const std::optional<PlacedLabel>& placed = placed_[i])
      AddText(label.text, placed->rect.topLeft + glm::vec2(OutlineReach(label, placed->lineHeight), 0.0f),
              placed->lineHeight, label.colour, label.outlineColour);
  }
}

void OverlayPass::AddItem(const UiItem& item, glm::vec2 viewport, float uiScale) {
  if (const auto* panel = std::get_if<UiPanel>(&item)) {
    const PixelRect rect = ResolveLayout(panel->layout, viewport, uiScale);
    AddShape(rect.topLeft, rect.size, panel->colour, panel->borderColour,
             glm::vec4(kShapeKind, panel->cornerRadius * uiScale, panel->borderWidth * uiScale, 0.0f));
  } else if (const auto* bar = std::get_if<UiFilledImage>(&item)) {
    const PixelRect rect = ResolveLayout(bar->layout, viewport, uiScale);
    AddShape(rect.topLeft, rect.size, bar->colour, bar->backgroundColour,
             glm::vec4(kBarKind, bar->cornerRadius * uiScale, glm::clamp(bar->amount, 0.0f, 1.0f),
                       static_cast<float>(bar->direction)));
  } else if (const auto* text = std::get_if<UiText>(&item)) {
    const PixelRect rect = ItemRect(item, viewport, uiScale);
    AddText(text->text, rect.topLeft, text->size * uiScale, text->colour, text->outlineColour);
  } else if (const auto* stick = std::get_if<UiJoystick>(&item)) {
    const glm::vec2 centre = stick->centre * uiScale;
    const float radius = stick->radius * uiScale;
    const float knobRadius = radius * 0.45f;
    const glm::vec4 ring(1.0f, 1.0f, 1.0f, stick->baseColour.a * 1.6f);
    AddShape(centre - glm::vec2(radius), glm::vec2(2.0f * radius), stick->baseColour,
             glm::min(ring, glm::vec4(1.0f)), glm::vec4(kShapeKind, radius, radius * 0.06f, 0.0f));
    glm::vec2 direction = stick->direction;
    if (glm::length(direction) > 1.0f) direction = glm::normalize(direction);
    const glm::vec2 knob = centre + glm::vec2(direction.x, -direction.y) * (radius - knobRadius);
    AddShape(knob - glm::vec2(knobRadius), glm::vec2(2.0f * knobRadius), stick->knobColour, stick->knobColour,
             glm::vec4(kShapeKind, knobRadius, 0.0f, 0.0f));
  }
}

void OverlayPass::Draw(const DrawList& list, const MeshLibrary& meshes) {
  vertices_.clear();
  AddLabels(list, meshes);
  const glm::vec2 viewport(list.camera.viewport);
  for (const UiItem& item : list.ui) AddItem(item, viewport, list.uiScale);
  if (vertices_.empty()) return;

  glUseProgram(program_.Get());
  glUniform2f(viewportSize_, viewport.x, viewport.y);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_.Texture());
  glUniform1i(atlas_, 0);
  glBindVertexArray(vertexArray_.Get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.Get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(OverlayVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  EnableAlphaBlending();
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace render
