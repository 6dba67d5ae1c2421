/*
 * Answers from fontconfig which families can draw given characters. A fallback query sorts the
 * family's faces once, keeps that list under a shared mutex, and filters it anew for each
 * character. The whole-string query asks fontconfig directly and uses neither the lists nor the
 * lock.
 */
#include "platform/font_fallback.h"

#include <QByteArray>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <mutex>

namespace vask {
namespace {

// A null set is stored as well, so a family without a list is not sorted again until the lists are
// forgotten.
struct TFallbackLists {
    std::mutex m_mutex;
    // Owned font sets, by family.
    QHash<QString, FcFontSet*> m_sorted;
};

TFallbackLists& FallbackLists()
{
    static TFallbackLists s_lists;
    return s_lists;
}

FcPattern* FamilyPattern(const QString& family)
{
    // The caller owns the pattern and must destroy it. Fontconfig copies the string, so the
    // temporary UTF-8 bytes may go.
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    return pattern;
}

// The family's fallback list as fontconfig sorts it; null when it has none.
FcFontSet* SortedFaces(const QString& family)
{
    FcPattern* pattern = FamilyPattern(family);
    // Both substitutions have to come before the sort, which expects a pattern completed by the
    // configuration and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    return sorted;
}

bool IsFamily(FcPattern* face, const QString& family)
{
    FcChar8* name = nullptr;
    // A face may carry several family names, for example in different languages, so each is
    // compared. The name belongs to the pattern and is not freed.
    for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (QString::fromUtf8(reinterpret_cast<const char*>(name)).compare(family, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool HasCharacter(FcPattern* face, char32_t c)
{
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(face, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, static_cast<FcChar32>(c));
}

} // namespace

QStringList FallbackFamiliesFor(const QString& family, char32_t c)
{
    TFallbackLists& lists = FallbackLists();
    // Held through the sort and the walk, so that ForgetFallbackLists cannot destroy the set while
    // it is being read.
    std::lock_guard<std::mutex> lock(lists.m_mutex);
    auto found = lists.m_sorted.find(family);
    if (found == lists.m_sorted.end())
        found = lists.m_sorted.insert(family, SortedFaces(family));
    QStringList families;
    FcFontSet* sorted = found.value();
    for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
        FcPattern* face = sorted->fonts[i];
        FcChar8* name = nullptr;
        if (IsFamily(face, family) || !HasCharacter(face, c) ||
            FcPatternGetString(face, FC_FAMILY, 0, &name) != FcResultMatch)
            continue;
        const QString candidate = QString::fromUtf8(reinterpret_cast<const char*>(name));
        // Several styles of one family can be in the list; the family keeps the place of its first
        // suitable face.
        if (!families.contains(candidate))
            families.append(candidate);
    }
    return families;
}

bool FamilyHasCharacters(const QString& family, const std::u32string& characters)
{
    FcPattern* pattern = FamilyPattern(family);
    FcCharSet* wanted = FcCharSetCreate();
    for (const char32_t c : characters)
        FcCharSetAddChar(wanted, static_cast<FcChar32>(c));
    // The listing matches a face only if it covers this whole set. If one face has only A and
    // another only B, asking for both gives false; an empty string matches any face of the family.
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcObjectSet* fields = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* faces = FcFontList(nullptr, pattern, fields);
    const bool has = faces != nullptr && faces->nfont > 0;
    if (faces != nullptr)
        FcFontSetDestroy(faces);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    return has;
}

void ForgetFallbackLists()
{
    TFallbackLists& lists = FallbackLists();
    std::lock_guard<std::mutex> lock(lists.m_mutex);
    // The sets are plain pointers to the map, so they are destroyed here before clear drops the
    // entries.
    for (FcFontSet* sorted : lists.m_sorted)
        if (sorted != nullptr)
            FcFontSetDestroy(sorted);
    lists.m_sorted.clear();
}

} // namespace vask
