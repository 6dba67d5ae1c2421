/*
 * Cuts the accelerator group out of a menu text by position and, for stripMenuText, the last
 * ellipsis of what is left.
 */
#include "controls/menu_accelerator.h"

namespace {

// "(&", one character, ")".
const int kAcceleratorGroupLength = 4;

} // namespace

QString stripAccelerator(const QString& text)
{
    const int open = text.lastIndexOf(QLatin1String("(&"));
    const int close = text.lastIndexOf(QLatin1Char(')'));
    // "Open(&O)" has "(&" at 4 and ")" at 7 = 4 + 4 - 1, so it matches.
    if (open < 0 || close != open + kAcceleratorGroupLength - 1)
        return text;
    QString stripped = text;
    stripped.remove(open, kAcceleratorGroupLength);
    return stripped;
}

QString stripMenuText(const QString& text)
{
    QString stripped = stripAccelerator(text);
    const QLatin1String ellipsis("...");
    const int dots = stripped.lastIndexOf(ellipsis);
    if (dots >= 0)
        stripped.remove(dots, ellipsis.size());
    return stripped;
}
