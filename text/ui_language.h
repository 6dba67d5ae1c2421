#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>

// The language the user interface speaks, chosen once at start-up.
//
// Language ids: 0 English, 1 Japanese, 2 Simplified Chinese, 3 Traditional
// Chinese, 4 Korean, 5 Portuguese, 6 Spanish, 7 German, 8 French, 9 Russian,
// 10 Hindi, 11 Bengali, 12 Polish. The id is stored unchecked; an id outside
// 0..12 makes every predicate false and the code empty.
//
// The main window sets the language and the localisation flag on the GUI
// thread before any worker thread starts; afterwards they are only read, so
// the object takes no lock.
class UILanguage
{
public:
    // The one process-wide object, created on the first call and never freed.
    static UILanguage* instance();

    int language() const { return m_language; }
    void setLanguage(int id) { m_language = id; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // True when localisation is on and the language is the one named.
    bool isJa() const { return is(1); }
    bool isZhHans() const { return is(2); }
    bool isZhHant() const { return is(3); }
    bool isKo() const { return is(4); }
    bool isPt() const { return is(5); }
    bool isEs() const { return is(6); }
    bool isDe() const { return is(7); }
    bool isFr() const { return is(8); }
    bool isRu() const { return is(9); }
    bool isHi() const { return is(10); }
    bool isBn() const { return is(11); }
    bool isPl() const { return is(12); }

    // "en", "ja", "zh_Hans", ... of the stored id, whatever the flag.
    QString code() const;
    QLocale locale() const;

    // The value in decimal followed by " %".
    static QString percentText(int value);
    // An 8-bit level 0..255 as a rounded, clamped percentage: 128 gives "50 %".
    static QString percentTextOf(int level);

    // The file name that the "already opened" question of the tool texts shows.
    void setParam(const QString& param) { m_param = param; }
    QString param() const { return m_param; }

private:
    UILanguage() = default;
    bool is(int id) const { return m_enabled && m_language == id; }

    int32_t m_language = 0;
    bool m_enabled = true;
    QString m_param;
};

// The locale named by the code of a language id ("zh_Hant" gives Chinese in
// Taiwan); an id outside 0..12 gives the locale of an empty name.
QLocale localeOfLanguage(int id);
