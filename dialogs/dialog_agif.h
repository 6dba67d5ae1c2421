// The animated GIF export's options: the frame rate and "Infinite Loop",
// which every accepted export remembers for the rest of the run. Only the
// values exist yet; running it accepts them as they are.
#pragma once

#include <QDialog>

class DialogAGIF : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    int frameRate() const { return m_frameRate; }
    void setFrameRate(int fps) { m_frameRate = fps; }
    bool infiniteLoop() const { return m_infiniteLoop; }
    void setInfiniteLoop(bool on) { m_infiniteLoop = on; }
    int exec() override { return QDialog::Accepted; }

    // "Infinite Loop" of the last accepted export; on at start.
    static bool& rememberedLoop()
    {
        static bool loop = true;
        return loop;
    }

private:
    int m_frameRate = 12;
    bool m_infiniteLoop = rememberedLoop();
};
