// One event filter of a class on the application, for the program's
// lifetime: the first call makes and installs it, later calls do nothing.
#pragma once

#include <QCoreApplication>

template <class TFilter>
void installApplicationFilter()
{
    static TFilter* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr)
        return;
    filter = new TFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
