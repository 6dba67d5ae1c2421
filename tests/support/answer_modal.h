// Answers a modal window from a timer: the tests start the window's nested
// event loop themselves, and the answer runs inside it once the window is up.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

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
