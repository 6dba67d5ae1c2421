// The status-bar line. Only its hand-over is built yet.
#include "app/app_context.h"

void AppContext::setStatusText(const QString& text)
{
    if (text == m_statusText)
        return;
    m_statusText = text;
    m_statusDirty = true;
}

void AppContext::setFrameTime(int ms)
{
    if (ms <= 0)
        m_fpsText.clear();
    else if (1000 / ms > 120)
        m_fpsText = QStringLiteral("120+");
    else
        m_fpsText = QString::number(1000 / ms);
}
