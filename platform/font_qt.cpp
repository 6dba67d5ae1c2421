#include "platform/font_qt.h"

#include "_manga/core/text_encoding.h"
#include "platform/font_fallback.h"
#include "platform/font_vertical_hb.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRect>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace vask {

// A face that stands in for characters the handle's face lacks, at the
// handle's size.
struct TFallbackFace {
    QString m_family;
    QRawFont m_raw;
    std::unique_ptr<CVerticalShaper> m_shaper;
};

class CFontHandle {
public:
    QFont m_qfont;
    QRawFont m_raw;
    TTextMetric m_metric;
    bool m_vertical = false;
    bool m_antiAlias = false;
    bool m_underline = false;
    bool m_strikeOut = false;
    // Below the baseline (underline) and above it (strike-out), in pixels.
    int32_t m_underlineOffset = 0;
    int32_t m_underlineSize = 1;
    int32_t m_strikeOffset = 0;
    int32_t m_strikeSize = 1;
    std::unique_ptr<CVerticalShaper> m_shaper;
    // The fallback faces met so far and the one each character missing
    // from the face is drawn with (-1: none has it). A handle is used by
    // one thread, so drawing may fill them.
    mutable std::vector<std::unique_ptr<TFallbackFace>> m_fallbacks;
    mutable QHash<char32_t, int> m_fallbackOf;
};

namespace {

// Cell height of a height of 0.
const int32_t kDefaultFontHeight = 16;
// Em heights of the stock fonts.
const int32_t kDefaultGuiFontEm = 11;
const int32_t kSystemFontEm = 13;

// Windows face names and the installed families that stand in for them,
// the first installed one taken.
struct TFaceSubstitute {
    const char16_t* m_windowsName;
    const char16_t* m_installed[2];
};

const TFaceSubstitute kFaceSubstitutes[] = {
    {u"MS UI Gothic", {u"IPAGothic", u"IPAPGothic"}},
    {u"MS Gothic", {u"IPAGothic", u"IPAPGothic"}},
    {u"\xFF2D\xFF33 \x30B4\x30B7\x30C3\x30AF", {u"IPAGothic", u"IPAPGothic"}},
    {u"MS PGothic", {u"IPAPGothic", u"IPAGothic"}},
    {u"\xFF2D\xFF33 \xFF30\x30B4\x30B7\x30C3\x30AF", {u"IPAPGothic", u"IPAGothic"}},
    {u"Meiryo", {u"IPAPGothic", u"IPAGothic"}},
    {u"Meiryo UI", {u"IPAPGothic", u"IPAGothic"}},
    {u"Yu Gothic", {u"IPAPGothic", u"IPAGothic"}},
    {u"Yu Gothic UI", {u"IPAPGothic", u"IPAGothic"}},
    {u"MS Mincho", {u"IPAMincho", u"IPAGothic"}},
    {u"MS PMincho", {u"IPAPMincho", u"IPAPGothic"}},
    {u"Yu Mincho", {u"IPAPMincho", u"IPAPGothic"}},
    {u"Arial", {u"DejaVu Sans", nullptr}},
    {u"Segoe UI", {u"DejaVu Sans", nullptr}},
    {u"Tahoma", {u"DejaVu Sans", nullptr}},
    {u"Verdana", {u"DejaVu Sans", nullptr}},
    {u"Microsoft Sans Serif", {u"DejaVu Sans", nullptr}},
    {u"MS Sans Serif", {u"DejaVu Sans", nullptr}},
    {u"MS Shell Dlg", {u"DejaVu Sans", nullptr}},
    {u"MS Shell Dlg 2", {u"DejaVu Sans", nullptr}},
    {u"Times New Roman", {u"DejaVu Serif", nullptr}},
    {u"Georgia", {u"DejaVu Serif", nullptr}},
    {u"Courier New", {u"DejaVu Sans Mono", nullptr}},
    {u"Consolas", {u"DejaVu Sans Mono", nullptr}},
};

bool HasGuiApplication()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

uint16_t ReadBigEndian16(const QByteArray& table, int offset)
{
    return static_cast<uint16_t>((static_cast<uint8_t>(table[offset]) << 8) | static_cast<uint8_t>(table[offset + 1]));
}

// The face's Windows ascent and descent and its strike-out line, in font
// units; the raw font's own metrics where the OS/2 table is missing.
struct TFaceUnits {
    double m_winAscent = 0;
    double m_winDescent = 0;
    double m_strikeSize = 0;
    double m_strikePosition = 0;
};

TFaceUnits GetFaceUnits(const QRawFont& raw)
{
    TFaceUnits units;
    const QByteArray os2 = raw.fontTable("OS/2");
    const double toUnits = raw.unitsPerEm() / raw.pixelSize();
    if (os2.size() >= 78) {
        units.m_strikeSize = ReadBigEndian16(os2, 26);
        units.m_strikePosition = static_cast<int16_t>(ReadBigEndian16(os2, 28));
        units.m_winAscent = ReadBigEndian16(os2, 74);
        units.m_winDescent = ReadBigEndian16(os2, 76);
    }
    if (units.m_winAscent + units.m_winDescent <= 0) {
        units.m_winAscent = raw.ascent() * toUnits;
        units.m_winDescent = raw.descent() * toUnits;
    }
    if (units.m_winAscent + units.m_winDescent <= 0)
        units.m_winAscent = raw.unitsPerEm();
    if (units.m_strikeSize <= 0) {
        units.m_strikeSize = raw.lineThickness() * toUnits;
        units.m_strikePosition = units.m_winAscent / 3;
    }
    return units;
}

int32_t RoundToInt(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

// Sizes the raw font for the height and fills the metrics.
void ApplyHeight(CFontHandle& font, int32_t height)
{
    const TFaceUnits units = GetFaceUnits(font.m_raw);
    const double upem = font.m_raw.unitsPerEm();
    const double cellUnits = units.m_winAscent + units.m_winDescent;
    double em = 0;
    TTextMetric& metric = font.m_metric;
    if (height > 0) {
        em = height * upem / cellUnits;
        metric.m_height = height;
        metric.m_ascent = RoundToInt(height * units.m_winAscent / cellUnits);
        metric.m_descent = height - metric.m_ascent;
    } else {
        em = -height;
        metric.m_ascent = RoundToInt(units.m_winAscent * em / upem);
        metric.m_descent = RoundToInt(units.m_winDescent * em / upem);
        metric.m_height = metric.m_ascent + metric.m_descent;
    }
    font.m_raw.setPixelSize(em);
    font.m_qfont.setPixelSize(std::max(1, RoundToInt(em)));
    const double toPixels = em / upem;
    font.m_underlineOffset = RoundToInt(font.m_raw.underlinePosition());
    font.m_underlineSize = std::max(1, RoundToInt(font.m_raw.lineThickness()));
    font.m_strikeSize = std::max(1, RoundToInt(units.m_strikeSize * toPixels));
    font.m_strikeOffset = RoundToInt(units.m_strikePosition * toPixels);
}

int32_t ClampHeight(int32_t height)
{
    if (height == 0)
        return kDefaultFontHeight;
    return std::max(-kMaxFontHeight, std::min(kMaxFontHeight, height));
}

uint32_t GlyphOf(const QRawFont& raw, char32_t c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0;
    const uint c4 = static_cast<uint>(c);
    const QString s = QString::fromUcs4(&c4, 1);
    const QVector<quint32> glyphs = raw.glyphIndexesForString(s);
    return glyphs.isEmpty() ? 0 : glyphs[0];
}

// Whether a 1-bit image's pixel is set.
bool MonoBit(const uchar* row, int x, bool leastFirst)
{
    const int shift = leastFirst ? (x & 7) : 7 - (x & 7);
    return ((row[x >> 3] >> shift) & 1) != 0;
}

// The coverage of a 1-bit glyph image (unsmoothed text), read by its bits:
// a palette entry is ink when it is light and opaque enough (Qt's glyph
// images are white ink on clear or on black); without a palette a set bit
// is ink. Qt's own conversion would take every opaque entry as ink.
QImage MonoCoverage(const QImage& mono)
{
    uchar levels[2] = {0, 255};
    if (mono.colorCount() == 2) {
        for (int i = 0; i < 2; ++i) {
            const QRgb entry = mono.color(i);
            levels[i] = qAlpha(entry) * qGray(entry) >= 128 * 255 ? 255 : 0;
        }
    }
    const bool leastFirst = mono.format() == QImage::Format_MonoLSB;
    QImage map(mono.size(), QImage::Format_Alpha8);
    for (int y = 0; y < mono.height(); ++y) {
        const uchar* bits = mono.constScanLine(y);
        uchar* row = map.scanLine(y);
        for (int x = 0; x < mono.width(); ++x)
            row[x] = levels[MonoBit(bits, x, leastFirst) ? 1 : 0];
    }
    return map;
}

// Glyphs whose coverage would hold more pixels than this are filled from
// their outline, only in the part that may show: a glyph of a large font may
// be far larger than the image drawn into.
const double kMaxWholeGlyphPixels = double(1 << 22);
// Those glyphs are filled in squares of this side on a grid from the
// glyph's corner, so that a pixel comes out the same whichever part of the
// glyph is drawn.
const int kGlyphSquare = 512;

// The anti-aliased coverage of the outline (its origin the glyph origin) in
// the square (relative to the glyph origin), as the alpha of the image.
QImage FillOutlineSquare(const QPainterPath& outline, const QRect& square)
{
    QImage filled(square.size(), QImage::Format_ARGB32_Premultiplied);
    if (filled.isNull())
        return filled;
    filled.fill(Qt::transparent);
    QPainter painter(&filled);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.translate(-square.x(), -square.y());
    painter.drawPath(outline);
    painter.end();
    return filled;
}

// The coverage of the part of the glyph's box (both relative to the glyph
// origin), filled from its outline square by square.
QImage OutlineCoverage(const QRawFont& raw, uint32_t glyph, const QRect& box, const QRect& part)
{
    QPainterPath outline = raw.pathForGlyph(glyph);
    outline.setFillRule(Qt::WindingFill);
    QImage coverage(part.size(), QImage::Format_Alpha8);
    if (coverage.isNull())
        return coverage;
    coverage.fill(0);
    const int firstX = box.x() + (part.x() - box.x()) / kGlyphSquare * kGlyphSquare;
    const int firstY = box.y() + (part.y() - box.y()) / kGlyphSquare * kGlyphSquare;
    for (int sy = firstY; sy <= part.bottom(); sy += kGlyphSquare) {
        for (int sx = firstX; sx <= part.right(); sx += kGlyphSquare) {
            const QRect square = QRect(sx, sy, kGlyphSquare, kGlyphSquare) & box;
            const QImage filled = FillOutlineSquare(outline, square);
            if (filled.isNull())
                continue;
            const QRect common = square & part;
            for (int y = common.top(); y <= common.bottom(); ++y) {
                const QRgb* src = reinterpret_cast<const QRgb*>(filled.constScanLine(y - square.y())) +
                                  (common.x() - square.x());
                uchar* dst = coverage.scanLine(y - part.y()) + (common.x() - part.x());
                for (int x = 0; x < common.width(); ++x)
                    dst[x] = static_cast<uchar>(qAlpha(src[x]));
            }
        }
    }
    return coverage;
}

// The glyph's coverage, 0..255 per pixel, with the position of its top-left
// pixel relative to the glyph origin; every pixel on or off when not
// anti-aliased. A glyph of more than kMaxWholeGlyphPixels pixels gives only
// the part within visible (relative to the glyph origin).
QImage GlyphCoverage(const QRawFont& raw, bool antiAlias, uint32_t glyph, const QRect& visible, int32_t& left,
                     int32_t& top)
{
    const QRectF bounds = raw.boundingRect(glyph);
    left = RoundToInt(bounds.x());
    top = RoundToInt(bounds.y());
    QImage map;
    if (bounds.width() * bounds.height() > kMaxWholeGlyphPixels) {
        const QRect box(QPoint(left, top), QPoint(static_cast<int>(std::ceil(bounds.right())) - 1,
                                                  static_cast<int>(std::ceil(bounds.bottom())) - 1));
        const QRect part = box & visible;
        if (part.isEmpty())
            return QImage();
        left = part.x();
        top = part.y();
        map = OutlineCoverage(raw, glyph, box, part);
    } else {
        map = raw.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing);
        if (map.isNull())
            return map;
        if (map.format() == QImage::Format_Mono || map.format() == QImage::Format_MonoLSB)
            return MonoCoverage(map);
        map = map.convertToFormat(QImage::Format_Alpha8);
    }
    if (!antiAlias) {
        for (int y = 0; y < map.height(); ++y) {
            uchar* row = map.scanLine(y);
            for (int x = 0; x < map.width(); ++x)
                row[x] = row[x] >= 128 ? 255 : 0;
        }
    }
    return map;
}

// The coverage turned a quarter turn counter-clockwise.
QImage TurnCounterClockwise(const QImage& map)
{
    QImage turned(map.height(), map.width(), QImage::Format_Alpha8);
    const int w = map.width();
    for (int y = 0; y < map.height(); ++y) {
        const uchar* row = map.constScanLine(y);
        for (int x = 0; x < w; ++x)
            turned.scanLine(w - 1 - x)[y] = row[x];
    }
    return turned;
}

uint8_t BlendChannel(uint32_t d, uint32_t s, uint32_t a)
{
    return static_cast<uint8_t>((d * (255 - a) + s * a + 127) / 255);
}

// Source-over of the colour at the coverage into a 32-bit pixel.
void BlendPixel32(uint32_t& pixel, QRgb colour, uint32_t a, QImage::Format format)
{
    const uint32_t b = BlendChannel(pixel & 0xFF, qBlue(colour), a);
    const uint32_t g = BlendChannel((pixel >> 8) & 0xFF, qGreen(colour), a);
    const uint32_t r = BlendChannel((pixel >> 16) & 0xFF, qRed(colour), a);
    uint32_t alpha = 0xFF;
    if (format == QImage::Format_ARGB32)
        alpha = a + ((pixel >> 24) * (255 - a) + 127) / 255;
    pixel = alpha << 24 | r << 16 | g << 8 | b;
}

// The palette entry nearest to the colour.
int NearestIndex(const QImage& image, QRgb colour)
{
    const QVector<QRgb> table = image.colorTable();
    int best = 0;
    int bestDistance = INT32_MAX;
    for (int i = 0; i < table.size(); ++i) {
        const int dr = qRed(table[i]) - qRed(colour);
        const int dg = qGreen(table[i]) - qGreen(colour);
        const int db = qBlue(table[i]) - qBlue(colour);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// The image a painter draws into when it is a plain, unclipped raster
// target reached by a whole-pixel translation; null otherwise.
QImage* DirectTarget(QPainter* dc, int32_t& dx, int32_t& dy)
{
    if (dc->device() == nullptr || dc->device()->devType() != QInternal::Image || dc->hasClipping())
        return nullptr;
    const QTransform t = dc->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return nullptr;
    dx = static_cast<int32_t>(t.dx());
    dy = static_cast<int32_t>(t.dy());
    QImage* image = static_cast<QImage*>(dc->device());
    switch (image->format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return image;
    default:
        return nullptr;
    }
}

// The part of the painter's coordinates its device shows, with two pixels
// more on every side for a filtered draw; everything when no device or
// transform tells.
QRect PainterArea(QPainter* dc)
{
    const QTransform t = dc->deviceTransform();
    if (dc->device() == nullptr || !t.isInvertible())
        return QRect(QPoint(-(1 << 29), -(1 << 29)), QPoint(1 << 29, 1 << 29));
    return t.inverted().mapRect(QRect(0, 0, dc->device()->width(), dc->device()->height())).adjusted(-2, -2, 2, 2);
}

// Paints the colour through the coverage with its top-left pixel at (x, y).
void PaintCoverage(QPainter* dc, const QImage& coverage, int32_t x, int32_t y, QRgb colour)
{
    int32_t dx = 0;
    int32_t dy = 0;
    QImage* target = DirectTarget(dc, dx, dy);
    if (target == nullptr) {
        // Only the part of the glyph that lands on the device is coloured: a
        // glyph of a large font may be far larger than the image drawn into.
        const QRect part = QRect(0, 0, coverage.width(), coverage.height()) & PainterArea(dc).translated(-x, -y);
        if (part.isEmpty())
            return;
        QImage coloured(part.size(), QImage::Format_ARGB32);
        for (int row = 0; row < part.height(); ++row) {
            const uchar* src = coverage.constScanLine(part.y() + row) + part.x();
            QRgb* dst = reinterpret_cast<QRgb*>(coloured.scanLine(row));
            for (int col = 0; col < part.width(); ++col)
                dst[col] = qRgba(qRed(colour), qGreen(colour), qBlue(colour), src[col]);
        }
        dc->drawImage(x + part.x(), y + part.y(), coloured);
        return;
    }
    x += dx;
    y += dy;
    const int x0 = std::max(0, -x);
    const int x1 = std::min(coverage.width(), target->width() - x);
    const int y0 = std::max(0, -y);
    const int y1 = std::min(coverage.height(), target->height() - y);
    const QImage::Format format = target->format();
    const bool mono = format == QImage::Format_Mono || format == QImage::Format_MonoLSB;
    const int index = mono ? NearestIndex(*target, colour) : 0;
    for (int row = y0; row < y1; ++row) {
        const uchar* src = coverage.constScanLine(row);
        if (mono) {
            for (int col = x0; col < x1; ++col)
                if (src[col] >= 128)
                    target->setPixel(x + col, y + row, static_cast<uint>(index));
            continue;
        }
        uint32_t* dst = reinterpret_cast<uint32_t*>(target->scanLine(y + row)) + x;
        for (int col = x0; col < x1; ++col) {
            const uint32_t a = src[col];
            if (a == 255)
                dst[col] = 0xFF000000u | (colour & 0xFFFFFFu);
            else if (a != 0)
                BlendPixel32(dst[col], colour, a, format);
        }
    }
}

// A full-coverage bar (underline, strike-out), made only where it may show.
void PaintBar(QPainter* dc, int32_t x, int32_t y, int32_t w, int32_t h, QRgb colour)
{
    if (w <= 0 || h <= 0)
        return;
    const QRect part = QRect(x, y, w, h) & PainterArea(dc);
    if (part.isEmpty())
        return;
    QImage bar(part.size(), QImage::Format_Alpha8);
    bar.fill(255);
    PaintCoverage(dc, bar, part.x(), part.y(), colour);
}

// Family lookups go through fontconfig on every call; their answers are kept
// until the installed or application fonts change.
struct TFamilyCache {
    std::mutex m_mutex;
    QHash<QString, bool> m_installed;
};

TFamilyCache& FamilyCache()
{
    static TFamilyCache s_cache;
    return s_cache;
}

// The family answers and the fallback lists are forgotten whenever the
// installed or application fonts change.
void WatchFontChanges()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        QObject::connect(qApp, &QGuiApplication::fontDatabaseChanged, [] {
            ForgetFallbackLists();
            std::lock_guard<std::mutex> lock(FamilyCache().m_mutex);
            FamilyCache().m_installed.clear();
        });
    });
}

bool IsInstalledFamily(const QString& family)
{
    WatchFontChanges();
    TFamilyCache& cache = FamilyCache();
    {
        std::lock_guard<std::mutex> lock(cache.m_mutex);
        const auto found = cache.m_installed.constFind(family);
        if (found != cache.m_installed.constEnd())
            return found.value();
    }
    // Asked without the lock: the font database may report a change meanwhile.
    const bool installed = QFontDatabase().hasFamily(family);
    std::lock_guard<std::mutex> lock(cache.m_mutex);
    cache.m_installed.insert(family, installed);
    return installed;
}

// The index of the handle's fallback face of the family, made at the
// handle's size and style at its first use; its font is not valid when the
// family cannot be loaded.
int FallbackFaceIndex(const CFontHandle& font, const QString& family)
{
    for (size_t i = 0; i < font.m_fallbacks.size(); ++i)
        if (font.m_fallbacks[i]->m_family == family)
            return static_cast<int>(i);
    QFont qfont(font.m_qfont);
    qfont.setFamily(family);
    std::unique_ptr<TFallbackFace> face(new TFallbackFace);
    face->m_family = family;
    face->m_raw = QRawFont::fromFont(qfont);
    if (face->m_raw.isValid() && face->m_raw.unitsPerEm() > 0) {
        face->m_raw.setPixelSize(font.m_raw.pixelSize());
        if (font.m_vertical)
            face->m_shaper.reset(new CVerticalShaper(face->m_raw));
    }
    font.m_fallbacks.push_back(std::move(face));
    return static_cast<int>(font.m_fallbacks.size()) - 1;
}

// The index of the first fallback face that has the character; -1 when
// none has it.
int FindFallbackFace(const CFontHandle& font, char32_t c)
{
    WatchFontChanges();
    for (const QString& family : FallbackFamiliesFor(font.m_qfont.family(), c)) {
        const int index = FallbackFaceIndex(font, family);
        if (GlyphOf(font.m_fallbacks[static_cast<size_t>(index)]->m_raw, c) != 0)
            return index;
    }
    return -1;
}

// The face a character is drawn from, with its vertical shaper in a
// vertical handle: the handle's own, or where that lacks the character the
// first face of its fallback list that has it; the own face (its missing
// glyph) for a lone surrogate and when no face has the character.
struct TCharFace {
    const QRawFont* m_raw = nullptr;
    const CVerticalShaper* m_shaper = nullptr;
};

TCharFace FaceFor(const CFontHandle& font, char32_t c)
{
    const TCharFace own{&font.m_raw, font.m_shaper.get()};
    if (GlyphOf(font.m_raw, c) != 0 || (c >= 0xD800 && c <= 0xDFFF))
        return own;
    auto found = font.m_fallbackOf.constFind(c);
    if (found == font.m_fallbackOf.constEnd())
        found = font.m_fallbackOf.insert(c, FindFallbackFace(font, c));
    if (found.value() < 0)
        return own;
    const TFallbackFace& face = *font.m_fallbacks[static_cast<size_t>(found.value())];
    return TCharFace{&face.m_raw, face.m_shaper.get()};
}

void DrawVerticalGlyph(QPainter* dc, const CFontHandle& font, char32_t c, int32_t x, int32_t y, QRgb colour)
{
    const TCharFace face = FaceFor(font, c);
    TVerticalGlyph glyph;
    if (!face.m_shaper->Shape(c, glyph))
        return;
    // Upright, the origin lies at (across, down) from the cell's top-left,
    // the column being the cell height wide; turned, the upright pixel (u, v)
    // from the origin lands on (x + down + v, turn - u).
    const int32_t across = RoundToInt(font.m_metric.m_height / 2.0 + glyph.m_offsetX);
    const int32_t down = RoundToInt(glyph.m_offsetY);
    const int32_t turn = y + font.m_metric.m_height - 1 - across;
    const QRect area = PainterArea(dc);
    const QRect visible(QPoint(turn - area.bottom(), area.left() - x - down),
                        QPoint(turn - area.top(), area.right() - x - down));
    int32_t left = 0;
    int32_t top = 0;
    const QImage map = GlyphCoverage(*face.m_raw, font.m_antiAlias, glyph.m_glyph, visible, left, top);
    if (map.isNull())
        return;
    PaintCoverage(dc, TurnCounterClockwise(map), x + down + top, turn - left - (map.width() - 1), colour);
}

CFontHandle* MakeFontHandle(const TLogFont& desc, const QString& family, bool vertical)
{
    QFont qfont(family);
    qfont.setBold(desc.m_bold);
    qfont.setItalic(desc.m_italic);
    qfont.setUnderline(desc.m_underline);
    qfont.setStrikeOut(desc.m_strikeOut);
    qfont.setPixelSize(64);
    const int aa = desc.m_antiAlias ? QFont::PreferAntialias | QFont::NoSubpixelAntialias : QFont::NoAntialias;
    qfont.setStyleStrategy(static_cast<QFont::StyleStrategy>(aa | QFont::NoFontMerging));
    std::unique_ptr<CFontHandle> font(new CFontHandle);
    font->m_raw = QRawFont::fromFont(qfont);
    if (!font->m_raw.isValid() || font->m_raw.unitsPerEm() <= 0)
        return nullptr;
    font->m_qfont = qfont;
    font->m_vertical = vertical;
    font->m_antiAlias = desc.m_antiAlias;
    font->m_underline = desc.m_underline;
    font->m_strikeOut = desc.m_strikeOut;
    ApplyHeight(*font, ClampHeight(desc.m_height));
    if (vertical)
        font->m_shaper.reset(new CVerticalShaper(font->m_raw));
    return font.release();
}

} // namespace

WString ResolveFaceName(const WString& face)
{
    const bool vertical = !face.empty() && face[0] == u'@';
    const WString name = vertical ? face.substr(1) : face;
    const QString qname = ToQString(name);
    if (!HasGuiApplication() || IsInstalledFamily(qname))
        return face;
    for (const TFaceSubstitute& sub : kFaceSubstitutes) {
        if (QString::compare(qname, QString::fromUtf16(sub.m_windowsName), Qt::CaseInsensitive) != 0)
            continue;
        for (const char16_t* candidate : sub.m_installed) {
            if (candidate != nullptr && IsInstalledFamily(QString::fromUtf16(candidate)))
                return (vertical ? WString(u"@") : WString()) + candidate;
        }
    }
    return face;
}

bool FaceHasCharacters(const WString& face, const std::u32string& characters)
{
    const WString resolved = ResolveFaceName(face);
    const bool vertical = !resolved.empty() && resolved[0] == u'@';
    return FamilyHasCharacters(ToQString(vertical ? resolved.substr(1) : resolved), characters);
}

CFontHandle* CreateFontHandle(const TLogFont& desc)
{
    if (desc.m_faceName.empty() || !HasGuiApplication())
        return nullptr;
    const WString resolved = ResolveFaceName(desc.m_faceName);
    const bool vertical = resolved[0] == u'@';
    return MakeFontHandle(desc, ToQString(vertical ? resolved.substr(1) : resolved), vertical);
}

CFontHandle* CreateStockFontHandle(int32_t stock)
{
    if (!HasGuiApplication())
        return nullptr;
    TLogFont desc;
    desc.m_antiAlias = true;
    desc.m_height = stock == STOCK_FONT_SYSTEM ? -kSystemFontEm : -kDefaultGuiFontEm;
    desc.m_bold = stock == STOCK_FONT_SYSTEM;
    desc.m_faceName = FromQString(QGuiApplication::font().family());
    return MakeFontHandle(desc, QGuiApplication::font().family(), false);
}

CFontHandle* CreateFontHandleFromPainter(const QPainter* dc)
{
    if (dc == nullptr || !HasGuiApplication())
        return nullptr;
    const QFont font = dc->font();
    TLogFont desc;
    desc.m_height = font.pixelSize() > 0 ? -font.pixelSize() : -RoundToInt(font.pointSizeF() * 96.0 / 72.0);
    desc.m_bold = font.weight() >= QFont::Bold;
    desc.m_italic = font.italic();
    desc.m_underline = font.underline();
    desc.m_strikeOut = font.strikeOut();
    desc.m_antiAlias = (font.styleStrategy() & QFont::NoAntialias) == 0;
    return MakeFontHandle(desc, font.family(), false);
}

void DeleteFontHandle(CFontHandle* font)
{
    delete font;
}

TTextMetric GetFontTextMetric(const CFontHandle& font)
{
    return font.m_metric;
}

bool GetCharCellWidth(const CFontHandle& font, char32_t c, int32_t& width)
{
    width = 0;
    const TCharFace face = FaceFor(font, c);
    if (font.m_vertical) {
        TVerticalGlyph glyph;
        if (!face.m_shaper->Shape(c, glyph))
            return false;
        width = RoundToInt(glyph.m_advance);
        return true;
    }
    const QVector<QPointF> advances = face.m_raw->advancesForGlyphIndexes(QVector<quint32>{GlyphOf(*face.m_raw, c)});
    if (advances.isEmpty())
        return false;
    width = RoundToInt(advances[0].x());
    return true;
}

void DrawCharCell(QPainter* dc, const CFontHandle& font, char32_t c, int32_t x, int32_t y, int32_t width)
{
    if (dc == nullptr)
        return;
    const QRgb colour = dc->pen().color().rgb();
    const int32_t baseline = y + font.m_metric.m_ascent;
    if (font.m_vertical) {
        DrawVerticalGlyph(dc, font, c, x, y, colour);
    } else {
        int32_t left = 0;
        int32_t top = 0;
        const QRawFont& raw = *FaceFor(font, c).m_raw;
        const QImage map =
            GlyphCoverage(raw, font.m_antiAlias, GlyphOf(raw, c), PainterArea(dc).translated(-x, -baseline), left, top);
        if (!map.isNull())
            PaintCoverage(dc, map, x + left, baseline + top, colour);
    }
    if (font.m_underline)
        PaintBar(dc, x, baseline + font.m_underlineOffset, width, font.m_underlineSize, colour);
    if (font.m_strikeOut)
        PaintBar(dc, x, baseline - font.m_strikeOffset, width, font.m_strikeSize, colour);
}

QFont SelectFontHandle(QPainter* dc, const CFontHandle& font)
{
    const QFont old = dc->font();
    dc->setFont(font.m_qfont);
    return old;
}

void RestorePainterFont(QPainter* dc, const QFont& old)
{
    dc->setFont(old);
}

Qt::BGMode SetTransparentBackground(QPainter* dc)
{
    const Qt::BGMode old = dc->backgroundMode();
    dc->setBackgroundMode(Qt::TransparentMode);
    return old;
}

void RestoreBackgroundMode(QPainter* dc, Qt::BGMode mode)
{
    dc->setBackgroundMode(mode);
}

void SetTextColour(QPainter* dc, uint32_t rgb)
{
    dc->setPen(QColor(static_cast<QRgb>(rgb | 0xFF000000u)));
}

std::vector<TFontFaceRecord> EnumerateFontFaces(int32_t charSet)
{
    std::vector<TFontFaceRecord> faces;
    if (!HasGuiApplication())
        return faces;
    QFontDatabase database;
    for (const QString& family : database.families()) {
        if (!database.isSmoothlyScalable(family))
            continue;
        const bool japanese = database.writingSystems(family).contains(QFontDatabase::Japanese);
        if (charSet == FONT_CHARSET_SHIFTJIS && !japanese)
            continue;
        const QStringList styles = database.styles(family);
        TFontFaceRecord face;
        face.m_family = FromQString(family);
        face.m_style = styles.isEmpty() ? WString(u"Regular") : FromQString(styles.front());
        face.m_script = japanese ? WString(u"Japanese") : WString(u"Western");
        face.m_charSet = japanese ? FONT_CHARSET_SHIFTJIS : FONT_CHARSET_ANSI;
        faces.push_back(face);
        if (japanese) {
            face.m_family = u"@" + face.m_family;
            faces.push_back(face);
        }
    }
    return faces;
}

} // namespace vask
