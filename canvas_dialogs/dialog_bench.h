// The "Benchmark Log" window: the log view with the machine's facts written
// at construction, the buttons and the list that run the engine benchmarks,
// and the worker-thread choice. While it is shown the profiling tables record.
#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;
class QTextEdit;

class DialogBench : public QDialog
{
    Q_OBJECT

public:
    // The entries of the benchmark list after its title item.
    enum BenchItem {
        kFill32 = 1,
        kFill64,
        kRotate32,
        kPushBrushInfo,
        kPixelSetGet,
        kRasterize,
        kEnginePacked,
        kLayerBoundRect,
        kResizeView,
        kUpdateAux,
        kMergeView,
        kTextRenderCache,
    };

    explicit DialogBench(QWidget* parent);

    QSize sizeHint() const override;

    // Appends the text as one paragraph of the log view.
    void appendLog(const QString& text);
    QString logText() const;

    QTextEdit* m_log;
    QPushButton* m_clearLog;
    QPushButton* m_updateView;
    QPushButton* m_updateViewDirty;
    QPushButton* m_updateViewDirtyMT;
    QPushButton* m_viewCache;
    QPushButton* m_mipmap;
    QPushButton* m_updateVector;
    QPushButton* m_stroke;
    QPushButton* m_strokeCurrent;
    QPushButton* m_theo;
    QPushButton* m_theo2;
    QComboBox* m_benchCombo;
    QPushButton* m_execute;
    QComboBox* m_threadCombo;

public Q_SLOTS:
    void onClear(bool);
    void onUpdateView(bool);
    void onUpdateViewDirty(bool);
    void onUpdateViewDirty2(bool);
    void onViewCache(bool);
    void onOnUpdate(bool);
    void onVector(bool);
    void onStroke(bool);
    void onStroke2(bool);
    void onTheo(bool);
    void onTheo2(bool);
    // Runs the list's benchmark of the index under the wait cursor; 0 and
    // unknown indexes run nothing.
    void onComboFunc(int index);
    // An empty line, then the list's current benchmark again.
    void onFuncExecute(bool);
    // 0 automatic, 1..16 that many worker threads.
    void onComboMaxThread(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void writeSystemInfo();
    void runUpdateViewDirty(int count);
    void runTheoretical(int mode);
};

// An empty line, 32 "=", the name and 32 "=" to the benchmark log.
void benchHeader(const QString& name);
// prefix + "Improvement: x" + a / b to the benchmark log; nothing when b is 0.
void benchImprovement(const QString& prefix, unsigned a, unsigned b);
// "Default (n)" with the processor's thread count clamped to 1..16.
QString defaultThreadItem(int cpuThreads);
