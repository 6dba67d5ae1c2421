// "Comic Panel Property" of a new panel frame: position ("Unspecified",
// "Safe Line", "Finish Line"), line width 1 to 100 and border colour
// ("Black", "Foreground Color"). Only the values exist yet: running it
// accepts them as they were set.
#pragma once

#include <QDialog>

#include <algorithm>

class DialogMaterialKoma : public QDialog
{
public:
    enum TPosition { Unspecified = 0, SafeLine = 1, FinishLine = 2 };

    using QDialog::QDialog;

    // The position choice is offered only with a usable comic guide.
    void setPositionEnabled(bool on) { m_positionEnabled = on; }
    bool isPositionEnabled() const { return m_positionEnabled; }
    void setPosition(int position) { m_position = position; }
    int position() const { return m_position; }
    void setLineWidth(int width) { m_lineWidth = std::min(std::max(width, 1), 100); }
    int lineWidth() const { return m_lineWidth; }
    // true: "Foreground Color".
    bool useForeground() const { return m_useForeground; }
    int exec() override { return QDialog::Accepted; }

private:
    bool m_positionEnabled = false;
    int m_position = Unspecified;
    int m_lineWidth = 10;
    bool m_useForeground = false;
};
