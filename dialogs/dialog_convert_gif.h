// "Animated GIF Conversion": shows the source file and its length, and asks
// whether to fit the GIF within a number of seconds. Only the values exist
// yet (no fitting); running it accepts them.
#pragma once

#include <QDialog>
#include <QString>

class DialogConvertGif : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    void setLabels(const QString& source, const QString& length)
    {
        m_source = source;
        m_length = length;
    }
    const QString& sourceLabel() const { return m_source; }
    const QString& lengthLabel() const { return m_length; }
    // "Fit within the Specified Number of Seconds" and the seconds chosen.
    bool fitsSeconds() const { return m_fit; }
    int seconds() const { return m_seconds; }
    void setFit(bool fit, int seconds)
    {
        m_fit = fit;
        m_seconds = seconds;
    }
    int exec() override { return QDialog::Accepted; }

private:
    QString m_source;
    QString m_length;
    bool m_fit = false;
    int m_seconds = 0;
};
