// The colour-profile selector below the new-canvas dialog's tabs: the RGB
// and CMYK profile files given to the new document. Only the two chosen
// paths exist yet; the profile combos, labels and loading the profiles into
// the document are not built.
#pragma once

#include <QString>
#include <QWidget>

namespace vask {
class CColorManager;
}

class WidgetSelectColorProfile : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Shows the descriptions of the two chosen profiles.
    void updateLabels() {}
    // Loads the chosen profiles into a new document's colour manager.
    void applyToColorManager(vask::CColorManager*) {}

    // The chosen profile files; empty for none.
    QString m_profileRGB;
    QString m_profileCMYK;
};
