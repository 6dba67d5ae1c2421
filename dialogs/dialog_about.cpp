/*
 * Builds the About box from fixed texts and counts mouse presses that reach the dialog itself.
 * Presses with and without Shift have separate counters, and the one that reaches the limit opens
 * its log window and closes the box. The counters belong to the instance and are not reset, so a
 * new box starts again from zero.
 */
#include "dialogs/dialog_about.h"

#include "_manga/image/qt_bridge.h"
#include "_manga/core/ui_scale.h"
#include "host/tool_windows.h"
#include "controls/small_widgets.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// Presses of one kind needed; the two kinds do not add up, so four plain and three Shift presses
// open nothing.
const int kClicksToOpen = 7;

// The libraries the program links, with their home pages.
const char* const kLibraries[] = {
    "Qt - https://www.qt.io/",
    "Boost - https://www.boost.org/",
    "Snappy - https://github.com/google/snappy",
    "TinyXml - http://www.grinninglizard.com/tinyxml/",
    "Little CMS - https://www.littlecms.com/",
    "Lua - https://www.lua.org/",
    "PicoJSON - https://github.com/kazuho/picojson",
    "HarfBuzz - https://harfbuzz.github.io/",
    "zlib - https://zlib.net/",
    "libdeflate - https://github.com/ebiggers/libdeflate",
};

// The version the title and the box show.
const char kVersionText[] = "ver 2.13.26";

} // namespace

DialogAbout::DialogAbout(QWidget* parent) : QDialog(parent)
{
    vask::RemoveHelpButton(this);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    setWindowTitle(QLatin1String(kVersionText));
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(new WidgetResource(QStringLiteral(":/images/about_free.png"), this), 0, Qt::AlignCenter);
    // The name is read once, here, so the application name has to be set before the box is made.
    m_version = new QLabel(QCoreApplication::applicationName() + QLatin1Char(' ') + QLatin1String(kVersionText), this);
    layout->addWidget(m_version, 0, Qt::AlignCenter);
    auto* label = new QLabel(QStringLiteral("We use the following library"), this);
    label->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(label);
    m_libraries = new QListWidget(this);
    // Without focus the list takes no keyboard input, which leaves the keys to the dialog and its
    // button.
    m_libraries->setFocusPolicy(Qt::NoFocus);
    for (const char* row : kLibraries)
        m_libraries->addItem(QLatin1String(row));
    layout->addWidget(m_libraries);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    layout->addWidget(buttons);
    layout->addStretch(0);
    setLayout(layout);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QSize DialogAbout::sizeHint() const
{
    // The width of 1 is widened to the layout's minimum; only the height is really asked for.
    return QSize(1, vask::ScaleUI(460));
}

void DialogAbout::mousePressEvent(QMouseEvent* event)
{
    if (event->modifiers() & Qt::ShiftModifier)
        ++m_shiftClicks;
    else
        ++m_plainClicks;
    // The test for Shift is needed besides the count: after seven plain presses the counter stays
    // at 7, and a later Shift press would otherwise match this branch again. Equality rather than
    // "at least" makes the eighth press do nothing.
    if (m_plainClicks == kClicksToOpen && !(event->modifiers() & Qt::ShiftModifier)) {
        showDebugLog();
        close();
    } else if (m_shiftClicks == kClicksToOpen && (event->modifiers() & Qt::ShiftModifier)) {
        showBenchLog();
        close();
    }
}
