// "Merge All Layers": three check boxes, "Preserve Invisible Layers",
// "Preserve Text Layers" and "Merge Including Background Color
// (Recommended)". Only the boxes' states exist yet; running it accepts them
// as they were shown.
#pragma once

#include "_manga/edit/layer_merge_ops.h"

#include <QDialog>

class DialogLayerMerge : public QDialog
{
public:
    using QDialog::QDialog;

    void setOptions(const vask::TMergeAllOptions& options) { m_options = options; }
    vask::TMergeAllOptions options() const { return m_options; }
    int exec() override { return QDialog::Accepted; }

private:
    vask::TMergeAllOptions m_options;
};
