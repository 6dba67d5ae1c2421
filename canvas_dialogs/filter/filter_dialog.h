// The frame every filter dialog shares: the layout rows, the "Preview" box,
// the button row, the position each dialog class remembers, and the idle
// rule that runs a preview once the controls have rested for a while. Every
// way of closing the window without OK cancels, also the loss of its native
// window to another program.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>

class QCheckBox;
class QLabel;
class CWindowHost;
class QVBoxLayout;
class WidgetCanvas;

// The millisecond clock of the idle rule (low 32 bits of GetTimeMs unless
// replaced; null puts GetTimeMs back).
using TFilterClock = uint32_t (*)();
uint32_t filterClockMs();
void setFilterClock(TFilterClock clock);

// Where the last dialog of a class stood when it was hidden; lives until
// the program ends.
struct TFilterDialogPlace {
    int x = 0;
    int y = 0;
    bool remembered = false;
};

// How a dialog uses the frame.
struct TFilterFrameValues {
    int width = 0;             // sizeHint width in UI pixels; 0: the layout decides
    bool minimumPolicy = false; // Minimum / Preferred, so that width is the least
    int period = 0;            // preview timer in ms; 0: no timer
    uint32_t idleDelay = 0;    // rest of the controls before the timer previews
    bool timerNeedsPreview = false;
    bool previewOnShow = false;
    bool tickWaitCursor = true; // the idle preview under the wait cursor
};

// The canvas window of the main window the dialogs work on; null without one.
WidgetCanvas* filterCanvas();
// The radius labels: two decimals below 10, else the integer part.
QString radiusText(double radius);
// The value with "+" in front when it is above 0.
QString signedText(int value);

// An apply of the filter operations: beginProcessing, benchBegin, the
// operation, benchEnd with the label, the canvas window repainted when
// asked, endProcessing.
void processTimed(WidgetCanvas* canvas, const QString& label, bool repaint, const std::function<void()>& operation);

class DialogFilterFrame : public QDialog
{
    Q_OBJECT

public:
    DialogFilterFrame(QWidget* parent, TFilterDialogPlace* place, const TFilterFrameValues& values);

    QSize sizeHint() const override;

    // Shows the filter with the current values on the canvas's preview (or the
    // unfiltered layer when "Preview" is off) and repaints.
    virtual void updatePreview() = 0;
    // The undoable filter on the current canvas.
    virtual void apply() = 0;

    bool isDirty() const { return m_dirty; }
    int previewTimerId() const { return m_timerId; }
    const TFilterFrameValues& frameValues() const { return m_values; }

public Q_SLOTS:
    void onPreviewChecked(bool checked);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

    // One row of widgets with their stretch factors.
    void addRow(std::initializer_list<std::pair<QWidget*, int>> widgets);
    QCheckBox* addPreviewBox(const QString& text);
    // Ok and Cancel, then the size policy, the title and the ready flag.
    void finishFrame(const QString& title);
    // A control changed: the idle rule previews after the rest.
    void markChanged();
    void clearDirty() { m_dirty = false; }
    // True when the box is checked or the dialog has none.
    bool previewChecked() const;
    void restorePlace();
    void startPreviewTimer();
    // updatePreview between BeginWaitCursor and EndWaitCursor.
    void previewWithWaitCursor();

    QVBoxLayout* m_layout = nullptr;
    QCheckBox* m_preview = nullptr;
    bool m_ready = false;
    bool m_dirty = false;
    uint32_t m_lastChange = 0;
    int m_timerId = 0;

private:
    TFilterDialogPlace* m_place;
    TFilterFrameValues m_values;
};

// The run of a filter dialog inside the canvas's filter mode (begun by the
// caller): exec; when accepted the dialog's apply and the layer and
// navigator refresh; the dialog deleted; the filter mode ended through the
// window's afterFilter.
void runFilterDialog(CWindowHost* window, WidgetCanvas* canvas, DialogFilterFrame* dialog);
