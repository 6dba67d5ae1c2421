// "Merge All Layers": whether hidden layers and text layers stay beside the
// composite and whether the document background goes into it. The boxes
// start as the last merge of the run left them; the background box is off
// and disabled without a current canvas or over a transparent background.
#pragma once

#include "_manga/edit/layer_merge_ops.h"
#include "dialogs/option_dialog.h"

class QCheckBox;

class DialogLayerMerge : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogLayerMerge(QWidget* parent = nullptr);

    // The three boxes as a merge record.
    vask::TMergeAllOptions options() const;

    QCheckBox* m_keepHidden;
    QCheckBox* m_keepText;
    QCheckBox* m_background;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
};
