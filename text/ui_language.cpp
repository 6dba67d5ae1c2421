/*
 * Provides the shared UILanguage object and turns language ids into codes and locales, and levels
 * into percent texts.
 */
#include "text/ui_language.h"

#include "_manga/core/maths.h"

UILanguage* UILanguage::instance()
{
    // Created on first use and never deleted, so it remains valid during static destruction.
    static UILanguage* const object = new UILanguage;
    return object;
}

QString UILanguage::code() const
{
    return QString::fromStdString(vask::GetLanguageCode(m_language));
}

QLocale UILanguage::locale() const
{
    return localeOfLanguage(m_language);
}

QString UILanguage::percentText(int value)
{
    return QString::number(value) + QStringLiteral(" %");
}

QString UILanguage::percentTextOf(int level)
{
    return percentText(vask::Value255ToPercent(level));
}

QLocale localeOfLanguage(int id)
{
    return QLocale(QString::fromStdString(vask::GetLanguageCode(id)));
}
