#pragma once

#include <QString>

#include <cstddef>

// Number of languages the text tables hold texts for, in column order:
// en, ja, zh_Hans, zh_Hant, ko, pt, es, de, fr, ru.
constexpr int kTextLanguageCount = 10;

// One message of a text table: its id and its UTF-8 text per language.
// A null text means the language shows the English text, which every row has.
struct TTextRow
{
    int id;
    const char* texts[kTextLanguageCount];
};

// The text table column of the current UI language: 0 (English) while
// localisation is off and for Hindi, Bengali, Polish or an unknown id.
int activeTextColumn();

// The text of message `id` in the current UI language, else its English text,
// passed through QObject::tr; an empty, non-null string when no row has the
// id. `rows` are sorted by id.
QString lookupText(const TTextRow* rows, std::size_t count, int id);

template <std::size_t N>
QString lookupText(const TTextRow (&rows)[N], int id)
{
    return lookupText(rows, N, id);
}
