// The status-bar line: composed from the current canvas whenever what it
// shows may have changed, handed to the status bar at most once per idle
// tick and never during a stroke.
#include "app/status_text.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/key_state.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/info_text.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "host/app_context.h"
#include "app/main_window.h"
#include "canvas_window/widget_canvas.h"
#include "text/text_tables.h"

#include <QStatusBar>

#include <cmath>

namespace {

// Turns the state of the current canvas into one line of text and passes it on in two steps.
// updateStatus gathers the fields, composes the line and stores it through setStatusText, which
// marks it dirty only if it differs; flushStatus later shows a dirty line. m_statusText,
// m_statusDirty and m_statusHeld carry the state between the two steps. sayFinishTheStroke takes a
// shorter path: it shows its message at once and holds it until no canvas is drawing.
const int kSpaceKey = 32;
const int kCtrlKey = 17;
const int kShiftKey = 16;
const int kAltKey = 18;
const int kFlipTextId = 50;
const int kGeneralFinishTheStroke = 46;

// Tenths of a centimetre, rounded half away from zero.
int tenthsOfCm(int pixels, int dpi)
{
    // A length of 2.54 cm becomes 25.4 and then 25, which centimetres() prints as 2.5.
    return static_cast<int>(std::round(vask::PixelToCm(pixels, dpi) * 10.0));
}

QString centimetres(int tenths)
{
    // The 'g' format drops trailing zeros, so 30 tenths read "3", not "3.0"; at most six
    // significant digits are kept.
    return QString::number(tenths / 10.0, 'g', 6);
}

// The canvas must not be null; updateStatus checks that. Fields that are not filled keep their
// defaults: keys not held, texts empty.
TStatusFields fieldsOf(WidgetCanvas* canvas)
{
    vask::CMangaCanvas* controller = canvas->mangaCanvas();
    const vask::CMangaDoc* doc = controller->GetDoc();
    const vask::CViewTransform* transform = controller->GetView()->GetViewTransform();
    vask::CMangaEdit* edit = controller->GetEdit();
    TStatusFields fields;
    // While another window has the keys, none of them is held for the canvas.
    if (canvas->isActiveWindow()) {
        fields.space = vask::IsKeyDown(kSpaceKey);
        fields.ctrl = vask::IsKeyDown(kCtrlKey);
        fields.shift = vask::IsKeyDown(kShiftKey);
        fields.alt = vask::IsKeyDown(kAltKey);
    }
    fields.width = doc->GetWidth();
    fields.height = doc->GetHeight();
    fields.dpi = doc->GetDpi();
    // Cut off, not rounded: a zoom of 0.667 shows as 66 %.
    fields.zoom = static_cast<int>(transform->GetZoom() * 100.0);
    fields.mirrored = transform->IsMirrored();
    // The canvas thread writes the tool texts while it runs queued events.
    if (!controller->HasQueuedEvents()) {
        // These are copied only while no events are queued, since reading them alongside the
        // canvas thread would be a data race. Otherwise the line goes without them until a later
        // updateStatus.
        fields.toolText1 = QString::fromStdU16String(edit->GetInfoText1());
        fields.toolText2 = QString::fromStdU16String(edit->GetInfoText2());
        fields.refusal = QString::fromStdU16String(vask::BrushRefusalText(edit));
    }
    return fields;
}

} // namespace

// Works from its arguments alone, apart from looking up the flip text. The two tool texts keep
// their separators even when empty, whereas keys, frame rate and refusal vanish together with
// theirs.
QString composeStatusLine(const TStatusFields& f, const QString& fpsText)
{
    const QString sep = QStringLiteral("   ");
    QString keys;
    if (f.space)
        keys += QStringLiteral("[Space] ");
    if (f.ctrl)
        keys += QStringLiteral("[Ctrl] ");
    if (f.shift)
        keys += QStringLiteral("[Shift] ");
    if (f.alt)
        keys += QStringLiteral("[Alt] ");
    if (!keys.isEmpty())
        keys += sep;
    const QString size =
        QString::number(f.width) + QStringLiteral(" * ") + QString::number(f.height) + QStringLiteral(" pixel") + sep;
    const QString metric = QStringLiteral("(") + centimetres(tenthsOfCm(f.width, f.dpi)) + QStringLiteral(" * ") +
                           centimetres(tenthsOfCm(f.height, f.dpi)) + QStringLiteral(" cm)") + sep;
    const QString resolution = QString::number(f.dpi) + QStringLiteral(" dpi") + sep;
    QString zoom = QString::number(f.zoom) + QStringLiteral(" %");
    if (f.mirrored)
        zoom += QLatin1Char(' ') + MainWindow::toolText(kFlipTextId);
    zoom += sep;
    const QString rate = fpsText.isEmpty() ? QString() : fpsText + QStringLiteral(" fps ") + sep;
    const QString refusal = f.refusal.isEmpty() ? QString() : f.refusal + sep;
    return keys + size + metric + resolution + zoom + rate + f.toolText1 + sep + f.toolText2 + sep + refusal;
}

// An unchanged text leaves m_statusDirty as it is, so a line still waiting to be shown is not
// lost.
void AppContext::setStatusText(const QString& text)
{
    if (text == m_statusText)
        return;
    m_statusText = text;
    m_statusDirty = true;
}

// The message is shown directly because flushStatus shows nothing while a held message waits for
// the drawing to end. The dirty mark is cleared after setStatusText, which may have just set it.
void AppContext::sayFinishTheStroke()
{
    MainWindow* window = mainWindow();
    setStatusText(textGeneral(kGeneralFinishTheStroke));
    m_statusHeld = true;
    m_statusDirty = false;
    if (window != nullptr && window->statusBar()->isVisible())
        window->statusBar()->showMessage(m_statusText, 0);
}

// The division is integral: 16 ms gives 62, 9 ms gives 111, and 8 ms gives 125, shown as "120+".
// Zero milliseconds clears the rate and so takes it out of the line. The new text appears with the
// next updateStatus.
void AppContext::setFrameTime(unsigned ms)
{
    m_fpsText.clear();
    if (ms == 0)
        return;
    const unsigned fps = 1000u / ms;
    m_fpsText = fps > 120 ? QStringLiteral("120+") : QString::number(fps);
}

void AppContext::updateStatus()
{
    MainWindow* window = mainWindow();
    WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr;
    setStatusText(canvas == nullptr ? QString() : composeStatusLine(fieldsOf(canvas), m_fpsText));
}

void AppContext::flushStatus()
{
    MainWindow* window = mainWindow();
    if (window == nullptr)
        return;
    WidgetCanvas* canvas = window->currentCanvas();
    // Once the drawing has ended, the line is composed anew. It differs from the held message, so
    // it is marked dirty and can be shown in this same call.
    if (m_statusHeld) {
        if (isAnyCanvasDrawing())
            return;
        m_statusHeld = false;
        updateStatus();
    }
    // Returning here keeps the dirty mark, so the line is shown by a later call, after the stroke.
    if (canvas != nullptr && canvas->mangaCanvas()->GetEdit()->GetTools()->IsStroking())
        return;
    if (!m_statusDirty)
        return;
    if (window->statusBar()->isVisible())
        window->statusBar()->showMessage(m_statusText, 0);
    m_statusDirty = false;
}
