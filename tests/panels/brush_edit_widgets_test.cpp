// test-program: own (makes its own Qt application object, one per process)
// The brush editor's stroke preview, its pressure page frame, the parameter
// captions by brush type and the texture list of the texture folder.
#include "_manga/brush/brush_info.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "dialogs/dialog_brush_edit_captions.h"
#include "panels/dialog_brush_edit_preview.h"
#include "text/text_tables.h"
#include "panels/widget_brush_control.h"

#include "tests/support/window_test_main.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sizes are compared first, so the loops never read outside the smaller picture. The whole 32-bit
// value counts, so two pixels that differ in alpha alone are different.
bool samePixels(const vask::CImage32& a, const vask::CImage32& b)
{
    if (a.m_width != b.m_width || a.m_height != b.m_height)
        return false;
    for (int y = 0; y < a.m_height; ++y)
        for (int x = 0; x < a.m_width; ++x)
            if (a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v)
                return false;
    return true;
}

// The target takes the source's size before the pixels go in, so an empty image can be passed.
void copyPixels(const vask::CImage32& from, vask::CImage32& to)
{
    to.Resize(from.m_width, from.m_height);
    to.Copy(from);
}

// Drawing the same brush twice must give equal pixels, so nothing random or left over from the
// previous stroke may enter the picture. The change of size from 20 to 4 then shows that an update
// really redraws.
TEST(BrushEditPreviewTest, TheSameBrushDrawsTheSamePictureAndBlocksDrawNothing)
{
    WidgetBrushEditPreview preview;
    EXPECT_EQ(preview.sizeHint(), QSize(300, 120));
    EXPECT_EQ(preview.renderImage().m_width, 300);
    EXPECT_EQ(preview.renderImage().m_height, 100);
    vask::CBrushInfo brush;
    brush.SetSize(20, true);
    preview.updateBrushPreview(&brush);
    vask::CImage32 first;
    copyPixels(preview.renderImage(), first);
    preview.updateBrushPreview(&brush);
    EXPECT_TRUE(samePixels(first, preview.renderImage()));
    brush.SetSize(4, true);
    preview.updateBrushPreview(&brush);
    EXPECT_FALSE(samePixels(first, preview.renderImage()));

    WidgetBrushEditPreview block;
    // With index 0 an update leaves the picture alone, even for a brush that the preview above has
    // just drawn.
    block.m_index = 0;
    vask::CImage32 before;
    copyPixels(block.renderImage(), before);
    block.updateBrushPreview(&brush);
    EXPECT_TRUE(samePixels(before, block.renderImage()));
}

TEST(BrushEditPressureTest, FramesTheCurve)
{
    WidgetBrushEditPressure page;
    EXPECT_EQ(page.sizeHint(), QSize(350, 50));
    EXPECT_EQ(page.contentsMargins(), QMargins(4, 4, 4, 4));
    // As a child of the page, the curve is shown inside it and deleted with it by Qt.
    EXPECT_EQ(page.m_curve->parentWidget(), &page);
}

// ---- the pressure gamma control ----

int g_gammaCalls = 0;

// The callback carries no argument or state, so the count lives in a global. A test sets it to
// zero before the calls it wants to count.
void countGammaCall()
{
    ++g_gammaCalls;
}

// Calls the handlers directly instead of going through Qt's event delivery, so positions outside
// the control reach them too. The height is fixed at 20, and a type not listed is sent as a double
// click. The held buttons are those after the event, so a release of the only button passes none.
void sendGammaMouse(WidgetBrushGamma& control, QEvent::Type type, double x, Qt::MouseButton button,
                    Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(x, 20), button, held, Qt::NoModifier);
    switch (type) {
    case QEvent::MouseButtonPress: control.mousePressEvent(&event); break;
    case QEvent::MouseMove: control.mouseMoveEvent(&event); break;
    case QEvent::MouseButtonRelease: control.mouseReleaseEvent(&event); break;
    default: control.mouseDoubleClickEvent(&event); break;
    }
}

// A full click is expected to raise the call count by one, not by one for each of its two events.
void clickGamma(WidgetBrushGamma& control, double x)
{
    sendGammaMouse(control, QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton);
    sendGammaMouse(control, QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton);
}

// The mask drops the alpha byte and leaves the three colour bytes.
bool isBlack(const vask::CImage32& image, int x, int y)
{
    return (image.GetPixel(x, y).m_v & 0xFFFFFFu) == 0;
}

// The middle column stands for 1.0, and the right half rises evenly to 4.0: at width 140, x = 105
// gives (105 - 70) * 3 / 70 + 1 = 2.5. The left end gives 0.2.
TEST(BrushGammaTest, ClicksAndDragsMapTheColumnToTheGamma)
{
    WidgetBrushGamma control;
    control.setCallback(&countGammaCall);
    EXPECT_EQ(control.sizeHint(), QSize(140, 140));
    EXPECT_EQ(control.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    control.resize(140, 140);
    control.show();
    // The pixel checks below use coordinates of a 140 pixel image, so the test stops here at any
    // other width.
    ASSERT_EQ(control.image().m_width, 140);
    g_gammaCalls = 0;
    // A fresh control has had no double click to swallow the first release.
    clickGamma(control, 0.4);
    EXPECT_DOUBLE_EQ(control.gamma(), 0.2);
    EXPECT_EQ(g_gammaCalls, 1);
    clickGamma(control, 70);
    EXPECT_EQ(control.gamma(), 1.0);
    // The diagonal: column j at height j, the axes faint.
    EXPECT_TRUE(isBlack(control.image(), 35, 139 - 35));
    // Image rows grow downwards, so height h is row 139 - h.
    EXPECT_TRUE(isBlack(control.image(), 100, 139 - 100));
    EXPECT_FALSE(isBlack(control.image(), 35, 139 - 100));
    // This point is on the middle row, away from the curve, where only a faint axis may show.
    EXPECT_FALSE(isBlack(control.image(), 35, 70));
    // The end value belongs to x = 140, one past the last column: 70 * 3 / 70 + 1 = 4.
    clickGamma(control, 140);
    EXPECT_DOUBLE_EQ(control.gamma(), 4.0);
    clickGamma(control, 105);
    EXPECT_DOUBLE_EQ(control.gamma(), 2.5);
    EXPECT_EQ(g_gammaCalls, 4);

    // Drags past either end keep the end values; only a held left button drags.
    sendGammaMouse(control, QEvent::MouseButtonPress, 70, Qt::LeftButton, Qt::LeftButton);
    sendGammaMouse(control, QEvent::MouseMove, -40, Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(control.gamma(), 0.2);
    sendGammaMouse(control, QEvent::MouseMove, 900, Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(control.gamma(), 4.0);
    // With the right button held as well, the move is ignored; x = 70 would otherwise have brought
    // the gamma back to 1.0.
    sendGammaMouse(control, QEvent::MouseMove, 70, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_DOUBLE_EQ(control.gamma(), 4.0);
    sendGammaMouse(control, QEvent::MouseButtonRelease, 900, Qt::LeftButton, Qt::NoButton);
    EXPECT_DOUBLE_EQ(control.gamma(), 4.0);

    // A right release reports the value unchanged.
    g_gammaCalls = 0;
    // Column 10 is far from the one for 4.0, so an unchanged value shows that the position was not
    // used.
    sendGammaMouse(control, QEvent::MouseButtonRelease, 10, Qt::RightButton, Qt::NoButton);
    EXPECT_DOUBLE_EQ(control.gamma(), 4.0);
    EXPECT_EQ(g_gammaCalls, 1);

    // A double click resets; the release that ends it changes and reports nothing.
    sendGammaMouse(control, QEvent::MouseButtonDblClick, 10, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(control.gamma(), 1.0);
    sendGammaMouse(control, QEvent::MouseButtonRelease, 10, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(control.gamma(), 1.0);
    // The one call is still that of the right release, so the double click itself reports nothing
    // either.
    EXPECT_EQ(g_gammaCalls, 1);

    // An odd width gives slightly more than 4 at its right end.
    control.resize(141, 141);
    // Half of 141 is 70 in whole numbers, which leaves 71 steps on the right: 71 * 3 / 70 + 1 is
    // about 4.04. The limit is thus on the column, not on the gamma.
    clickGamma(control, 141);
    EXPECT_DOUBLE_EQ(control.gamma(), 71 * 3.0 / 70 + 1.0);
}

// From 0.8 to 1.2, both ends included, the number stands alone; 1.21 and 0.79 are the first
// two-decimal values to get a word.
TEST(BrushGammaTest, TheTextNamesHardAndSoftCurvesOnly)
{
    struct Case {
        double gamma;
        const char* text;
    } const cases[] = {
        {1.0, "1.00"}, {0.8, "0.80"}, {1.2, "1.20"}, {1.21, "1.21 (Hard)"}, {4.0, "4.00 (Hard)"},
        {0.79, "0.79 (Soft)"}, {0.2, "0.20 (Soft)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidgetBrushGamma::valueText(c.gamma), QLatin1String(c.text)) << c.gamma;
}

// Owns the labels and hands them out as the pointer array that the caption function takes. The
// pointers lead into the same object, so they are valid only while it lives.
struct CaptionSet {
    QLabel labels[kBrushParamCaptions];
    QLabel* pointers[kBrushParamCaptions];
    CaptionSet()
    {
        for (int i = 0; i < kBrushParamCaptions; ++i) {
            // A text unique to each slot tells an untouched caption from one that was set.
            labels[i].setText(QStringLiteral("stored %1").arg(i));
            pointers[i] = &labels[i];
        }
    }
};

TEST(BrushParamCaptionsTest, TypesSetTheirCaptionsAndKeepTheRest)
{
    struct Case { int type, slot, textId; const char* suffix; int tooltipId; };
    const Case cases[] = {
        {vask::kBrushEdge, 0, 34, " (%)", 0},   {vask::kBrushEdge2, 0, 34, " (px)", 0},
        {vask::kBrushEdge2, 1, 69, "", 0},      {vask::kBrushErase, 0, 100, "", 0},
        {vask::kBrushBitmap, 3, 42, "", 55},    {vask::kBrushBitmap, 8, 67, "", 0},
        {vask::kBrushBitmapWc, 6, 54, "", 56},  {vask::kBrushScatter, 8, 28, "", 0},
        {vask::kBrushRoller, 4, 45, "", 58},    {vask::kBrushRoller, 5, 46, "", 57},
    };
    for (const Case& c : cases) {
        // A new set for each case, so that no caption or tooltip of an earlier type can satisfy
        // the check.
        CaptionSet set;
        vask::CBrushInfo brush;
        brush.SetType(c.type);
        setBrushParamCaptions(brush, set.pointers);
        EXPECT_EQ(set.labels[c.slot].text(), textBrushEdit(c.textId) + QLatin1String(c.suffix)) << c.type;
        // Zero means that the case makes no claim about the tooltip.
        if (c.tooltipId != 0) {
            EXPECT_EQ(set.labels[c.slot].toolTip(), textBrushEdit(c.tooltipId)) << c.type;
        }
    }
    // The checks above look up their expected text by id; this one ties id 34 to its actual words.
    EXPECT_EQ(textBrushEdit(34) + QLatin1String(" (%)"), QStringLiteral("Edge Width (%)"));

    // Slots the table leaves empty, and types without a row, keep the stored names.
    struct Kept { int type, slot; };
    // Edge changes slot 0 in the cases above, yet its slot 2 must stay as stored.
    const Kept kept[] = {{vask::kBrushEdge, 2}, {vask::kBrushScatterMix, 6}, {vask::kBrushPen, 0}, {vask::kBrushMix, 1}};
    for (const Kept& k : kept) {
        CaptionSet set;
        vask::CBrushInfo brush;
        brush.SetType(k.type);
        setBrushParamCaptions(brush, set.pointers);
        EXPECT_EQ(set.labels[k.slot].text(), QStringLiteral("stored %1").arg(k.slot)) << k.type;
    }
}

TEST(TextureListTest, ListsPngAndProjectFilesAfterTheEmptyRow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The upper-case extension must be accepted, while the other two files must be left out.
    for (const char* name : {"Paper.PNG", "paper.jpg", "notes.txt"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder whose name ends like a picture must not be listed.
    QDir(folder.path()).mkdir(QStringLiteral("sub.png"));
    // The texture folder is a setting shared by the whole process, so the old value is kept to be
    // put back at the end.
    const vask::WString saved = vask::GetBrushTextureFolder();
    vask::SetBrushTextureFolder(vask::FromQString(folder.path() + QLatin1Char('/')));

    // Both lists start with an old entry to show that filling replaces the content instead of
    // adding to it.
    QStringList names{QStringLiteral("old")};
    QComboBox combo;
    combo.addItem(QStringLiteral("old"));
    fillTextureList(names, &combo, QStringLiteral("en:"));
    // The empty name pairs with the "---" row, so a combo row and its name have the same index.
    EXPECT_EQ(names, (QStringList{QString(), QStringLiteral("Paper.PNG")}));
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("---"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Paper.PNG"));

    // A folder that does not exist leaves just the empty row, and Paper.PNG from the previous fill
    // must go.
    vask::SetBrushTextureFolder(vask::FromQString(folder.filePath(QStringLiteral("missing/"))));
    fillTextureList(names, &combo, QStringLiteral("en:"));
    EXPECT_EQ(names, QStringList{QString()});
    EXPECT_EQ(combo.count(), 1);
    vask::SetBrushTextureFolder(saved);
}

} // namespace

// Qt needs its application object before the first widget, so the widgets above are created inside
// the tests and not as globals.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
