// The UI language chosen at start-up from the stored "language/index" and the
// system locale.
#pragma once

#include <QLocale>

// languageIndex: 0 automatic (the system locale decides), 1 English
// (localisation off), 2..13 the languages 1..12 of UILanguage. English
// locales switch localisation off too; any other index or locale sets
// nothing, which leaves English texts with localisation on.
void chooseUILanguage(int languageIndex, const QLocale& systemLocale);
