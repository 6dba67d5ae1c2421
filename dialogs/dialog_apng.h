// The animated PNG export's options: the frame rate, "Make the background
// transparent", "Infinite Loop" and "Loop Count" (1..100), the last three
// remembered for the rest of the run after every accepted export. Only the
// values exist yet; running it accepts them as they are.
#pragma once

#include <QDialog>

struct ApngOptions {
    bool transparent = false;
    bool infiniteLoop = true;
    int loopCount = 1;
};

class DialogAPNG : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    int frameRate() const { return m_frameRate; }
    void setFrameRate(int fps) { m_frameRate = fps; }
    const ApngOptions& options() const { return m_options; }
    void setOptions(const ApngOptions& options) { m_options = options; }
    int exec() override { return QDialog::Accepted; }

    static ApngOptions& remembered()
    {
        static ApngOptions options;
        return options;
    }

private:
    int m_frameRate = 12;
    ApngOptions m_options = remembered();
};
