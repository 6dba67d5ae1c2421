// What fontconfig knows of the installed faces' characters: the faces that
// stand in for a character a face lacks (its fallback list: fontconfig's
// sorted list for the family, each face kept only where it adds characters)
// and whether a family has a set of characters. The application's own faces
// (QFontDatabase::addApplicationFont) count as installed.
//
// The fallback lists are kept per family until ForgetFallbackLists; every
// call may come from any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace vask {

// The families of the family's fallback list whose faces have the
// character, in the list's order, the family itself left out; empty when
// none has it.
QStringList FallbackFamiliesFor(const QString& family, char32_t c);
// Whether a face of the family has every character of the string.
bool FamilyHasCharacters(const QString& family, const std::u32string& characters);
// Drops the kept lists (the installed faces changed).
void ForgetFallbackLists();

} // namespace vask
