// The image gallery of the brush editor: the files of the brush bitmap
// folder as a scrolling grid of thumbnails, loaded a few at a time for the
// visible cells only. Hovering shows a file's name and sizes; a click picks
// it and closes the dialog.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_view.h"

#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <vector>

class DialogBrushMaterial;
class QLabel;
class QScrollBar;

struct ThumbListItem {
    vask::CImage32 m_thumb{1, 1};
    bool m_loaded = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int64_t m_fileSize = 0;
};

// The info text of a file: "name (w * h)  size", the size in KB below
// 1048576 bytes, else in MB with two decimals.
QString thumbListInfo(const QString& name, int32_t width, int32_t height, int64_t fileSize);

class WidgetThumbList : public QWidget
{
    Q_OBJECT

public:
    // Images larger than this on a side are not decoded.
    static constexpr int32_t kMaxDecodedSide = 8192;

    explicit WidgetThumbList(QWidget* parent = nullptr);

    void Clear(int32_t cellSize);
    int32_t GetRowCount() const;
    int32_t GetColumnCount() const;
    // load false: paints the grid into the view (false); load true: loads
    // visible unloaded items for about 50 ms, true when one loaded.
    bool Render(bool load);
    // The items follow the names: new ones unloaded, surplus ones dropped.
    void syncItems();
    const vask::CImageView& view() const { return m_view; }

    DialogBrushMaterial* m_owner = nullptr;
    QScrollBar* m_scrollBar;
    int m_selected = -1;
    int m_hover = -1;
    int32_t m_cellSize = 64;
    std::vector<ThumbListItem> m_items;
    QStringList m_names;

public Q_SLOTS:
    void onScroll(int value);
    void onReleased();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int32_t Cell() const;
    bool CellVisible(int32_t index) const;
    void LoadItem(int32_t index);
    void PaintCell(int32_t index);

    vask::CImageView m_view;
};

class DialogBrushMaterial : public QDialog
{
    Q_OBJECT

public:
    explicit DialogBrushMaterial(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    QLabel* m_info;
    WidgetThumbList* m_list;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_timerId = 0;
};
