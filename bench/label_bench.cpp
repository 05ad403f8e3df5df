// Re-rendering a text label against drawing the same text with pango and cairo directly, on the
// headless surface, in one run: a LabelTTF of "Score 000000" in DejaVu Sans 24 given a new score
// every frame (the same size each time) against a pango layout shown into a cairo surface of the
// text's size and uploaded into one texture. The frames of the two sides are interleaved; printed
// are the medians per frame and the ratio (engine / direct).
#include <GLES2/gl2.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <string>

#include "bench/FrameBench.h"
#include "tessera/base/PoolManager.h"
#include "tessera/config/Configuration.h"
#include "tessera/labels/LabelTTF.h"
#include "tessera/shaders/ccGLStateCache.h"
#include "tessera/textures/Texture2D.h"

using namespace tessera;

namespace {

constexpr int kWarmup = 10;
constexpr int kFrames = 300;
constexpr double kFontPixels = 24;

std::string scoreText(int f) {
    char text[32];
    std::snprintf(text, sizeof text, "Score %06d", (f * 7919) % 1000000);
    return text;
}

// The direct side: a layout in one font, measured, drawn into a fresh surface and uploaded.
class DirectText {
public:
    DirectText() {
        fontMap_ = pango_cairo_font_map_new();
        context_ = pango_font_map_create_context(fontMap_);
        desc_ = pango_font_description_from_string("DejaVu Sans");
        pango_font_description_set_absolute_size(desc_, kFontPixels * PANGO_SCALE);
        glGenTextures(1, &texture_);
    }
    ~DirectText() {
        glDeleteTextures(1, &texture_);
        pango_font_description_free(desc_);
        g_object_unref(context_);
        g_object_unref(fontMap_);
    }

    void render(const std::string& text) {
        PangoLayout* layout = pango_layout_new(context_);
        pango_layout_set_font_description(layout, desc_);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        ccGLBindTexture2D(texture_);
        if (w != width_ || h != height_) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            width_ = w;
            height_ = h;
        }
        // Cairo's stride is a multiple of four bytes, so rows are contiguous at 4 bytes a pixel.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, cairo_image_surface_get_data(surface));
        cairo_surface_destroy(surface);
        g_object_unref(layout);
    }

private:
    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;
    PangoFontDescription* desc_ = nullptr;
    GLuint texture_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace

int main() {
    bench::HeadlessScreen screen(64, 64);  // small: the per-frame clear stays out of the figures
    if (!screen.ok()) return 1;
    Configuration::getInstance()->collectGLCapabilities();

    Retained<LabelTTF> label(LabelTTF::create(scoreText(0).c_str(), "DejaVu Sans", static_cast<float>(kFontPixels)));
    PoolManager::sharedPoolManager()->getCurrentPool()->clear();
    DirectText direct;
    auto engine = [&](int f) { label->setString(scoreText(f + 1).c_str()); };
    auto raw = [&](int f) { direct.render(scoreText(f + 1)); };
    auto [engineMs, directMs] = bench::perFrame(engine, raw, kWarmup, kFrames);
    std::printf("label re-render: LabelTTF %.3f ms, pango + cairo directly %.3f ms, ratio %.2f (%u renders)\n",
                engineMs, directMs, engineMs / directMs, label->getTextureRenderCount());
    return 0;
}
