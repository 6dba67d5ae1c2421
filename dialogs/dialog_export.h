// The options of an image export: the format, black-or-white layer colours,
// a size limit and the JPEG quality. Only its values exist yet (24-bit PNG,
// no forcing, no limit, quality 95); running it accepts them.
#pragma once

#include <QDialog>

class DialogExport : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // 0 24-bit PNG, 1 transparent PNG, 2 JPEG, 3 BMP.
    int formatIndex() const { return 0; }
    // "Force black or white as a layer color".
    bool forceBlackWhite() const { return false; }
    // "Fits in the following size": true with the limit's width and height.
    bool sizeLimit(int& width, int& height) const
    {
        width = height = 0;
        return false;
    }
    int quality() const { return 95; }
    int exec() override { return QDialog::Accepted; }
};
