#include "text/text_lookup.h"

#include "text/ui_language.h"

#include <QObject>

#include <algorithm>

int activeTextColumn()
{
    const UILanguage* language = UILanguage::instance();
    using Predicate = bool (UILanguage::*)() const;
    static const Predicate predicates[] = {
        &UILanguage::isJa, &UILanguage::isZhHans, &UILanguage::isZhHant,
        &UILanguage::isKo, &UILanguage::isPt,     &UILanguage::isEs,
        &UILanguage::isDe, &UILanguage::isFr,     &UILanguage::isRu};
    for (int column = 1; column < kTextLanguageCount; ++column) {
        if ((language->*predicates[column - 1])())
            return column;
    }
    return 0;
}

QString lookupText(const TTextRow* rows, std::size_t count, int id)
{
    const TTextRow* end = rows + count;
    const TTextRow* row = std::lower_bound(
        rows, end, id, [](const TTextRow& r, int wanted) { return r.id < wanted; });
    if (row == end || row->id != id)
        return QStringLiteral("");
    const char* text = row->texts[activeTextColumn()];
    return QObject::tr(text ? text : row->texts[0]);
}
