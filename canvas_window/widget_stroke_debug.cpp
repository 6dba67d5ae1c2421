/*
 * Collects lines of text in an editor widget for as long as the bar can be seen. Lines reach it
 * from anywhere through appendStrokeDebugLine, which finds the bar by way of the main window. Both
 * the header and the event lines pass through appendLine, so the bar has to be shown before reset
 * for the header to appear.
 */
#include "canvas_window/widget_stroke_debug.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/layer/manga_settings.h"
#include "host/window_host.h"
#include "canvas_window/widget_central.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The null string for other values is what reset tests to leave the header out.
QString tabletApiHeader(int32_t api)
{
    switch (api) {
    case 0:
        return QStringLiteral("TabletAPI: 0 (Both)");
    case 1:
        return QStringLiteral("TabletAPI: 1 (Wintab)");
    case 2:
        return QStringLiteral("TabletAPI: 2 (TabletPC)");
    default:
        return QString();
    }
}

} // namespace

WidgetStrokeDebug::WidgetStrokeDebug(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Stroke Debug Log (Stylus Event)"), this), 1);
    m_log = new QTextEdit(this);
    layout->addWidget(m_log, 99);
    m_clearLog = new QPushButton(QStringLiteral("Clear Log"), this);
    m_copyLog = new QPushButton(QStringLiteral("Copy Log (Clipboard)"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_clearLog);
    row->addWidget(m_copyLog);
    row->addStretch();
    layout->addLayout(row, 1);
    layout->addStretch(0);
    connect(m_clearLog, &QPushButton::clicked, this, &WidgetStrokeDebug::onClear);
    connect(m_copyLog, &QPushButton::clicked, this, &WidgetStrokeDebug::onCopy);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
}

QSize WidgetStrokeDebug::sizeHint() const
{
    // The width hint is next to nothing, so the bar's width comes from its contents and the
    // surrounding layout.
    return QSize(vask::ScaleUI(1), vask::ScaleUI(250));
}

void WidgetStrokeDebug::appendLine(const QString& text)
{
    // Lines that arrive while the bar or a parent is hidden are dropped, not kept for later.
    if (isVisible())
        m_log->append(text);
}

void WidgetStrokeDebug::reset()
{
    m_log->clear();
    // The setting is read anew at each reset, so a changed API shows up after the next one.
    const QString header = tabletApiHeader(vask::GetMangaEngine()->GetSettings()->GetTabletApi());
    if (!header.isEmpty())
        appendLine(header);
    appendLine(QString());
}

QString WidgetStrokeDebug::logText() const
{
    return m_log->toPlainText();
}

void WidgetStrokeDebug::onClear(bool)
{
    // Goes through reset so that the header returns above the emptied log.
    reset();
}

void WidgetStrokeDebug::onCopy(bool)
{
    QApplication::clipboard()->setText(m_log->toPlainText(), QClipboard::Clipboard);
}

void appendStrokeDebugLine(const QString& text)
{
    const CWindowHost* window = windowHost();
    if (window != nullptr && window->widgetCentral() != nullptr)
        window->widgetCentral()->strokeDebugBar()->appendLine(text);
}
