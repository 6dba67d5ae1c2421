// test-program: own (makes its own Qt application object, one per process)
#include "app/main_window.h"
#include "controls/window_state_manager.h"
#include "panels/widget_brush.h"

#include "tests/app/first_layout_fixture.h"
#include "tests/support/window_test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The main window as a new user sees it (a fresh settings folder), at the
// first-start size and at a full-HD size: every text of a panel or an option
// bar (labels, buttons and the choices the combo boxes show) shows in full,
// no two widgets of one parent cover each other, and the brush list gets the
// room the panels above it leave.
namespace {

// Texts that may be cut on purpose: the parent's class, the text, the reason.
struct Exception {
    const char* parentClass;
    const char* text;
    const char* reason;
};
const Exception kExceptions[] = {
    {"WidgetBrushTop", "Narrow Down",
     "the search row shares its width 2:3:2 between the check box, the field and the button; the full text "
     "would need a brush panel twice the width of the others, and the box shows its state in any width"},
};

QString plainText(QString text);

bool isException(const QWidget* widget, const QString& text)
{
    const QWidget* parent = widget->parentWidget();
    for (const Exception& e : kExceptions) {
        if (parent != nullptr && QLatin1String(parent->metaObject()->className()) == QLatin1String(e.parentClass) &&
            plainText(text) == QLatin1String(e.text))
            return true;
    }
    return false;
}

QString plainText(QString text)
{
    text.replace(QRegularExpression(QStringLiteral("\\(&.\\)")), QString());
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

std::string describe(const QWidget* widget)
{
    QString path;
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                         : w->objectName();
        path = path.isEmpty() ? name : name + QLatin1Char('/') + path;
        if (qobject_cast<const QDockWidget*>(w) != nullptr || qobject_cast<const QToolBar*>(w) != nullptr)
            break;
    }
    return path.toStdString();
}

// The width the text needs beside what else the widget draws, and the width
// it has; zero when the widget shows no single-line text.
struct Fit {
    int needed = 0;
    int available = 0;
    int neededHeight = 0;
    int availableHeight = 0;
};

Fit textFit(const QWidget* widget)
{
    Fit fit;
    const QFontMetrics metrics(widget->font());
    const QRect contents = widget->contentsRect();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || label->wordWrap())
            return fit;
        const QString text = plainText(label->text());
        const int lines = text.count(QLatin1Char('\n')) + 1;
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        fit.needed = widest + 2 * std::max(0, label->margin()) + std::max(0, label->indent());
        fit.available = contents.width();
        fit.neededHeight = lines * metrics.height();
        fit.availableHeight = contents.height() - 2 * std::max(0, label->margin());
        return fit;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        if (combo->currentText().isEmpty())
            return fit;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        option.currentText = combo->currentText();
        option.currentIcon = combo->itemIcon(combo->currentIndex());
        option.iconSize = combo->iconSize();
        // Measured as the combo box measures its items: by their ink.
        QSize content(metrics.boundingRect(combo->currentText()).width(), metrics.height());
        if (!option.currentIcon.isNull())
            content.rwidth() += option.iconSize.width() + 4;
        const QSize needed = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, content, combo);
        fit.needed = needed.width();
        fit.available = combo->width();
        return fit;
    }
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    if (button == nullptr || button->text().isEmpty())
        return fit;
    const QString text = plainText(button->text());
    const QStyle* style = widget->style();
    int extra = 0;
    if (qobject_cast<const QCheckBox*>(widget) != nullptr) {
        extra = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
    } else if (qobject_cast<const QRadioButton*>(widget) != nullptr) {
        extra = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
    } else if (qobject_cast<const QPushButton*>(widget) != nullptr) {
        extra = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
    } else {
        return fit;
    }
    if (!button->icon().isNull())
        extra += button->iconSize().width() + 4;
    fit.needed = metrics.horizontalAdvance(text) + extra;
    fit.available = contents.width();
    fit.neededHeight = metrics.height();
    fit.availableHeight = contents.height();
    return fit;
}

bool isTextWidget(const QWidget* widget)
{
    return qobject_cast<const QLabel*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QCheckBox*>(widget) != nullptr ||
           qobject_cast<const QRadioButton*>(widget) != nullptr ||
           qobject_cast<const QPushButton*>(widget) != nullptr;
}

// Every fault under one panel or bar, as readable lines.
void collectFaults(const QWidget* root, std::vector<std::string>& faults)
{
    std::vector<const QWidget*> shown;
    for (const QObject* child : root->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget == nullptr || widget->isWindow() || !widget->isVisible() || widget->size().isEmpty())
            continue;
        shown.push_back(widget);
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        const auto* combo = qobject_cast<const QComboBox*>(widget);
        const QString text = label != nullptr    ? label->text()
                             : button != nullptr ? button->text()
                             : combo != nullptr  ? combo->currentText()
                                                 : QString();
        if (isTextWidget(widget) && !isException(widget, text)) {
            const Fit fit = textFit(widget);
            if (fit.needed > fit.available || fit.neededHeight > fit.availableHeight) {
                faults.push_back(describe(widget) + " \"" + plainText(text).toStdString() + "\" needs " + std::to_string(fit.needed) + "x" + std::to_string(fit.neededHeight) +
                                 ", has " + std::to_string(fit.available) + "x" +
                                 std::to_string(fit.availableHeight));
            }
        }
        collectFaults(widget, faults);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults.push_back(describe(shown[i]) + " overlaps " + describe(shown[j]));
        }
    }
}

using PanelLayoutTest = FirstLayoutTest;

TEST_P(PanelLayoutTest, TextsFitAndSiblingsDoNotOverlap)
{
    MainWindow window;
    // The first start lays the window out at the size under test (in place
    // of the offscreen screen's), records that layout and restores it.
    window.setWindowState(Qt::WindowNoState);
    window.resize(GetParam());
    QSignalSpy restored(window.windowState, &WindowStateManager::restoreFinished);
    window.show();
    if (restored.isEmpty()) {
        ASSERT_TRUE(restored.wait(10000)) << "the window state was never restored";
    }
    settleLayout();
    ASSERT_EQ(window.size(), GetParam());
    // A screen of 720 lines keeps room for a title bar and a panel of the desktop's.
    EXPECT_LE(window.minimumSizeHint().height(), 720 - 64);
    // The brush list gets the room the panels above it leave.
    const WidgetBrushList* brushes = window.widgetBrush->list;
    EXPECT_GE(brushes->height(), 5 * brushes->m_listView.GetRowHeight());

    for (QDockWidget* dock : window.panelDocks()) {
        ASSERT_NE(dock, nullptr);
        if (!dock->isVisible() || dock->widget() == nullptr)
            continue;
        std::vector<std::string> faults;
        collectFaults(dock->widget(), faults);
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
    }

    // The option bars show one at a time, each with the tool it serves: the
    // tool switch hides the others first.
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        window.clearToolSelection();
        bar->setVisible(true);
        settleLayout();
        std::vector<std::string> faults;
        collectFaults(bar, faults);
        for (const std::string& fault : faults)
            ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PanelLayoutTest, ::testing::Values(QSize(1280, 720), QSize(1920, 1080)));

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
