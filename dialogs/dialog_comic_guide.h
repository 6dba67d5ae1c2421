// The comic guide dialog: fills itself from a document's comic guide and
// writes its values back. Not built yet: it shows only OK and Cancel, and
// loading and applying change nothing.
#pragma once

#include <QDialog>

namespace vask {
class CMangaView;
}

class DialogComicGuide : public QDialog
{
    Q_OBJECT

public:
    explicit DialogComicGuide(QWidget* parent = nullptr);

    void loadFromDocument(vask::CMangaView* view);
    void applyToDocument(vask::CMangaView* view);
};
