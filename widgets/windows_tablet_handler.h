// The native event filter of pen and touch pointer messages. This window
// system sends none of them, so it passes every event on.
#pragma once

#include <QAbstractNativeEventFilter>

class CWindowsTabletHandler : public QAbstractNativeEventFilter
{
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
};
