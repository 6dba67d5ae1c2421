// Answers a modal window from a timer: the tests start the window's nested
// event loop themselves, and the answer runs inside it once the window is up.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Runs the dialog's exec(); once the dialog is up, `during` runs inside its
// event loop (and ends the run).
inline int execWith(QDialog& dialog, const std::function<void()>& during)
{
    QTimer::singleShot(0, &dialog, during);
    return dialog.exec();
}

// Answers the next modal window of type TWindow from a timer, once it is up.
template <typename TWindow>
void answerModal(std::function<void(TWindow*)> answer)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget());
        if (window == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        answer(window);
    });
    timer->start(10);
}

// While it lives, hands the next modal dialog of the type to the answer
// once it is up, and tells whether one came up.
template <class TDialog>
class DialogAnswer
{
public:
    explicit DialogAnswer(std::function<void(TDialog*)> answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            m_timer.stop();
            m_shown = true;
            answer(dialog);
        });
        m_timer.start(10);
    }

    bool m_shown = false;

private:
    QTimer m_timer;
};

// While it lives, presses Ok on every message box that comes up and keeps
// their texts and whether each text could be selected with the mouse.
class MessageBoxesAnswered
{
public:
    MessageBoxesAnswered()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            m_texts.append(box->text());
            m_selectable.push_back((box->textInteractionFlags() & Qt::TextSelectableByMouse) != 0);
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
        });
        m_timer.start(10);
    }

    QStringList m_texts;
    std::vector<bool> m_selectable;

private:
    QTimer m_timer;
};
