// "Comic Guide Lines Settings": the finish line and the safe line of a
// comic page with their units, the bleed and, for a spread or cover page,
// the spine width, both in millimetres. Fills itself from the comic guide
// of a view's document and writes its values back; a unit choice keeps the
// typed number and only changes the unit the guide reads it in.
#pragma once

#include "dialogs/option_dialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDoubleValidator;
class QGroupBox;
class QLineEdit;

namespace vask {
class CMangaView;
}

class DialogComicGuide : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogComicGuide(QWidget* parent = nullptr);

    // The guide's values once it has been set up, else values fitted to the
    // document's size in centimetres.
    void setComicGuide(vask::CMangaView* view);
    // The controls into the guide, which becomes set up and visible.
    void getComicGuide(vask::CMangaView* view);
    // Whether every length field holds a finite number from 0 up; OK is
    // enabled only while they do.
    bool hasValidLengths() const;

    QGroupBox* m_groupOuter;
    QLineEdit* m_editOuterWidth;
    QComboBox* m_comboOuterWidthUnit;
    QLineEdit* m_editOuterHeight;
    QComboBox* m_comboOuterHeightUnit;
    QGroupBox* m_groupInner;
    QLineEdit* m_editInnerWidth;
    QComboBox* m_comboInnerWidthUnit;
    QLineEdit* m_editInnerHeight;
    QComboBox* m_comboInnerHeightUnit;
    QLineEdit* m_editBleed;
    QComboBox* m_comboBleedUnit;
    QCheckBox* m_checkSpread;
    QLineEdit* m_editSpine;
    QComboBox* m_comboSpineUnit;
    QDoubleValidator* m_validator;

public Q_SLOTS:
    // Closes with OK only while hasValidLengths.
    void accept() override;
    void onLengthEdited();

private:
    // The six length fields, top to bottom.
    std::array<QLineEdit*, 6> lengthFields() const;
};
