// The face list of the font picker: every face name drawn in its own face
// (a face of symbols after its name in a readable face), one row each, with a vertical scroll bar along the right edge; the row
// under the pointer is framed and a larger sample of the text dialog's first
// two lines in that face floats beside the pointer. A click on a row picks
// that face in the text dialog.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/image/image_view.h"

#include <QWidget>

#include <vector>

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QScrollBar;
class QWheelEvent;

class WidgetTextFont : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetTextFont(QWidget* parent = nullptr);

    // False for a face of symbols alone, whose row shows the name in the
    // window's face beside the sample ("@" of a vertical face ignored).
    static bool faceShowsItsName(const vask::WString& face);

    // Row height and scroll-bar width at the UI scale.
    static int rowHeight();
    static int scrollBarWidth();

    // The faces shown, with their character sets (parallel).
    void setFaces(const std::vector<vask::WString>& names, const std::vector<int>& charSets);
    const std::vector<vask::WString>& faceNames() const { return m_names; }
    // The row at the y coordinate; -1 above the list, possibly past its end.
    int rowAt(int y) const;
    void updateScrollBar();
    void render();
    QScrollBar* scrollBar() const { return m_scrollBar; }
    // (-1, -1) while nothing is hovered.
    QPoint hoverPoint() const { return QPoint(m_hoverX, m_hoverY); }
    void clearHover();
    const vask::CImageView& displayImage() const { return m_image; }

    QSize sizeHint() const override;

public Q_SLOTS:
    void onScroll(int value);
    void onReleased();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void renderRow(int index, int top, int hoverRow);
    void renderPreview(int row);

    std::vector<vask::WString> m_names;
    std::vector<int> m_charSets;
    int m_hoverX = -1;
    int m_hoverY = -1;
    vask::CImageView m_image;
    QScrollBar* m_scrollBar = nullptr;
};
