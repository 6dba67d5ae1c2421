// The raw tablet samples of the last stroke as text. Its own title and
// layout are not built yet: only the read-only text view exists.
#pragma once

#include <QDialog>

class QPlainTextEdit;

class DialogLastStroke : public QDialog
{
    Q_OBJECT

public:
    explicit DialogLastStroke(QWidget* parent = nullptr);

    QPlainTextEdit* textView() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};
