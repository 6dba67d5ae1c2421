// The colour-profile selector below the new-canvas dialog's tabs: one
// installed RGB and one installed CMYK ICC profile, shown by description,
// loaded into the new document's colour manager.
#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;

namespace vask {
class CColorManager;
}

// A description longer than 29 characters as its first 30 and "...".
QString ElideProfileName(const QString& text);
// The text of no profile: "-----".
QString NoProfileText();

class WidgetSelectColorProfile : public QWidget
{
    Q_OBJECT

public:
    // Builds the rows and fills the combos from the installed profiles.
    explicit WidgetSelectColorProfile(QWidget* parent = nullptr);

    // Fills both combos (prompt, "-----", one item per installed profile).
    void initCombos();
    // Shows the descriptions of the two chosen profiles, "-----" for a path
    // that names no readable profile of its colour space.
    void updateLabels();
    // Loads the chosen profile files into a new document's colour manager.
    void applyToColorManager(vask::CColorManager* manager) const;
    // Choose the item of the description (exact), as the combo would.
    void selectProfileRGB(const QString& description);
    void selectProfileCMYK(const QString& description);
    // At least one installed profile of each kind.
    bool hasProfiles() const;

    QLabel* labelRGB() const { return m_labelRGB; }
    QLabel* labelCMYK() const { return m_labelCMYK; }
    QComboBox* comboRGB() const { return m_comboRGB; }
    QComboBox* comboCMYK() const { return m_comboCMYK; }

    // The chosen profile files; empty for none.
    QString m_profileRGB;
    QString m_profileCMYK;

Q_SIGNALS:
    void selectionChangedRGB();
    void selectionChangedCMYK();

public Q_SLOTS:
    void onComboProfileRGB(int index);
    void onComboProfileCMYK(int index);

private:
    QLabel* m_labelRGB;
    QComboBox* m_comboRGB;
    QLabel* m_labelCMYK;
    QComboBox* m_comboCMYK;
};
