// Writes the default brush set, the brush files of the "brush_preset"
// folder, into the folder named on the command line. Every brush is built
// here from the preset records of the brush model; the tip images are drawn
// with the core's disc fill and the scripts are the texts below.
//   brush_preset_gen <output folder>
#include "_manga/brush/brush_file.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_presets.h"
#include "_manga/core/file.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/format/apng_writer.h"
#include "_manga/image/image.h"
#include "panels/brush_presets.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

using namespace vask;

using TPresetFunc = void (*)(CBrushInfo&, const WString&);

// Tip images drawn for the image brushes.
enum TTip { kNoTip, kTipDisc, kTipStar, kTipLeaf, kTipDots };
// Script texts of the script brushes.
enum TScript { kNoScript, kScriptDots, kScriptMirror };

// Indexed by TTip, so the names must stay in the order of the enumerators. Slot 0 only fills the
// place of kNoTip: WriteMaterials starts at kTipDisc and MakeBrush skips kNoTip.
const char* const kTipFiles[] = {"", "preset_tip_disc.png", "preset_tip_star.png", "preset_tip_leaf.png",
                                 "preset_tip_dots.png"};
// Indexed by TScript in the same way; MakeBrush tests for kNoScript before it reads a name.
const char* const kScriptFiles[] = {"", "preset_dots.bs", "preset_mirror.bs"};

// The width is multiplied by p, so a width of 12 at p = 0.5 passes 6 for both sizes of the
// ellipse.
const char kDotsScript[] = R"(-- Round dots in the foreground colour, sized by pressure.
function default_size()
  return 12
end

function main(x, y, p)
  local w = bs_width() * p
  local r, g, b = bs_fore()
  bs_ellipse(x, y, w, w, 0, r, g, b, 255)
end
)";

// The second ellipse sits at canvas width minus x: on a canvas 1000 wide, a dab at 300 is repeated
// at 700, and one at 500 lands on itself.
const char kMirrorScript[] = R"(-- The stroke and its mirror image about the canvas's vertical centre line.
function default_size()
  return 6
end

function main(x, y, p)
  local w = bs_width() * p
  local r, g, b = bs_fore()
  bs_ellipse(x, y, w, w, 0, r, g, b, 255)
  bs_ellipse(bs_canvas_width() - x, y, w, w, 0, r, g, b, 255)
end
)";

// One brush of the set: the preset it starts from, a size (0 keeps the
// preset's), pressure to size, and its tip or script.
struct TPresetFile {
    // Null in the script entries, which MakeBrush finishes before it would call this.
    TPresetFunc preset;
    // Like pressWidth and tip, this has no effect in an entry that names a script.
    double size;
    bool pressWidth;
    TTip tip;
    TScript script;
};

// The position of a row matters: main writes row i under the i-th name of defaultBrushFiles().
// Inserting, removing or moving a row therefore gives other brushes to all the names from there
// on, unless that list changes in step.
const TPresetFile kPresetFiles[] = {
    {PresetPen, 4, true, kNoTip, kNoScript},             {PresetPen, 7, true, kNoTip, kNoScript},
    {PresetPen, 10, true, kNoTip, kNoScript},            {PresetPen, 15, true, kNoTip, kNoScript},
    {PresetPen, 20, true, kNoTip, kNoScript},            {PresetPen, 50, true, kNoTip, kNoScript},
    {PresetPen, 10, false, kNoTip, kNoScript},           {PresetPenFade, 0, true, kNoTip, kNoScript},
    {PresetEraser, 0, true, kNoTip, kNoScript},          {PresetPencil, 8, true, kNoTip, kNoScript},
    {PresetPenFade, 6, true, kNoTip, kNoScript},         {PresetPenFade, 14, true, kNoTip, kNoScript},
    {PresetPen, 8, true, kNoTip, kNoScript},             {PresetPencil, 5, true, kNoTip, kNoScript},
    {nullptr, 0, true, kNoTip, kScriptDots},             {PresetPencilCanvas, 20, true, kNoTip, kNoScript},
    {PresetPenFade, 9, true, kNoTip, kNoScript},         {PresetPen, 3, false, kNoTip, kNoScript},
    {PresetWatercolor, 30, true, kNoTip, kNoScript},     {PresetAirBrush, 20, true, kNoTip, kNoScript},
    {PresetPencil, 0, true, kNoTip, kNoScript},          {PresetPencilCanvas, 0, true, kNoTip, kNoScript},
    {PresetPencilSketch, 0, true, kNoTip, kNoScript},    {PresetPencilSketch, 16, true, kNoTip, kNoScript},
    {PresetAirBrush, 0, true, kNoTip, kNoScript},        {PresetAirBrushLarge, 0, true, kNoTip, kNoScript},
    {PresetWatercolor, 0, true, kNoTip, kNoScript},      {PresetWatercolorBleeding, 0, true, kNoTip, kNoScript},
    {PresetFlatBrush, 60, true, kTipLeaf, kNoScript},    {PresetWatercolor, 120, true, kNoTip, kNoScript},
    {PresetWatercolorBleeding, 100, true, kNoTip, kNoScript}, {PresetWatercolor, 50, true, kNoTip, kNoScript},
    {PresetFlatBrush, 0, true, kTipLeaf, kNoScript},     {PresetMix, 20, true, kNoTip, kNoScript},
    {PresetMix2, 30, true, kNoTip, kNoScript},           {PresetMix, 0, true, kNoTip, kNoScript},
    {PresetMix, 60, true, kNoTip, kNoScript},            {PresetMix2, 0, true, kNoTip, kNoScript},
    {PresetMix2, 40, true, kNoTip, kNoScript},           {PresetFlatBrush, 30, true, kTipDisc, kNoScript},
    {PresetMix, 50, true, kNoTip, kNoScript},            {PresetMix2, 50, true, kNoTip, kNoScript},
    {PresetAirBrushLarge, 150, true, kNoTip, kNoScript}, {PresetFlatBrush, 80, true, kTipLeaf, kNoScript},
    {PresetWatercolorBleeding, 40, true, kNoTip, kNoScript}, {PresetPencilCanvas, 30, true, kNoTip, kNoScript},
    {PresetParticle, 60, true, kTipDots, kNoScript},     {PresetParticle, 90, true, kTipDots, kNoScript},
    {PresetParticle, 70, true, kTipDisc, kNoScript},     {PresetParticle, 80, true, kTipDisc, kNoScript},
    {PresetStalk, 40, true, kTipDots, kNoScript},        {PresetParticle, 0, true, kTipDisc, kNoScript},
    {PresetFlower, 0, true, kTipDots, kNoScript},        {PresetParticle, 50, true, kTipStar, kNoScript},
    {PresetStar, 30, true, kTipDisc, kNoScript},         {PresetStar2, 0, true, kTipStar, kNoScript},
    {PresetStar2, 40, true, kTipStar, kNoScript},        {PresetStar3, 0, true, kTipStar, kNoScript},
    {PresetStar3, 20, true, kTipStar, kNoScript},        {PresetBlur, 0, true, kNoTip, kNoScript},
    {PresetSmudge, 0, true, kNoTip, kNoScript},          {PresetMix, 0, true, kNoTip, kNoScript},
    {PresetEdgePen, 0, true, kNoTip, kNoScript},         {PresetEdgePen2, 0, true, kNoTip, kNoScript},
    {PresetEdgePen, 15, false, kNoTip, kNoScript},       {nullptr, 0, true, kNoTip, kScriptMirror},
    {nullptr, 0, true, kNoTip, kScriptMirror},           {nullptr, 0, true, kNoTip, kScriptMirror},
    {nullptr, 0, true, kNoTip, kScriptDots},             {PresetParticle, 20, true, kTipDisc, kNoScript},
    {PresetLeaf, 0, true, kTipLeaf, kNoScript},          {PresetLeaf2, 60, true, kTipLeaf, kNoScript},
    {PresetStalk, 0, true, kTipDots, kNoScript},         {PresetStalk2, 0, true, kTipDots, kNoScript},
    {PresetStalk3, 0, true, kTipLeaf, kNoScript},        {PresetRoller, 30, true, kTipDisc, kNoScript},
    {PresetArrow, 0, true, kTipStar, kNoScript},         {PresetRoller, 40, true, kTipDots, kNoScript},
    {PresetRoller, 50, true, kTipLeaf, kNoScript},       {PresetRoller, 60, true, kTipLeaf, kNoScript},
    {PresetFlower, 40, true, kTipStar, kNoScript},       {PresetBitmap, 60, true, kTipDots, kNoScript},
    {PresetRoller, 20, true, kTipDisc, kNoScript},       {PresetBitmap, 40, true, kTipStar, kNoScript},
    {PresetBitmap, 30, true, kTipDots, kNoScript},       {PresetBitmap, 30, true, kTipLeaf, kNoScript},
    {PresetBitmap, 80, true, kTipStar, kNoScript},       {PresetStar, 60, true, kTipStar, kNoScript},
    {PresetRoller, 40, true, kTipStar, kNoScript},       {PresetRoller, 15, true, kTipDots, kNoScript},
    {nullptr, 0, true, kNoTip, kScriptDots},             {PresetPattern, 0, true, kTipDots, kNoScript},
    {PresetRoller, 50, true, kTipDisc, kNoScript},       {PresetRoller, 25, true, kTipLeaf, kNoScript},
    {PresetFlower, 60, true, kTipStar, kNoScript},       {PresetFlower, 70, true, kTipDisc, kNoScript},
    {PresetLeaf2, 0, true, kTipLeaf, kNoScript},         {PresetPattern, 40, true, kTipDisc, kNoScript},
    {PresetRaimon, 0, true, kTipDisc, kNoScript},        {PresetBitmap, 100, true, kTipStar, kNoScript},
};
// This checks the table alone. The list of file names lives elsewhere and has to hold the same 100
// entries, because main takes its loop bound from that list and its index into this table.
static_assert(sizeof(kPresetFiles) / sizeof(kPresetFiles[0]) == 100, "one entry per file of the set");

const TPixel32 kTipInk{0xFF000000u};

// Draws one tip as black discs on a 64 x 64 image with its centre at (32, 32). The numbers below
// keep each shape inside the image, so changing a radius or an offset means checking the edges
// again.
void DrawTip(TTip tip, CImage32& image)
{
    const double c = 32.0;
    image.Resize(64, 64);
    // Discs are blended over what is already there, so the image is cleared first.
    image.Fill(TPixel32{0});
    switch (tip) {
    case kTipDisc:
        image.BlendDisc(c, c, 28.0, kTipInk, 255, true);
        break;
    case kTipStar:
        image.BlendDisc(c, c, 10.0, kTipInk, 255, true);
        // Five arms, 72 degrees apart; sine for x and minus cosine for y make the first one point
        // up. Along an arm r runs 10, 13 .. 28 while the discs shrink from about 4.3 to 1.3, so
        // the tip reaches about 29.3 from the centre, within the 32 available.
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2.0 * M_PI / 5.0;
            for (double r = 10.0; r < 30.0; r += 3.0)
                image.BlendDisc(c + r * std::sin(a), c - r * std::cos(a), 6.0 - r / 6.0, kTipInk, 255, true);
        }
        break;
    case kTipLeaf:
        // 25 discs down the centre line; the cosine makes the radius 12 in the middle and tapers
        // it to almost 0 at both ends, which gives the pointed shape.
        for (double y = -24.0; y <= 24.0; y += 2.0)
            image.BlendDisc(c, c + y, 12.0 * std::cos(y / 24.0 * M_PI / 2.0), kTipInk, 255, true);
        break;
    case kTipDots:
        // The remainders scatter the dots without a random source, so they fall the same way on
        // each run. Offsets stay within 0..43 and radii within 4..6, which keeps the dots between
        // 4 and 59. For i = 1 the centre is (33, 47) and the radius 5.
        for (int i = 0; i < 7; ++i)
            image.BlendDisc(10.0 + (i * 23) % 44, 10.0 + (i * 37) % 44, 4.0 + i % 3, kTipInk, 255, true);
        break;
    case kNoTip:
        break;
    }
}

bool WriteText(const QString& path, const char* text)
{
    QFile file(path);
    // An existing file is emptied first, and the text is written up to its terminating 0, so a
    // script must not contain one.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) >= 0;
}

// The tips and scripts the brushes refer to, in the work folder.
bool WriteMaterials(const QString& work)
{
    // Relies on the tips being numbered without gaps from kTipDisc to kTipDots; a tip added after
    // kTipDots needs a new upper bound.
    for (int tip = kTipDisc; tip <= kTipDots; ++tip) {
        // The 1 x 1 size is only a start, as DrawTip resizes the image.
        CImage32 image(1, 1);
        DrawTip(static_cast<TTip>(tip), image);
        if (!SavePng(FromQString(work + QLatin1String(kTipFiles[tip])), image))
            return false;
    }
    return WriteText(work + QLatin1String(kScriptFiles[kScriptDots]), kDotsScript) &&
           WriteText(work + QLatin1String(kScriptFiles[kScriptMirror]), kMirrorScript);
}

// Turns a table row into a brush in one of two ways: a script entry only gets the program type and
// its script, any other runs its preset function and then adjusts the result.
CBrushInfo MakeBrush(const TPresetFile& entry)
{
    CBrushInfo brush;
    if (entry.script != kNoScript) {
        brush.SetTypeProgram();
        brush.m_params.m_count = 0;
        // Only the bare file name is stored; the folder is handed to WriteBrushFile separately.
        brush.m_params.m_scriptFile = FromQString(QLatin1String(kScriptFiles[entry.script]));
        return brush;
    }
    // The preset runs first so that the size, pressure and tip from the table have the last word.
    entry.preset(brush, u"");
    if (entry.size > 0)
        brush.SetSize(entry.size, true);
    // Assigned in both directions, so false also switches off pressure that the preset may have
    // enabled. The two PresetPen rows of size 10 differ in this alone.
    brush.m_unified.m_blocks[0].m_sizeControl.m_enabled[kInputPressure] = entry.pressWidth;
    // Without a tip in the table, whatever the preset set up stays.
    if (entry.tip != kNoTip)
        brush.m_unified.m_blocks[0].GetTipAt(0).m_file = FromQString(QLatin1String(kTipFiles[entry.tip]));
    return brush;
}

} // namespace

// Exit codes: 0 when the whole set is written, 1 when writing fails, 2 for a wrong command line.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: brush_preset_gen <output folder>\n");
        return 2;
    }
    // File names are appended to this string directly, hence the closing slash.
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    const QString work = out + QStringLiteral("_materials/");
    // Creating the work folder also creates the output folder above it. The tips and scripts have
    // to be in place before the loop, since the brushes refer to them by name.
    if (!QDir().mkpath(work) || !WriteMaterials(work)) {
        std::fprintf(stderr, "brush_preset_gen: cannot write into %s\n", argv[1]);
        return 1;
    }
    SetBrushScriptFolder(FromQString(work));
    const QStringList& files = defaultBrushFiles();
    for (int i = 0; i < files.size(); ++i) {
        const CBrushInfo brush = MakeBrush(kPresetFiles[i]);
        // The work folder is passed for both folder arguments because WriteMaterials puts tips and
        // scripts side by side.
        if (!WriteBrushFile(FromQString(out + files[i]), brush, FromQString(work), FromQString(work))) {
            // The first failure ends the run; brushes written so far and the work folder stay on
            // disk.
            std::fprintf(stderr, "brush_preset_gen: cannot write %s\n", files[i].toLocal8Bit().constData());
            return 1;
        }
    }
    // Deletes the folder with everything in it, so nothing worth keeping belongs under that name.
    // This has to wait until the last brush is written.
    QDir(work).removeRecursively();
    return 0;
}
