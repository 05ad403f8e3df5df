// Bitmap-font labels laid out again every frame against writing their glyph quads directly, on
// the headless surface, in one run: 1,000 LabelBMFonts (the test font "blocks.fnt") each given a
// new 12-character text per frame (the same length, other letters), against a plain loop that
// looks each character's glyph and kerning up in the same parsed font and writes its quad
// (position from the pen, offsets, advance and kerning; texture coordinates from the glyph's
// rectangle) into one array. Only the layout is timed, not the drawing. A third side lays out
// 1,000 labels whose glyph sprites were asked for (a caller that reached for the children), which
// lay their sprites out instead of writing quads. The sides' frames are interleaved; printed are
// the medians per frame and the ratios (to direct), of wall time and of the thread's CPU time
// (steadier on a loaded machine).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/FrameBench.h"
#include "bench/CpuTime.h"
#include "os/foundation/Paths.h"
#include "tessera/base/PoolManager.h"
#include "tessera/labels/CCBMFontConfiguration.h"
#include "tessera/labels/LabelBMFont.h"
#include "tessera/platform/FileUtils.h"
#include "tessera/textures/TextureAtlas.h"
#include "tessera/textures/TexturedQuad.h"

namespace {

using namespace tessera;
using Clock = std::chrono::steady_clock;

constexpr int kLabels = 1000;
constexpr int kFrames = 60;
constexpr int kWarmup = 5;
const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";

// The text of label `i` in frame `f`: "AV" (a kerned pair), a space and nine letters.
std::string textOf(int i, int f) {
  std::string text = "AV ";
  for (int k = 0; k < 9; ++k) text.push_back(kLetters[(i * 7 + f * 3 + k * 5) % 26]);
  return text;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  bench::HeadlessScreen screen(640, 960);
  if (!screen.ok()) return 1;
  os::Paths::instance().setBundleRoot(VORTA_LABEL_BENCH_FONTS);
  FileUtils::destroyInstance();
  std::vector<LabelBMFont*> labels, asked;
  for (int i = 0; i < 2 * kLabels; ++i) {
    LabelBMFont* label = LabelBMFont::create(textOf(i, 0).c_str(), "blocks.fnt", kLabelAutomaticWidth,
                                             TextHAlignment::LEFT, Point(0, 0));
    if (!label) {
      std::fprintf(stderr, "no blocks.fnt in %s\n", VORTA_LABEL_BENCH_FONTS);
      return 1;
    }
    label->retain();
    if (i < kLabels) {
      labels.push_back(label);
    } else {
      label->getChildrenCount();  // makes its glyph sprites
      asked.push_back(label);
    }
  }
  // The labels show their text (an atlas that did not load leaves them without glyphs), read
  // without asking for the children.
  if (labels.front()->getTextureAtlas()->getTotalQuads() == 0) {
    std::fprintf(stderr, "the labels have no glyphs: the atlas of blocks.fnt did not load\n");
    return 1;
  }
  PoolManager::sharedPoolManager()->getCurrentPool()->clear();

  // The direct side: the same parsed font, and the atlas size for coordinates.
  CCBMFontConfiguration* font = loadFontConfiguration("blocks.fnt");
  const float atlasW = 256, atlasH = 128;
  const int lineHeight = font->getCommonHeight();
  std::vector<TexturedQuad> quads(static_cast<std::size_t>(kLabels) * 12);
  std::vector<std::string> texts(kLabels);

  auto engine = [&](int f) {
    for (int i = 0; i < kLabels; ++i) labels[static_cast<std::size_t>(i)]->setString(textOf(i, f).c_str());
  };
  auto sprites = [&](int f) {
    for (int i = 0; i < kLabels; ++i) asked[static_cast<std::size_t>(i)]->setString(textOf(i, f).c_str());
  };
  auto direct = [&](int f) {
    std::size_t q = 0;
    for (int i = 0; i < kLabels; ++i) {
      texts[static_cast<std::size_t>(i)] = textOf(i, f);
      const std::string& text = texts[static_cast<std::size_t>(i)];
      int penX = 0, prev = -1;
      for (char ch : text) {
        const BMFontDef* def = font->glyphForCharacter(static_cast<unsigned char>(ch));
        if (!def) continue;
        int kerning = prev < 0 ? 0 : font->kerningAmountForPair(prev, ch);
        float x0 = static_cast<float>(penX + def->xOffset + kerning);
        float y1 = static_cast<float>(lineHeight - def->yOffset), y0 = y1 - def->rect.size.height;
        float x1 = x0 + def->rect.size.width;
        float u0 = def->rect.origin.x / atlasW, u1 = (def->rect.origin.x + def->rect.size.width) / atlasW;
        float v0 = def->rect.origin.y / atlasH, v1 = (def->rect.origin.y + def->rect.size.height) / atlasH;
        const Color4B white(255, 255, 255, 255);
        quads[q++] = TexturedQuad{{{x0, y1, 0}, white, {u0, v0}},
                                  {{x0, y0, 0}, white, {u0, v1}},
                                  {{x1, y1, 0}, white, {u1, v0}},
                                  {{x1, y0, 0}, white, {u1, v1}}};
        penX += def->xAdvance + kerning;
        prev = ch;
      }
    }
  };
  std::vector<double> engineMs, directMs, spritesMs, engineCpu, directCpu, spritesCpu;
  auto timed = [&](const auto& side, int f, std::vector<double>* ms, std::vector<double>* cpu) {
    auto start = Clock::now();
    double before = bench::threadCpuMs();
    side(f);
    double n = bench::threadCpuMs() - before;
    double t = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (f <= kWarmup) return;
    ms->push_back(t);
    cpu->push_back(n);
  };
  for (int f = 1; f <= kWarmup + kFrames; ++f) {
    timed(engine, f, &engineMs, &engineCpu);
    timed(direct, f, &directMs, &directCpu);
    timed(sprites, f, &spritesMs, &spritesCpu);
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
  }
  double a = median(engineMs), b = median(directMs);
  std::printf("%d bitmap-font labels re-laid per frame: labels %.3f ms, direct quads %.3f ms, ratio %.3f (%zu quads)\n",
              kLabels, a, b, a / b, quads.size());
  std::printf("  CPU per frame: labels %.3f ms, direct quads %.3f ms, ratio %.3f\n", median(engineCpu),
              median(directCpu), median(engineCpu) / median(directCpu));
  double c = median(spritesMs);
  std::printf("  labels asked for their glyph sprites: %.3f ms, ratio %.3f (CPU ratio %.3f)\n", c, c / b,
              median(spritesCpu) / median(directCpu));
  for (LabelBMFont* label : labels) label->release();
  for (LabelBMFont* label : asked) label->release();
  return 0;
}
