// Writes the images of the preset brushes into the folder named on the
// command line, for the ":/images_brush/" resources: the tip images
// ("bb_*.png", black ink on transparent) and the texture canvases
// ("preset_*.kzp", projects of one 8-bit layer). Everything is drawn here
// with the core's disc fill and a fixed random sequence, so every build
// writes the same files.
//   images_brush_gen <output folder>
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/apng_writer.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_settings_xml.h"
#include "_manga/project/project_xml.h"

#include <QDir>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <algorithm>

namespace {

using namespace vask;

const TPixel32 kInk{0xFF000000u};

// A fixed linear congruential sequence: the same numbers on every machine.
class CTipRandom
{
public:
    explicit CTipRandom(uint32_t seed) : m_state(seed) {}
    // 0 .. 1.
    double Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<double>(m_state >> 8) / static_cast<double>(1u << 24);
    }

private:
    uint32_t m_state;
};

void Disc(CImage32& image, double x, double y, double r, uint32_t opacity = 255)
{
    if (r > 0.0)
        image.BlendDisc(x, y, r, kInk, opacity, true);
}

// Discs along a line, radius r0 at the start to r1 at the end.
void Stroke(CImage32& image, double x0, double y0, double x1, double y1, double r0, double r1)
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    const int steps = std::max(1, static_cast<int>(length / 0.75));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Disc(image, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r0 + (r1 - r0) * t);
    }
}

// A pointed leaf from (x, y) along the angle, of the length and half width.
void Leaf(CImage32& image, double x, double y, double angle, double length, double width)
{
    const double dx = std::cos(angle);
    const double dy = std::sin(angle);
    for (double t = 0.0; t <= 1.0; t += 0.02)
        Disc(image, x + dx * length * t, y + dy * length * t, width * std::sin(t * M_PI));
}

// A star of the point count around (cx, cy), outer radius r.
void Star(CImage32& image, double cx, double cy, double r, int points, double rotation)
{
    Disc(image, cx, cy, r * 0.38);
    for (int i = 0; i < points; ++i) {
        const double a = rotation + i * 2.0 * M_PI / points;
        Stroke(image, cx, cy, cx + r * std::sin(a), cy - r * std::cos(a), r * 0.3, 0.6);
    }
}

void DrawFlatBrush(CImage32& image)
{
    CTipRandom random(11);
    for (int i = 0; i < 90; ++i)
        Disc(image, 6.0 + random.Next() * 52.0, 22.0 + random.Next() * 20.0, 1.0 + random.Next() * 2.5,
             120 + static_cast<uint32_t>(random.Next() * 135));
}

void DrawLeaf(CImage32& image) { Leaf(image, 6.0, 58.0, -M_PI / 4.0, 72.0, 13.0); }

void DrawLeaf2(CImage32& image)
{
    Stroke(image, 32.0, 62.0, 32.0, 8.0, 1.2, 0.6);
    for (int i = 0; i < 4; ++i) {
        const double y = 50.0 - i * 12.0;
        Leaf(image, 32.0, y, -M_PI / 4.0, 22.0 - i * 3.0, 5.0);
        Leaf(image, 32.0, y, -3.0 * M_PI / 4.0, 22.0 - i * 3.0, 5.0);
    }
}

void DrawFlower(CImage32& image)
{
    for (int i = 0; i < 5; ++i)
        Leaf(image, 32.0, 32.0, i * 2.0 * M_PI / 5.0, 28.0, 9.0);
    Disc(image, 32.0, 32.0, 6.0);
}

void DrawParticle(CImage32& image)
{
    for (double r = 30.0; r > 0.0; r -= 2.0)
        Disc(image, 32.0, 32.0, r, 18);
}

void DrawStar(CImage32& image) { Star(image, 32.0, 33.0, 29.0, 5, 0.0); }
void DrawStar2(CImage32& image) { Star(image, 32.0, 32.0, 30.0, 4, 0.0); }

void DrawStar3(CImage32& image)
{
    Star(image, 32.0, 32.0, 30.0, 8, 0.0);
    Disc(image, 32.0, 32.0, 9.0);
}

void DrawStalk(CImage32& image)
{
    Stroke(image, 0.0, 16.0, 128.0, 16.0, 1.5, 1.5);
    for (int i = 0; i < 4; ++i)
        Leaf(image, 16.0 + i * 32.0, 16.0, -M_PI / 5.0, 16.0, 4.0);
}

void DrawStalk2(CImage32& image)
{
    Stroke(image, 0.0, 16.0, 128.0, 16.0, 1.5, 1.5);
    for (int i = 0; i < 4; ++i) {
        Leaf(image, 16.0 + i * 32.0, 16.0, -M_PI / 5.0, 15.0, 4.0);
        Leaf(image, 32.0 + i * 32.0, 16.0, M_PI / 5.0, 15.0, 4.0);
    }
}

void DrawStalk3(CImage32& image)
{
    for (int i = 0; i < 8; ++i)
        Stroke(image, i * 16.0, 16.0 + (i % 2 == 0 ? -6.0 : 6.0), (i + 1) * 16.0, 16.0 + (i % 2 == 0 ? 6.0 : -6.0),
               1.5, 1.5);
}

void DrawArrow(CImage32& image)
{
    Stroke(image, 0.0, 16.0, 104.0, 16.0, 3.0, 3.0);
    for (double t = 0.0; t <= 1.0; t += 0.04)
        Stroke(image, 100.0 + t * 26.0, 2.0 + t * 14.0, 100.0 + t * 26.0, 30.0 - t * 14.0, 0.8, 0.8);
}

// A key fret band.
void DrawRaimon(CImage32& image)
{
    Stroke(image, 0.0, 2.0, 128.0, 2.0, 1.5, 1.5);
    Stroke(image, 0.0, 30.0, 128.0, 30.0, 1.5, 1.5);
    for (int i = 0; i < 4; ++i) {
        const double x = i * 32.0;
        Stroke(image, x + 4.0, 26.0, x + 4.0, 8.0, 1.5, 1.5);
        Stroke(image, x + 4.0, 8.0, x + 24.0, 8.0, 1.5, 1.5);
        Stroke(image, x + 24.0, 8.0, x + 24.0, 20.0, 1.5, 1.5);
        Stroke(image, x + 24.0, 20.0, x + 14.0, 20.0, 1.5, 1.5);
        Stroke(image, x + 14.0, 20.0, x + 14.0, 14.0, 1.5, 1.5);
    }
}

// The program's own mark: a quill over a moss cushion.
void DrawQuillmoss(CImage32& image)
{
    CTipRandom random(7);
    for (int i = 0; i < 40; ++i)
        Disc(image, 8.0 + random.Next() * 48.0, 46.0 + random.Next() * 12.0, 2.0 + random.Next() * 3.0);
    Leaf(image, 22.0, 48.0, -M_PI / 3.0, 44.0, 6.0);
}

void DrawQuillmoss2(CImage32& image)
{
    CTipRandom random(5);
    for (int i = 0; i < 60; ++i)
        Disc(image, random.Next() * 64.0, random.Next() * 64.0, 1.0 + random.Next() * 3.0, 200);
}

void DrawQuillmoss3(CImage32& image)
{
    CTipRandom random(3);
    for (int i = 0; i < 120; ++i)
        Disc(image, random.Next() * 128.0, 10.0 + random.Next() * 20.0, 1.0 + random.Next() * 3.0);
}

// Tips are 64 x 64; the roller tips, strips repeated along the stroke, 128 x 32.
struct TTipFile {
    const char* name;
    void (*draw)(CImage32&);
    bool strip;
};

const TTipFile kTipFiles[] = {
    {"bb_hirafude_rnd.png", DrawFlatBrush, false}, {"bb_leaf.png", DrawLeaf, false},
    {"bb_leaf2.png", DrawLeaf2, false},            {"bb_flower.png", DrawFlower, false},
    {"bb_particle.png", DrawParticle, false},      {"bb_star.png", DrawStar, false},
    {"bb_star2.png", DrawStar2, false},            {"bb_star3.png", DrawStar3, false},
    {"bb_stalk.png", DrawStalk, true},             {"bb_stalk2.png", DrawStalk2, true},
    {"bb_stalk3.png", DrawStalk3, true},           {"bb_arrow.png", DrawArrow, true},
    {"bb_ramen.png", DrawRaimon, true},            {"bb_quillmoss.png", DrawQuillmoss, false},
    {"bb_quillmoss2.png", DrawQuillmoss2, false},  {"bb_quillmoss3.png", DrawQuillmoss3, true},
};

// ---- texture canvases: 8-bit values 0 (no ink) .. 255 ----

const int32_t kCanvasSide = 256;

using TCanvasValue = uint8_t (*)(int32_t x, int32_t y, CTipRandom& random);

uint8_t Clamp8(double v)
{
    return static_cast<uint8_t>(std::min(255.0, std::max(0.0, v)));
}

// A woven canvas: crossing threads every 4 pixels, with grain.
uint8_t CanvasWeave(int32_t x, int32_t y, CTipRandom& random)
{
    const double warp = std::sin(x * M_PI / 2.0) * ((y / 4) % 2 == 0 ? 1.0 : -1.0);
    return Clamp8(128.0 + 70.0 * warp + 40.0 * (random.Next() - 0.5));
}

// Cloth: finer, softer threads in both directions.
uint8_t CanvasCloth(int32_t x, int32_t y, CTipRandom& random)
{
    const double threads = std::sin(x * M_PI / 3.0) + std::sin(y * M_PI / 3.0);
    return Clamp8(128.0 + 45.0 * threads + 30.0 * (random.Next() - 0.5));
}

uint8_t CanvasNoise(int32_t, int32_t, CTipRandom& random)
{
    return Clamp8(random.Next() * 256.0);
}

// Coarser noise: the mean of a few draws, so values gather in the middle.
uint8_t CanvasNoise2(int32_t, int32_t, CTipRandom& random)
{
    return Clamp8((random.Next() + random.Next() + random.Next()) * 256.0 / 3.0);
}

// Sketchbook paper: soft grain with a slight diagonal tooth.
uint8_t CanvasSketch(int32_t x, int32_t y, CTipRandom& random)
{
    const double tooth = std::sin((x + y) * M_PI / 5.0);
    return Clamp8(150.0 + 35.0 * tooth + 90.0 * (random.Next() - 0.5));
}

struct TCanvasFile {
    const char* name;
    TCanvasValue value;
};

const TCanvasFile kCanvasFiles[] = {
    {"preset_canvas.kzp", CanvasWeave}, {"preset_cloth.kzp", CanvasCloth},
    {"preset_noise.kzp", CanvasNoise},  {"preset_noise2.kzp", CanvasNoise2},
    {"preset_sketch.kzp", CanvasSketch},
};

// The moment every canvas is stamped with, so the files stay the same.
int64_t FixedCanvasClock()
{
    return 1767225600;
}

bool WriteCanvas(const QString& path, TCanvasValue value)
{
    TDocEnv env;
    CMangaDoc doc(&env);
    doc.Clear(kCanvasSide, kCanvasSide);
    CMangaLayer* layer = AddLayerOfKind(doc, 2);
    if (layer == nullptr)
        return false;
    CTipRandom random(1);
    for (int32_t y = 0; y < kCanvasSide; ++y) {
        for (int32_t x = 0; x < kCanvasSide; ++x)
            layer->m_image8.SetPixel(x, y, TPixel8{value(x, y, random)});
    }
    TProjectSaveInfo info;
    return SaveProject(doc, FromQString(path), info);
}

bool WriteTip(const QString& path, const TTipFile& tip)
{
    CImage32 image(tip.strip ? 128 : 64, tip.strip ? 32 : 64);
    image.Fill(TPixel32{0});
    tip.draw(image);
    return SavePng(FromQString(path), image);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: images_brush_gen <output folder>\n");
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "images_brush_gen: cannot make %s\n", argv[1]);
        return 1;
    }
    SetProjectClock(FixedCanvasClock);
    for (const TTipFile& tip : kTipFiles) {
        if (!WriteTip(out + QLatin1String(tip.name), tip)) {
            std::fprintf(stderr, "images_brush_gen: cannot write %s\n", tip.name);
            return 1;
        }
    }
    for (const TCanvasFile& canvas : kCanvasFiles) {
        if (!WriteCanvas(out + QLatin1String(canvas.name), canvas.value)) {
            std::fprintf(stderr, "images_brush_gen: cannot write %s\n", canvas.name);
            return 1;
        }
    }
    return 0;
}
