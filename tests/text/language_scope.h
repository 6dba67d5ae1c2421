#pragma once

#include "text/ui_language.h"

// Sets the UI language for one test and restores English with localisation on.
class LanguageScope
{
public:
    explicit LanguageScope(int id, bool enabled = true)
    {
        UILanguage::instance()->setLanguage(id);
        UILanguage::instance()->setEnabled(enabled);
    }
    ~LanguageScope()
    {
        UILanguage::instance()->setLanguage(0);
        UILanguage::instance()->setEnabled(true);
    }
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;
};
