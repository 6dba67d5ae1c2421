// The transform bars and the navigator drawn offscreen at UI scale 1 and 2,
// in the light and the dark style, against the reference images under
// tests/panels/reference/ (QM_UPDATE_REFERENCES=1 writes them instead).
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "controls/settings_lists.h"
#include "controls/ui_icon_manager.h"
#include "panels/widget_brush_control.h"
#include "panels/widget_brush_preview.h"
#include "panels/widget_brush_size.h"
#include "panels/widget_color.h"
#include "panels/widget_color_history.h"
#include "panels/widget_layer.h"
#include "panels/widget_navi.h"
#include "panels/widget_palette.h"
#include "controls/widget_trackbar_simple.h"
#include "canvas_window/widget_transform.h"

#include "tests/support/pinned_fonts.h"
#include "tests/support/reference_image.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Draws panel widgets filled with fixed data and compares each picture with a stored one, once for
// every Look. SetUp() puts the scale, theme, icons and font of the look into application-wide
// state, so a test creates its widgets in its body, after that. shoot() then applies the palette,
// this one for dark looks, and grabs the widget, and name() supplies the picture's name for
// compareWithReference(). TearDown() restores the application-wide state; the tests that borrow
// the default brush, the brush size list or the layer strip's static pointer put those back
// themselves.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    palette.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    return palette;
}

// A panel may differ from its picture in one pixel of 200 (font rendering).
void compareWithReference(const QImage& shot, const QString& name)
{
    // Integer division: a shot of 260 by 200 may differ in 260 pixels, and one of fewer than 200
    // pixels in none.
    compareWithReference(shot, "tests/panels/reference", name, shot.width() * shot.height() / 200);
}

// One combination of UI scale and theme, the parameter each test runs with.
struct Look {
    double scale;
    bool dark;
};

class PanelScreenshotTest : public ::testing::TestWithParam<Look>
{
protected:
    void SetUp() override
    {
        // The main window first: its start applies the stored window style,
        // which would undo the look below.
        theWindowHost();
        ASSERT_TRUE(vask::LoadPinnedFonts());
        // The program's style, which its main window sets, whichever test ran first.
        theWindowHost();
        // The current values are read before the first setter below, otherwise TearDown() would
        // restore the test's own look.
        m_font = QApplication::font();
        m_scale = vask::GetUIScale();
        m_dark = vask::IsDarkTheme();
        vask::SetUIScale(GetParam().scale);
        vask::SetDarkTheme(GetParam().dark);
        // The icons the window style's menu entry picks.
        updateIconStyle(GetParam().dark ? QStringLiteral("fusion dark") : QString());
        QFont font(QStringLiteral("DejaVu Sans"));
        // Has to follow SetUIScale(), since ScaleUI() works with the scale set there. A size in
        // pixels, unlike one in points, does not depend on the screen's resolution.
        font.setPixelSize(vask::ScaleUI(11));
        font.setHintingPreference(QFont::PreferNoHinting);
        QApplication::setFont(font);
    }

    void TearDown() override
    {
        QApplication::setFont(m_font);
        vask::SetUIScale(m_scale);
        vask::SetDarkTheme(m_dark);
        updateIconStyle(QString());
        closeMainCanvases();
    }

    QString name(const char* widget) const
    {
        // The scale is cut to a whole number, as in transform_s2_dark. Looks with scales such as 1
        // and 1.5 would therefore share one picture name.
        return QLatin1String(widget) + QStringLiteral("_s") + QString::number(static_cast<int>(GetParam().scale)) +
               (GetParam().dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
    }

    // The widget in the style's palette at its size, shown and grabbed.
    QImage shoot(QWidget* widget, QSize size)
    {
        // The palette is set on the widget itself in both looks, so the colours do not hang on the
        // one the application happens to have.
        widget->setPalette(GetParam().dark ? darkPalette() : QApplication::style()->standardPalette());
        widget->setAutoFillBackground(true);
        widget->resize(size);
        widget->show();
        // Lets the events queued by the resize and by showing the widget run before the grab.
        QCoreApplication::processEvents();
        return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    // These initial values are what TearDown() applies if SetUp() stops at the font assertion,
    // because googletest calls TearDown() even then.
    QFont m_font;
    double m_scale = 1.0;
    bool m_dark = false;
};

TEST_P(PanelScreenshotTest, TransformBars)
{
    WidgetTransform bar;
    // The width is fixed and the height comes from the bar's own hint, so a change of that hint
    // changes the size of the picture too.
    compareWithReference(shoot(&bar, QSize(vask::ScaleUI(560), bar.sizeHint().height())), name("transform"));
    WidgetTransformMesh mesh;
    compareWithReference(shoot(&mesh, QSize(vask::ScaleUI(640), mesh.sizeHint().height())), name("mesh"));
}

TEST_P(PanelScreenshotTest, NavigatorWithADocument)
{
    openMainCanvas(200, 150);
    WidgetNavi navi;
    QEvent enter(QEvent::Enter);
    // sendEvent() delivers at once and does not take ownership, so the event may live on the stack
    // and the navigator has handled it before updateNavi().
    QCoreApplication::sendEvent(&navi, &enter);
    navi.updateNavi();
    const QImage shot = shoot(&navi, QSize(vask::ScaleUI(260), vask::ScaleUI(200)));
    compareWithReference(shot, name("navi"));
}

TEST_P(PanelScreenshotTest, LayerListWithFoldersMasksAndMarks)
{
    WidgetCanvas* canvas = openMainCanvas(200, 150);
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetView()->GetDoc();
    // Bottom to top: the canvas's layer, a hidden one with a UI colour, an
    // 8-bit layer at half opacity, a clipping locked draft layer, a masked
    // layer inside an open folder, the folder, a closed folder.
    int32_t index = 0;
    // The same index variable is handed by address to every add call below, which builds the stack
    // from the bottom upwards.
    vask::CMangaLayer* hidden = doc->AddLayer32(&index, false, false);
    hidden->SetVisible(false);
    hidden->SetUiColor(0xFFE08040u);
    vask::CMangaLayer* grey = doc->AddLayer8(&index, false, 0);
    grey->SetAlpha(128);
    grey->SetColor(0xFF2060C0u);
    vask::CMangaLayer* clip = doc->AddLayer32(&index, false, false);
    clip->SetClipping(true);
    clip->SetLocked(true);
    clip->SetDraft(true);
    vask::CMangaLayer* masked = doc->AddLayer32(&index, false, false);
    masked->CreateMask(true);
    vask::CMangaLayer* folder = doc->AddFolder(&index, false);
    folder->SetFolderOpen(true);
    // The parent is named by id, so this has to wait until the folder exists, although the layer
    // lies below it.
    masked->SetParentId(folder->GetId());
    vask::CMangaLayer* closed = doc->AddFolder(&index, false);
    closed->SetFolderOpen(false);
    // Runs after the last add and the parent assignment, so the parent indices match the finished
    // stack.
    doc->UpdateParentIndices();
    for (int i = 0; i < doc->GetLayerCount(); ++i) {
        doc->GetLayer(i)->SetName(u"Layer " + QString::number(i).toStdU16String());
        doc->GetLayer(i)->UpdateThumb();
    }
    // Counted from 0 at the bottom, layer 4 is the masked one inside the open folder, so the
    // current row is an indented one.
    doc->SetCurrentLayer(4);
    WidgetLayerList list;
    list.resize(vask::ScaleUI(300), vask::ScaleUI(300));
    list.updateList();
    compareWithReference(shoot(&list, QSize(vask::ScaleUI(300), vask::ScaleUI(300))), name("layer_list"));
}

TEST_P(PanelScreenshotTest, LayerStripButtonBarAndTrackbars)
{
    WidgetCanvas* canvas = openMainCanvas(200, 150);
    vask::CMangaLayer* layer = canvas->mangaCanvas()->GetDoc()->GetLayer(0);
    layer->SetAlpha(160);
    layer->SetLocked(true);
    // The static pointer belongs to the main window's strip. It is saved before a second strip is
    // made and put back only after the block has destroyed that strip, so other tests find the
    // panel's own again.
    WidgetLayerPanel* mainStrip = WidgetLayerPanel::s_instance;
    {
        WidgetLayerPanel strip;
        strip.updateControl();
        compareWithReference(shoot(&strip, QSize(vask::ScaleUI(260), strip.sizeHint().height())),
                             name("layer_strip"));
    }
    WidgetLayerPanel::s_instance = mainStrip;
    WidgetLayerBottom bar;
    bar.updatePanel();
    compareWithReference(shoot(&bar, QSize(vask::ScaleUI(260), bar.sizeHint().height())), name("layer_bar"));

    QWidget bars;
    // The layout is installed on bars, so each widget added to it becomes a child of bars and is
    // deleted along with it.
    auto* column = new QVBoxLayout(&bars);
    auto* simple = new WidgetTrackbarSimple();
    simple->m_model.SetValue(0, 100);
    auto* mapped = new WidgetTrackbarSimple2();
    mapped->m_model.AddMapPoint(0, 1);
    mapped->m_model.AddMapPoint(1, 100);
    // The lower limit is set before the value, so that 70 is placed within the final range of 1 to
    // 100.
    mapped->m_model.SetMinimum(1);
    mapped->m_model.SetValue(70);
    auto* steps = new WidgetTrackbarStep();
    steps->m_model.SetRange(0, 4, 2);
    auto* disabled = new WidgetTrackbarSimple();
    disabled->m_model.m_enabled = false;
    auto* levels = new WidgetLevelTrackbar(3);
    // The casts give the braced list a single element type, which the loop needs to deduce it. Its
    // order is the order of the bars from top to bottom.
    for (QWidget* each : {static_cast<QWidget*>(simple), static_cast<QWidget*>(mapped),
                          static_cast<QWidget*>(steps), static_cast<QWidget*>(disabled),
                          static_cast<QWidget*>(levels)})
        column->addWidget(each);
    compareWithReference(shoot(&bars, QSize(vask::ScaleUI(220), bars.sizeHint().height())), name("trackbars"));
}

// Twelve fixed colours around the hue circle at two values.
std::vector<PaletteEntry> swatchColors()
{
    const uint32_t colors[] = {0xFFFF0000u, 0xFFFF8000u, 0xFFFFFF00u, 0xFF00FF00u, 0xFF00FFFFu, 0xFF0000FFu,
                               0xFFFF00FFu, 0xFF800000u, 0xFF008000u, 0xFF000080u, 0xFF808080u, 0xFFFFFFFFu};
    std::vector<PaletteEntry> entries;
    for (uint32_t c : colors)
        entries.push_back(PaletteEntry{c, u"NONAME"});
    return entries;
}

TEST_P(PanelScreenshotTest, ColourPanels)
{
    theWindowHost();
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    env->SetForeColor(0xFF3080C0u);
    env->SetBackColor(0xFFFFFFFFu);
    WidgetColor color;
    color.updateColor();
    compareWithReference(shoot(&color, QSize(vask::ScaleUI(240), vask::ScaleUI(120))), name("color"));

    WidgetPalette palette;
    // Replaces the colours the widget was created with, so the picture does not depend on a stored
    // palette. updateControl() comes after the data and the selection are in place.
    palette.m_list->m_palettes[0] = swatchColors();
    palette.m_list->m_list.Select(3);
    palette.updateControl();
    compareWithReference(shoot(&palette, QSize(vask::ScaleUI(200), vask::ScaleUI(90))), name("palette"));

    WidgetColorHistory history;
    history.m_list->m_entries = swatchColors();
    history.updateControl();
    compareWithReference(shoot(&history, QSize(vask::ScaleUI(200), vask::ScaleUI(70))), name("history"));
}

TEST_P(PanelScreenshotTest, BrushControlStripAndPreview)
{
    theWindowHost();
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    vask::CBrushInfo* shown = env->GetDefaultBrush();
    // A full copy, because the default brush is edited in place through the pointer below.
    const vask::CBrushInfo saved = *shown;
    // Read before SetBrush() attaches the default brush, so the last line of the test can attach
    // the earlier one again.
    vask::CBrushInfo* attached = env->GetStrokeBrush();
    env->SetBrush(shown);
    shown->m_curR = 12.5;
    shown->m_R = 20.0;
    shown->m_minR = 0.3;
    shown->m_alpha = 0.75;
    shown->m_correction = 45;
    // Clears the brush's own parameters first, so that the strip has just the two set here: one
    // with a range of 0 to 100 and one that is either 0 or 1.
    shown->m_params.Reset();
    shown->m_params.m_count = 2;
    shown->m_params.Set(0, u"Strength", 0, 100, 30);
    shown->m_params.Set(1, u"Switch", 0, 1, 1);
    {
        // The inner block destroys both widgets before the brush gets its old values back, so
        // neither is alive while it changes under them.
        WidgetBrushControl strip;
        strip.updateControl();
        compareWithReference(shoot(&strip, QSize(vask::ScaleUI(240), vask::ScaleUI(200))), name("brush_strip"));
        WidgetBrushPreview preview;
        compareWithReference(shoot(&preview, QSize(vask::ScaleUI(240), vask::ScaleUI(80))), name("brush_preview"));
    }
    *shown = saved;
    env->SetBrush(attached);
}

TEST_P(PanelScreenshotTest, BrushSizeGridAndGammaCurve)
{
    CWindowHost* window = theWindowHost();
    const std::vector<double> saved = window->brushSizeList();
    // The default sizes are set before the grid is created, so a size list changed by the user
    // does not alter the picture. The saved list returns once the shot is taken.
    window->setBrushSizeList(defaultBrushSizes());
    WidgetBrushSize sizes;
    compareWithReference(shoot(&sizes, QSize(vask::ScaleUI(260), vask::ScaleUI(200))), name("brush_size"));
    window->setBrushSizeList(saved);
    WidgetBrushGamma curve;
    curve.setGamma(2.5);
    compareWithReference(shoot(&curve, curve.sizeHint()), name("gamma"));
}

INSTANTIATE_TEST_SUITE_P(Looks, PanelScreenshotTest,
                         ::testing::Values(Look{1.0, false}, Look{1.0, true}, Look{2.0, false}, Look{2.0, true}),
                         [](const ::testing::TestParamInfo<Look>& info) {
                             // Yields names such as Light1 and Dark2. googletest accepts only
                             // letters, digits and underscores here and wants each name once, so
                             // the scale is written as a whole number without a decimal point.
                             return std::string(info.param.dark ? "Dark" : "Light") +
                                    std::to_string(static_cast<int>(info.param.scale));
                         });

} // namespace
