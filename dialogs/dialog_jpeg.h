// The JPEG quality of a save (5..100). Only its slider value exists yet;
// running it accepts the value as set.
#pragma once

#include <QDialog>

#include <algorithm>

class DialogJpeg : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    void setQuality(int quality) { m_quality = std::min(100, std::max(5, quality)); }
    int quality() const { return m_quality; }
    int exec() override { return QDialog::Accepted; }

private:
    int m_quality = 95;
};
