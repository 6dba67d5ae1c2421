// A key press or release as the application object's key filter sees it, for
// code that asks which keys are held (in a program without a GUI application).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QString>

inline void SendHeldKey(QEvent::Type type, int qtKey)
{
    QObject receiver;
    QKeyEvent event(type, qtKey, Qt::NoModifier, QString());
    QCoreApplication::sendEvent(&receiver, &event);
}
