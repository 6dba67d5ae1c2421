/*
 * Gives a Lua state its own string.find, match, gmatch, gfind and gsub, run by a backtracking
 * pattern matcher that counts its work in the run's limits and refuses overlong subjects and
 * patterns. A library call checks its arguments, builds a matcher over the subject and calls
 * MatchAt at one start after another. MatchAt leaves the captures in the matcher, so they must be
 * pushed before the next MatchAt. They point into the subject, which its argument slot or upvalue
 * keeps alive. A malformed pattern raises a Lua error once the matcher reaches the bad item.
 */
#include "_manga/brush/script_patterns.h"

#include "_manga/brush/script_sandbox.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vask {

namespace {

constexpr char kPatternEscape = '%';
// A find whose pattern has none of these characters goes to the plain search instead of the
// matcher.
constexpr char kSpecials[] = "^$*+?.([%-";
constexpr int32_t kMaxCaptures = LUA_MAXCAPTURES;
// Both markers are negative, so a length of 0 or more means a closed capture.
constexpr ptrdiff_t kCaptureOpen = -1;
constexpr ptrdiff_t kCapturePosition = -2;

// Plain char may be signed, while the ctype functions and the set ranges need 0..255: the byte
// 0xE9 must give 233, not -23.
int Byte(char c)
{
    return static_cast<unsigned char>(c);
}

// A place in the subject with a byte count, or with one of the two negative markers in place of
// the count.
struct TCapture {
    const char* m_init = nullptr;
    ptrdiff_t m_length = 0;
};

// Serves one library call over one subject. It owns no memory, so a Lua error can leave from any
// method with nothing to release.
class CMatcher {
public:
    CMatcher(lua_State* state, const char* subject, size_t length)
        : m_state(state), m_limits(GetBrushScriptLimits(state)), m_begin(subject), m_end(subject + length)
    {
    }

    // The end of a match of the pattern at s, or null; captures start afresh.
    const char* MatchAt(const char* s, const char* p);
    // Pushes the captures (the whole match s..e when there are none, and
    // s is not null); their count.
    int PushCaptures(const char* s, const char* e);
    // Pushes capture i (the whole match s..e for i 0 without captures).
    void PushCapture(int i, const char* s, const char* e);
    // Units of work (a byte scanned or compared, an item tried), counted
    // in the run's limits; the deadline is looked at now and then.
    void Step(size_t steps = 1);

    const char* Begin() const { return m_begin; }
    const char* End() const { return m_end; }

private:
    const char* Match(const char* s, const char* p);
    const char* MatchItems(const char* s, const char* p);
    const char* MaxExpand(const char* s, const char* p, const char* ep);
    const char* MinExpand(const char* s, const char* p, const char* ep);
    const char* StartCapture(const char* s, const char* p, ptrdiff_t what);
    const char* EndCapture(const char* s, const char* p);
    const char* MatchBalance(const char* s, const char* p);
    const char* MatchBackReference(const char* s, int l);
    const char* ClassEnd(const char* p);
    // Whether the item p..ep matches the character at s (none at the end).
    bool MatchesAt(const char* s, const char* p, const char* ep);
    int CaptureToClose() const;
    int CheckCapture(int l) const;
    // The end of the subject reads as 0, which lets the frontier item test the place after the
    // last character.
    int At(const char* s) const { return s < m_end ? Byte(*s) : 0; }

    lua_State* m_state;
    CBrushScriptLimits& m_limits;
    const char* m_begin;
    const char* m_end;
    // Captures started so far, open or closed; only the slots below this hold valid data.
    int32_t m_level = 0;
    int32_t m_depth = 0;
    TCapture m_captures[kMaxCaptures];
};

// An upper-case class letter inverts the class: for %D and '7' isdigit is true, so the result is
// false. A character that names no class stands for itself and returns before the inversion, so %.
// matches only a dot.
bool MatchClass(int c, int cl)
{
    bool match = false;
    switch (std::tolower(cl)) {
    case 'a': match = std::isalpha(c) != 0; break;
    case 'c': match = std::iscntrl(c) != 0; break;
    case 'd': match = std::isdigit(c) != 0; break;
    case 'l': match = std::islower(c) != 0; break;
    case 'p': match = std::ispunct(c) != 0; break;
    case 's': match = std::isspace(c) != 0; break;
    case 'u': match = std::isupper(c) != 0; break;
    case 'w': match = std::isalnum(c) != 0; break;
    case 'x': match = std::isxdigit(c) != 0; break;
    case 'z': match = c == 0; break;
    default: return cl == c;
    }
    return std::isupper(cl) ? !match : match;
}

// p at the '[' of a set whose ']' is at ec.
bool MatchBracketClass(int c, const char* p, const char* ec)
{
    // The answer when a member matches; a leading '^' turns it round, and running out of members
    // gives the opposite.
    bool inside = true;
    if (p[1] == '^') {
        inside = false;
        ++p;
    }
    // The loop ends at ec, not at the first ']', so in []a] the first ']' is an ordinary member.
    while (++p < ec) {
        if (*p == kPatternEscape) {
            ++p;
            if (MatchClass(c, Byte(*p)))
                return inside;
        } else if (p[1] == '-' && p + 2 < ec) {
            // For a-z this puts p on 'z' with 'a' at p[-2]. A '-' just before the closing bracket
            // never gets here and is a plain member.
            p += 2;
            if (Byte(p[-2]) <= c && c <= Byte(*p))
                return inside;
        } else if (Byte(*p) == c) {
            return inside;
        }
    }
    return !inside;
}

// ep is one past the item, so for a set ep - 1 is its closing bracket. A dot takes any byte, zero
// and newline included.
bool SingleMatch(int c, const char* p, const char* ep)
{
    switch (*p) {
    case '.': return true;
    case kPatternEscape: return MatchClass(c, Byte(p[1]));
    case '[': return MatchBracketClass(c, p, ep - 1);
    default: return Byte(*p) == c;
    }
}

void CMatcher::Step(size_t steps)
{
    if (m_limits.CountSteps(steps))
        CheckBrushScriptDeadline(m_state);
}

bool CMatcher::MatchesAt(const char* s, const char* p, const char* ep)
{
    if (s >= m_end)
        return false;
    // Testing one character may read the whole set, so a set costs its length every time: [abc]
    // counts 5 steps per character tried.
    if (*p == '[')
        Step(static_cast<size_t>(ep - p));
    return SingleMatch(Byte(*s), p, ep);
}

// After a successful match the levels stay set for PushCaptures, so a matcher used again, as in
// gsub, must clear them here.
const char* CMatcher::MatchAt(const char* s, const char* p)
{
    m_level = 0;
    m_depth = 0;
    return Match(s, p);
}

// All recursion passes through here, so this one depth limit bounds the C stack a pattern can use.
// The depth is not restored when an error leaves, which is harmless because the matcher is not
// used again.
const char* CMatcher::Match(const char* s, const char* p)
{
    if (++m_depth > kMaxScriptMatchDepth)
        luaL_error(m_state, "pattern too complex");
    Step();
    const char* result = MatchItems(s, p);
    --m_depth;
    return result;
}

// A set's scan counts its bytes.
const char* CMatcher::ClassEnd(const char* p)
{
    const char* const item = p;
    switch (*p++) {
    case kPatternEscape:
        // The zero that ends a Lua string marks the end of the pattern; the matcher is not given
        // the pattern's length.
        if (*p == '\0')
            luaL_error(m_state, "malformed pattern (ends with '%%')");
        return p + 1;
    case '[':
        if (*p == '^')
            ++p;
        // The body runs before the first test for ']', so a ']' directly after '[' or '[^' belongs
        // to the set.
        do {
            if (*p == '\0')
                luaL_error(m_state, "malformed pattern (missing ']')");
            // The character after a '%' is skipped, so %] does not close the set; the test for
            // zero keeps p from passing the end of the pattern.
            if (*(p++) == kPatternEscape && *p != '\0')
                ++p;
        } while (*p != ']');
        Step(static_cast<size_t>(p + 1 - item));
        return p + 1;
    default:
        return p;
    }
}

// Searches from the newest capture down, so in ((a)b) the first ')' closes level 1 and the second
// level 0. Position captures carry another marker and are passed over.
int CMatcher::CaptureToClose() const
{
    for (int level = m_level - 1; level >= 0; --level) {
        if (m_captures[level].m_length == kCaptureOpen)
            return level;
    }
    return luaL_error(m_state, "invalid pattern capture");
}

// Takes the digit character and returns the slot: '1' gives 0, while '0' gives -1 and is refused.
// A capture still open, as in (a%1), is refused because it has no length yet.
int CMatcher::CheckCapture(int l) const
{
    l -= '1';
    if (l < 0 || l >= m_level || m_captures[l].m_length == kCaptureOpen)
        return luaL_error(m_state, "invalid capture index");
    return l;
}

// Items that need no recursion loop here; the others recurse through Match.
const char* CMatcher::MatchItems(const char* s, const char* p)
{
    for (;;) {
        switch (*p) {
        case '(':
            if (p[1] == ')')
                return StartCapture(s, p + 2, kCapturePosition);
            return StartCapture(s, p + 1, kCaptureOpen);
        case ')':
            return EndCapture(s, p + 1);
        case '\0':
            return s;
        // Only a '$' that ends the pattern is an anchor; elsewhere it falls through to the
        // single-character items and matches itself.
        case '$':
            if (p[1] == '\0')
                return s == m_end ? s : nullptr;
            break;
        case kPatternEscape:
            if (p[1] == 'b') {
                s = MatchBalance(s, p + 2);
                if (s == nullptr)
                    return nullptr;
                // Passes the four characters of %bxy.
                p += 4;
                continue;
            }
            if (p[1] == 'f') {
                // The frontier %f[set] consumes nothing: it holds where the character before s is
                // outside the set and the one at s is inside.
                p += 2;
                if (*p != '[')
                    luaL_error(m_state, "missing '[' after '%%f' in pattern");
                const char* ep = ClassEnd(p);
                // The set is scanned up to twice below, once for each neighbour.
                Step(2 * static_cast<size_t>(ep - p));
                // Measured from the start of the subject, not of the search, so a find from
                // position 3 still sees character 2. Before the first character the neighbour
                // counts as 0.
                const int previous = s == m_begin ? 0 : Byte(s[-1]);
                if (MatchBracketClass(previous, p, ep - 1) || !MatchBracketClass(At(s), p, ep - 1))
                    return nullptr;
                p = ep;
                continue;
            }
            if (std::isdigit(Byte(p[1]))) {
                s = MatchBackReference(s, Byte(p[1]));
                if (s == nullptr)
                    return nullptr;
                p += 2;
                continue;
            }
            break;
        default:
            break;
        }
        // A single-character item with its optional quantifier.
        const char* ep = ClassEnd(p);
        const bool m = MatchesAt(s, p, ep);
        switch (*ep) {
        case '?':
            if (m) {
                // Tries the rest with the character taken first; if that fails, the item is
                // dropped below and s stays where it was.
                if (const char* result = Match(s + 1, ep + 1))
                    return result;
            }
            p = ep + 1;
            break;
        case '*':
            return MaxExpand(s, p, ep);
        case '+':
            // One match is required, and from there on it is the same as '*'.
            return m ? MaxExpand(s + 1, p, ep) : nullptr;
        case '-':
            return MinExpand(s, p, ep);
        default:
            if (!m)
                return nullptr;
            ++s;
            p = ep;
            break;
        }
        Step();
    }
}

// Counts the longest run of the item, then gives back one character at a time until the rest
// matches. For .*b on "abab" the run is 4; the rest fails at offset 4 and matches at offset 3, so
// the whole text is taken.
const char* CMatcher::MaxExpand(const char* s, const char* p, const char* ep)
{
    ptrdiff_t i = 0;
    while (MatchesAt(s + i, p, ep)) {
        ++i;
        Step();
    }
    for (; i >= 0; --i) {
        if (const char* result = Match(s + i, ep + 1))
            return result;
    }
    return nullptr;
}

// Tries the rest first and takes one more character only when that fails, so <.-> on "<a><b>"
// stops at "<a>". At the end of the subject MatchesAt is false, which ends the loop.
const char* CMatcher::MinExpand(const char* s, const char* p, const char* ep)
{
    for (;;) {
        if (const char* result = Match(s, ep + 1))
            return result;
        if (!MatchesAt(s, p, ep))
            return nullptr;
        ++s;
    }
}

const char* CMatcher::StartCapture(const char* s, const char* p, ptrdiff_t what)
{
    if (m_level >= kMaxCaptures)
        luaL_error(m_state, "too many captures");
    // The slot is filled before the rest is matched, because the closing bracket and back
    // references read it from inside that call.
    m_captures[m_level].m_init = s;
    m_captures[m_level].m_length = what;
    ++m_level;
    const char* result = Match(s, p);
    if (result == nullptr)
        --m_level;
    return result;
}

// Closes the capture and matches the rest; on failure the capture is opened again so that a
// shorter or longer try can close it elsewhere. For (a*)ab on "aab" it closes at length 2, fails,
// reopens, and then succeeds at length 1.
const char* CMatcher::EndCapture(const char* s, const char* p)
{
    const int l = CaptureToClose();
    m_captures[l].m_length = s - m_captures[l].m_init;
    const char* result = Match(s, p);
    if (result == nullptr)
        m_captures[l].m_length = kCaptureOpen;
    return result;
}

const char* CMatcher::MatchBalance(const char* s, const char* p)
{
    if (p[0] == '\0' || p[1] == '\0')
        luaL_error(m_state, "unbalanced pattern");
    // p[0] is not zero here, so the 0 that At gives at the end of the subject cannot match it.
    if (At(s) != Byte(p[0]))
        return nullptr;
    int open = 1;
    while (++s < m_end) {
        Step();
        // The closing character is tested first, so with equal delimiters the second one closes.
        // For %b() on "(a(b)c)d" the count goes 1, 2, 1, 0 and the match ends before the 'd'.
        if (*s == p[1]) {
            if (--open == 0)
                return s + 1;
        } else if (*s == p[0]) {
            ++open;
        }
    }
    return nullptr;
}

const char* CMatcher::MatchBackReference(const char* s, int l)
{
    l = CheckCapture(l);
    // A position capture's length is negative: it matches nothing.
    const size_t length = static_cast<size_t>(m_captures[l].m_length);
    // A marker cast to size_t is larger than any remainder, so the comparison with left refuses it
    // before memcmp runs, and min keeps the counted steps to the bytes left.
    const size_t left = static_cast<size_t>(m_end - s);
    Step(std::min(length, left));
    if (left >= length && std::memcmp(m_captures[l].m_init, s, length) == 0)
        return s + length;
    return nullptr;
}

void CMatcher::PushCapture(int i, const char* s, const char* e)
{
    // With no captures, index 0 stands for the whole match, so %1 in a replacement then means the
    // same as %0.
    if (i >= m_level) {
        if (i != 0)
            luaL_error(m_state, "invalid capture index");
        lua_pushlstring(m_state, s, static_cast<size_t>(e - s));
        return;
    }
    const ptrdiff_t length = m_captures[i].m_length;
    // A pattern such as "(a" can match to its end without closing the capture; that shows only
    // here.
    if (length == kCaptureOpen)
        luaL_error(m_state, "unfinished capture");
    if (length == kCapturePosition)
        lua_pushinteger(m_state, m_captures[i].m_init - m_begin + 1);
    else
        lua_pushlstring(m_state, m_captures[i].m_init, static_cast<size_t>(length));
}

// A null s asks for real captures only: find has pushed its positions and must not add the whole
// match.
int CMatcher::PushCaptures(const char* s, const char* e)
{
    const int count = m_level == 0 && s != nullptr ? 1 : m_level;
    // Lua promises a C function only LUA_MINSTACK free slots, and a pattern may have more captures
    // than that.
    luaL_checkstack(m_state, count, "too many captures");
    for (int i = 0; i < count; ++i)
        PushCapture(i, s, e);
    return count;
}

// The subject and pattern of argument slots 1 and 2, within their bounds.
const char* CheckSubject(lua_State* state, size_t& length)
{
    // A number in the slot is turned into a string in place, so the pointer holds while the slot
    // keeps its value.
    const char* subject = luaL_checklstring(state, 1, &length);
    if (length > kMaxScriptPatternSubject)
        luaL_error(state, "string too long for a pattern");
    return subject;
}

const char* CheckPattern(lua_State* state, int index, size_t& length)
{
    const char* pattern = luaL_checklstring(state, index, &length);
    if (length > kMaxScriptPattern)
        luaL_error(state, "pattern too long");
    return pattern;
}

// A start position of the library's rules: negative counts from the end.
ptrdiff_t RelativePosition(ptrdiff_t position, size_t length)
{
    // With length 5, -1 becomes 5 and -7 becomes -1, which is then raised to 0.
    if (position < 0)
        position += static_cast<ptrdiff_t>(length) + 1;
    return position >= 0 ? position : 0;
}

// The first place of the needle in the subject from start, or null.
const char* FindPlain(CMatcher& matcher, const char* start, const char* needle, size_t length)
{
    if (length == 0)
        return start;
    const char* end = matcher.End();
    while (static_cast<size_t>(end - start) >= length) {
        // Looks only where the whole needle still fits: with 5 bytes left and a needle of 3, the
        // first 3 places. So the comparison below stays inside the subject.
        const void* first = std::memchr(start, *needle, static_cast<size_t>(end - start) - length + 1);
        if (first == nullptr)
            return nullptr;
        const char* at = static_cast<const char*>(first);
        matcher.Step(static_cast<size_t>(at - start) + length);
        if (std::memcmp(at + 1, needle + 1, length - 1) == 0)
            return at;
        start = at + 1;
    }
    return nullptr;
}

int FindOrMatch(lua_State* state, bool find)
{
    CheckBrushScriptDeadline(state);
    size_t subjectLength = 0;
    size_t patternLength = 0;
    const char* subject = CheckSubject(state, subjectLength);
    const char* p = CheckPattern(state, 2, patternLength);
    // Turns the one-based argument into an offset and clamps it to 0..length. An offset equal to
    // the length is kept, so an empty pattern can match at the end.
    ptrdiff_t init = RelativePosition(luaL_optinteger(state, 3, 1), subjectLength) - 1;
    if (init < 0)
        init = 0;
    else if (static_cast<size_t>(init) > subjectLength)
        init = static_cast<ptrdiff_t>(subjectLength);
    CMatcher matcher(state, subject, subjectLength);
    if (find && (lua_toboolean(state, 4) || std::strpbrk(p, kSpecials) == nullptr)) {
        if (const char* at = FindPlain(matcher, subject + init, p, patternLength)) {
            lua_pushinteger(state, at - subject + 1);
            // Positions are one-based and the last is inclusive: "lo" in "hello" is at offset 3
            // and gives 4 and 5.
            lua_pushinteger(state, at - subject + static_cast<ptrdiff_t>(patternLength));
            return 2;
        }
        lua_pushnil(state);
        return 1;
    }
    // The matcher does not know '^' as an anchor; it is taken off here and limits the search to
    // one try.
    const bool anchor = *p == '^';
    if (anchor)
        ++p;
    const char* s = subject + init;
    // The end of the subject is tried too, so "abc" has four starts, and an empty match after the
    // last character is found.
    do {
        if (const char* e = matcher.MatchAt(s, p)) {
            if (!find)
                return matcher.PushCaptures(s, e);
            lua_pushinteger(state, s - subject + 1);
            lua_pushinteger(state, e - subject);
            return matcher.PushCaptures(nullptr, nullptr) + 2;
        }
    } while (s++ < matcher.End() && !anchor);
    lua_pushnil(state);
    return 1;
}

int BoundedFind(lua_State* state)
{
    return FindOrMatch(state, true);
}

int BoundedMatch(lua_State* state)
{
    return FindOrMatch(state, false);
}

// The iterator of gmatch: upvalues subject, pattern and the next start.
int NextMatch(lua_State* state)
{
    CheckBrushScriptDeadline(state);
    size_t length = 0;
    const char* subject = lua_tolstring(state, lua_upvalueindex(1), &length);
    const char* p = lua_tostring(state, lua_upvalueindex(2));
    CMatcher matcher(state, subject, length);
    const lua_Integer start = lua_tointeger(state, lua_upvalueindex(3));
    // After an empty match at the end the stored start is length + 1, which finishes the
    // iteration.
    if (start < 0 || static_cast<size_t>(start) > length)
        return 0;
    for (const char* s = subject + start; s <= matcher.End(); ++s) {
        if (const char* e = matcher.MatchAt(s, p)) {
            // An empty match moves the next start one further, or the iterator would return it
            // forever. For %a* on "ab c" the stored starts are 2, 3, 4 and 5, and 5 ends it.
            const lua_Integer next = e == s ? e - subject + 1 : e - subject;
            lua_pushinteger(state, next);
            lua_replace(state, lua_upvalueindex(3));
            return matcher.PushCaptures(s, e);
        }
    }
    return 0;
}

int BoundedGmatch(lua_State* state)
{
    CheckBrushScriptDeadline(state);
    size_t length = 0;
    CheckSubject(state, length);
    CheckPattern(state, 2, length);
    // Leaves exactly the subject and pattern, so that with the 0 pushed next they become upvalues
    // 1, 2 and 3 in the order NextMatch reads them.
    lua_settop(state, 2);
    lua_pushinteger(state, 0);
    lua_pushcclosure(state, NextMatch, 3);
    return 1;
}

// A replacement text with %0..%9 and %x for the character x.
void AddReplacementText(CMatcher& matcher, lua_State* state, luaL_Buffer& buffer, const char* s, const char* e)
{
    size_t length = 0;
    const char* text = lua_tolstring(state, 3, &length);
    matcher.Step(length);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != kPatternEscape) {
            luaL_addchar(&buffer, text[i]);
            continue;
        }
        ++i;
        if (!std::isdigit(Byte(text[i]))) {
            luaL_addchar(&buffer, text[i]);
        } else if (text[i] == '0') {
            luaL_addlstring(&buffer, s, static_cast<size_t>(e - s));
        } else {
            // The capture lies above the pieces the buffer may keep on the stack; luaL_addvalue is
            // the buffer call made for that, and it removes the value.
            matcher.PushCapture(text[i] - '1', s, e);
            luaL_addvalue(&buffer);
        }
    }
}

// Adds the replacement for the match s..e. A function gets all captures, a table is indexed with
// the first capture or the whole match, and a text is expanded.
void AddReplacement(CMatcher& matcher, lua_State* state, luaL_Buffer& buffer, const char* s, const char* e)
{
    switch (lua_type(state, 3)) {
    case LUA_TFUNCTION: {
        lua_pushvalue(state, 3);
        const int count = matcher.PushCaptures(s, e);
        // The script's function may call these library functions again; every call has its own
        // matcher, so the captures here stay untouched.
        lua_call(state, count, 1);
        break;
    }
    case LUA_TTABLE:
        matcher.PushCapture(0, s, e);
        lua_gettable(state, 3);
        break;
    default:
        AddReplacementText(matcher, state, buffer, s, e);
        return;
    }
    // A nil or false result keeps the matched text as it was.
    if (!lua_toboolean(state, -1)) {
        lua_pop(state, 1);
        lua_pushlstring(state, s, static_cast<size_t>(e - s));
    } else if (!lua_isstring(state, -1)) {
        luaL_error(state, "invalid replacement value (a %s)", luaL_typename(state, -1));
    }
    luaL_addvalue(&buffer);
}

int BoundedGsub(lua_State* state)
{
    CheckBrushScriptDeadline(state);
    size_t subjectLength = 0;
    size_t patternLength = 0;
    const char* s = CheckSubject(state, subjectLength);
    const char* p = CheckPattern(state, 2, patternLength);
    const int replacement = lua_type(state, 3);
    // The default is the largest possible number of matches, one before each character and one at
    // the end.
    const int most = luaL_optint(state, 4, static_cast<int>(subjectLength + 1));
    luaL_argcheck(state,
                  replacement == LUA_TNUMBER || replacement == LUA_TSTRING || replacement == LUA_TFUNCTION ||
                      replacement == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchor = *p == '^';
    if (anchor)
        ++p;
    CMatcher matcher(state, s, subjectLength);
    luaL_Buffer buffer;
    luaL_buffinit(state, &buffer);
    int count = 0;
    // An empty match adds its replacement and then copies one character, so the loop moves on. For
    // "abc" with b* and "-" the result is "-a--c-" with a count of 4.
    while (count < most) {
        const char* e = matcher.MatchAt(s, p);
        if (e != nullptr) {
            ++count;
            AddReplacement(matcher, state, buffer, s, e);
        }
        if (e != nullptr && e > s)
            s = e;
        else if (s < matcher.End())
            luaL_addchar(&buffer, *s++);
        else
            break;
        if (anchor)
            break;
    }
    // Copies what lies after the last match when the count limit or the anchor ended the loop
    // early.
    luaL_addlstring(&buffer, s, static_cast<size_t>(matcher.End() - s));
    luaL_pushresult(&buffer);
    lua_pushinteger(state, count);
    return 2;
}

} // namespace

// The string library must be open already, since its table is changed in place. Method calls such
// as s:find reach the same table through the string metatable and get the new functions too.
void ReplaceStringPatterns(lua_State* state)
{
    static const luaL_Reg kFunctions[] = {
        {"find", BoundedFind},   {"match", BoundedMatch}, {"gmatch", BoundedGmatch},
        {"gfind", BoundedGmatch}, {"gsub", BoundedGsub},   {nullptr, nullptr},
    };
    lua_getfield(state, LUA_GLOBALSINDEX, LUA_STRLIBNAME);
    for (const luaL_Reg* entry = kFunctions; entry->name != nullptr; ++entry) {
        lua_pushcfunction(state, entry->func);
        lua_setfield(state, -2, entry->name);
    }
    lua_pop(state, 1);
}

} // namespace vask
