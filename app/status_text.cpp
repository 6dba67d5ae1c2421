// The status-bar line. Only its hand-over is built yet.
#include "app/app_context.h"

void AppContext::setStatusText(const QString& text)
{
    if (text == m_statusText)
        return;
    m_statusText = text;
    m_statusDirty = true;
}
