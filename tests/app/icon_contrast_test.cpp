// test-program: own (makes its own Qt application object and switches the application's style)
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/layer/manga_settings.h"
#include "app/main_window.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "controls/ui_icon_manager.h"
#include "host/app_context.h"

#include "tests/support/colour_contrast.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QCheckBox>
#include <QMdiArea>
#include <QMenu>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QVBoxLayout>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// In either window style every icon the program tracks for its tool column,
// option bars and panel buttons stands out from the background the style
// paints behind it by a relative-luminance contrast of 3:1 at least.
namespace {

double contrast(const QColor& a, const QColor& b)
{
    return vask::ColourContrast(a.rgb(), b.rgb());
}

// The mean colour of the icon's solid pixels (alpha of one half or more);
// invalid for an icon without any.
QColor ink(const QImage& icon)
{
    const QImage image = icon.convertToFormat(QImage::Format_ARGB32);
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 128)
                continue;
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++count;
        }
    }
    if (count == 0)
        return QColor();
    return QColor(static_cast<int>(r / count), static_cast<int>(g / count), static_cast<int>(b / count));
}

void chooseStyle(MainWindow& window, const QString& name)
{
    auto* menu = window.findChild<QMenu*>(QStringLiteral("menu_Style"));
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        if (action->data().toString() == name)
            action->trigger();
    }
    QCoreApplication::processEvents();
}

TEST(IconContrastTest, EveryTrackedIconStandsOutInBothStyles)
{
    MainWindow window;
    window.show();
    for (const QString style : {QStringLiteral("Fusion dark"), QStringLiteral("Default")}) {
        chooseStyle(window, style);
        int measured = 0;
        for (QAction* action : window.findChildren<QAction*>()) {
            const QString path = UIIconManager::instance()->iconPath(action);
            if (path.isEmpty() || action->icon().isNull())
                continue;
            const QColor colour = ink(action->icon().pixmap(24, 24).toImage());
            if (!colour.isValid())
                continue;
            const QList<QWidget*> shown = action->associatedWidgets();
            const QWidget* host = shown.isEmpty() ? &window : shown.front();
            const QColor background = host->palette().color(host->backgroundRole());
            ++measured;
            EXPECT_GE(contrast(colour, background), 3.0)
                << style.toStdString() << " " << path.toStdString() << " ink " << colour.name().toStdString()
                << " on " << background.name().toStdString();
        }
        EXPECT_GT(measured, 40) << style.toStdString();
    }
}

// The strongest contrast of a pixel of the rectangle against the colour.
double inkContrast(const QImage& image, const QRect& rect, const QColor& background)
{
    double best = 1.0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), background));
    return best;
}

// In either style an unticked check box or radio button shows its box (3:1
// against the panel behind it) and its caption (4.5:1), and the workspace
// without a canvas and around the page keeps the style's lightness: the
// style's text colour stands out from it (3:1).
TEST(IconContrastTest, UntickedBoxesAndTheWorkspaceStandOutInBothStyles)
{
    MainWindow window;
    window.show();
    QWidget panel(&window, Qt::Window);
    auto* layout = new QVBoxLayout(&panel);
    auto* check = new QCheckBox(QStringLiteral("Protect Alpha"));
    auto* radio = new QRadioButton(QStringLiteral("Vertical"));
    layout->addWidget(check);
    layout->addWidget(radio);
    panel.show();
    for (const QString style : {QStringLiteral("Fusion dark"), QStringLiteral("Default")}) {
        chooseStyle(window, style);
        const QColor background = panel.palette().color(QPalette::Window);
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(check), static_cast<QAbstractButton*>(radio)}) {
            QStyleOptionButton option;
            option.initFrom(button);
            const bool isCheck = button == check;
            const QRect box = button->style()->subElementRect(
                isCheck ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
            const QRect caption = button->style()->subElementRect(
                isCheck ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
            const QImage shot = button->grab().toImage();
            EXPECT_GE(inkContrast(shot, box, background), 3.0)
                << style.toStdString() << " " << button->text().toStdString() << " box";
            EXPECT_GE(inkContrast(shot, caption.intersected(shot.rect()), background), 4.5)
                << style.toStdString() << " " << button->text().toStdString() << " caption";
        }
        const bool dark = style.contains(QLatin1String("dark"));
        const QColor text = dark ? QColor(Qt::white) : QColor(Qt::black);
        const QColor workspace = window.widgetCentral()->mdiArea()->background().color();
        EXPECT_GE(contrast(workspace, text), 3.0) << style.toStdString() << " workspace " << workspace.name().toStdString();
        const QColor surround(QRgb(vask::GetMangaEngine()->GetSettings()->m_outsideColor));
        EXPECT_GE(contrast(surround, text), 3.0) << style.toStdString() << " around the page " << surround.name().toStdString();
    }
}

// In either style a greyed menu entry is drawn flat in the style's greyed
// text colour, with no raised copy in a lighter colour behind it: none of
// its pixels stands out from the menu more than that colour does, which
// stands out 3:1 at least, and less than an enabled entry's text.
TEST(IconContrastTest, GreyedMenuEntriesAreFlatAndReadableInBothStyles)
{
    MainWindow window;
    window.show();
    QMenu menu(&window);
    QAction* enabled = menu.addAction(QStringLiteral("Enabled Entry"));
    QAction* greyed = menu.addAction(QStringLiteral("Greyed Entry"));
    greyed->setEnabled(false);
    for (const QString style : {QStringLiteral("Fusion dark"), QStringLiteral("Default")}) {
        chooseStyle(window, style);
        menu.adjustSize();
        const QImage shot = menu.grab().toImage();
        const auto strongest = [&](QAction* action, const QColor& background) {
            const QRect rect = menu.actionGeometry(action).intersected(shot.rect());
            return inkContrast(shot, rect, background);
        };
        const QRect row = menu.actionGeometry(greyed);
        const QColor background = shot.pixelColor(row.right() - 2, row.center().y());
        const QColor greyText = menu.palette().color(QPalette::Disabled, QPalette::Text);
        const double greyContrast = contrast(greyText, background);
        EXPECT_GE(greyContrast, 3.0) << style.toStdString() << " " << greyText.name().toStdString() << " on "
                                     << background.name().toStdString();
        EXPECT_LE(strongest(greyed, background), greyContrast * 1.02) << style.toStdString();
        EXPECT_GT(strongest(enabled, background), greyContrast) << style.toStdString();
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
