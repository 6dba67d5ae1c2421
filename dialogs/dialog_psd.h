// The PSD choice of a save ("Save PSD Settings"): whether the alpha channel
// is left out. Asked only for a document of one plain layer of the
// document's size, which a PSD file can hold without its layer records.
#pragma once

#include "dialogs/option_dialog.h"

class QCheckBox;

namespace vask {
class CMangaDoc;
}

class DialogPsd : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogPsd(QWidget* parent = nullptr);

    // True when a save of the document asks this dialog first.
    static bool isNeeded(vask::CMangaDoc& doc);
    // The box enabled exactly when the document needs the dialog.
    void setDocument(vask::CMangaDoc& doc);
    bool isNoAlpha() const;

    // "Do not save alpha channel (24bpp)", checked at first.
    QCheckBox* m_checkNoAlpha;
};
