// The MP4 export's options: the video's frame rate, picked from a list or
// typed. The last position of a hidden MP4 dialog is kept for the run.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

class QComboBox;

class DialogMP4 : public QDialog
{
    Q_OBJECT

public:
    explicit DialogMP4(QWidget* parent = nullptr);
    ~DialogMP4() override;

    // The box's text read as frames per second (frameRateFromText).
    int frameRate() const;
    // The number as the box's text, whether or not the list holds it.
    void setFrameRate(int fps);
    QSize sizeHint() const override;

    // Not a number gives 8, 0 or below 1, above 120 gives 120.
    static int frameRateFromText(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    QComboBox* m_frameRateBox;
};
