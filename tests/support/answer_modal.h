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

// Answers every modal window of type TWindow that comes up while it lives
// (a warning the code under test may show any number of times), counting them.
template <typename TWindow>
class TModalAnswerer {
public:
    explicit TModalAnswerer(std::function<void(TWindow*)> answer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget());
            if (window == nullptr)
                return;
            ++m_count;
            answer(window);
        });
        m_timer.start(10);
    }
    int count() const { return m_count; }

private:
    QTimer m_timer;
    int m_count = 0;
};
