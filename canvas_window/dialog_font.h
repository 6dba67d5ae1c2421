// The font picker "Click to Select Font": the text dialog's faces, narrowed
// by a case-sensitive search text, each drawn in its own face. A click on a
// face picks it in the text dialog and closes the picker. The last search
// text and the picker's place last while the program runs.
#pragma once

#include <QDialog>
#include <QString>

class QHideEvent;
class QLineEdit;
class QPaintEvent;
class QPushButton;
class QShowEvent;
class WidgetTextFont;

class DialogTextFont : public QDialog
{
    Q_OBJECT

public:
    explicit DialogTextFont(QWidget* parent = nullptr);
    ~DialogTextFont() override;

    // The most recently constructed picker; null when it is gone.
    static DialogTextFont* current();
    static QString lastSearch();

    // Picks face i of the text dialog's list and closes.
    void selectFont(int index);
    // The text dialog's faces whose name holds the search text.
    void applyFilter();

    QSize sizeHint() const override;

    QLineEdit* searchEdit = nullptr;
    QPushButton* clearButton = nullptr;
    WidgetTextFont* list = nullptr;

public Q_SLOTS:
    void onEditSearch(const QString& text);
    void onButtonClear(bool checked = false);
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QPaintEvent* event);
};
