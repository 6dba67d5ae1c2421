// The options asked before a pixiv Sketch post: the canvas or the whole
// workspace, a transparent background and a size the canvas image must fit.
// The choice of image and the limit box stay for the rest of the run, the
// limit's numbers in the settings, the dialog's place until the run ends.
#pragma once

#include <QDialog>
#include <QSize>

class QCheckBox;
class QComboBox;
class QHideEvent;
class QLineEdit;
class QShowEvent;

class DialogPostPixivParam : public QDialog
{
    Q_OBJECT

public:
    explicit DialogPostPixivParam(QWidget* parent);

    // 0 the canvas image, 1 the workspace image.
    int postType() const;
    bool isTransparent() const;
    // With the limit box checked: the two fields' numbers, stored in the
    // settings when both parse; false otherwise.
    bool sizeLimit(int& width, int& height);

    QSize sizeHint() const override;

    // Forgets the choice, the limit box and the place kept for this run, as
    // at the program's start.
    static void forgetChoice();

public Q_SLOTS:
    void onCheckLimit(bool checked);
    void onComboType(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateEnabled();

    QComboBox* m_type = nullptr;
    QCheckBox* m_transparent = nullptr;
    QCheckBox* m_limit = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
};
