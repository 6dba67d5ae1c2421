/*
 * Finds a message's row by binary search and picks the column of the UI language, which is asked
 * anew on each call, so a language change shows from the next lookup on.
 */
#include "text/text_lookup.h"

#include "text/ui_language.h"

#include <QObject>

#include <algorithm>

int activeTextColumn()
{
    const UILanguage* language = UILanguage::instance();
    if (language->isJa())
        return 1;
    if (language->isZhHans())
        return 2;
    if (language->isZhHant())
        return 3;
    if (language->isKo())
        return 4;
    if (language->isPt())
        return 5;
    if (language->isEs())
        return 6;
    if (language->isDe())
        return 7;
    if (language->isFr())
        return 8;
    if (language->isRu())
        return 9;
    return 0;
}

QString lookupText(const TTextRow* rows, std::size_t count, int id)
{
    const TTextRow* end = rows + count;
    const TTextRow* row = std::lower_bound(
        rows, end, id, [](const TTextRow& r, int wanted) { return r.id < wanted; });
    // With ids 0, 1, 4 and 5, a search for 2 stops at row 4, hence the id check.
    if (row == end || row->id != id)
        return QStringLiteral("");
    const char* text = row->texts[activeTextColumn()];
    return QObject::tr(text ? text : row->texts[0]);
}
