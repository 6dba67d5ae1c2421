// Keeps a test program from waiting forever on a modal window nobody answers.
// The start tick of a main window asks for the pen-input API when none is
// stored; a loaded machine can reach that tick inside any test that shows a
// window, so the question is dismissed once it has stood for a second (tests
// about it answer it at once). Any other modal window left standing for a
// minute fails the running test and is closed.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

class ModalWatchdog
{
public:
    ModalWatchdog()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
        m_timer.start(250);
    }

private:
    static constexpr qint64 kPenQuestionMs = 1000;
    static constexpr qint64 kUnansweredMs = 60000;

    void check()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != m_modal) {
            m_modal = modal;
            m_since.start();
            return;
        }
        if (modal == nullptr || !modal->isVisible())
            return;
        if (modal->inherits("DialogTabletAPI") && m_since.elapsed() >= kPenQuestionMs) {
            close(modal);
        } else if (m_since.elapsed() >= kUnansweredMs) {
            ADD_FAILURE() << "a modal window was left unanswered: " << modal->metaObject()->className() << " \""
                          << modal->windowTitle().toStdString() << "\"";
            close(modal);
        }
    }

    void close(QWidget* modal)
    {
        m_modal = nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }

    QTimer m_timer;
    QPointer<QWidget> m_modal;
    QElapsedTimer m_since;
};
