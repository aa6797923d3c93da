/*
 * Implements LIKE for SQLite by compiling a pattern once into literal segments split at '%'. Each
 * segment is ASCII-folded and flagged when it holds '_', and text is folded the same way before
 * matching. matches anchors the first and last segments unless the pattern starts or ends with
 * '%', and finds the middle ones left to right. likeFunction caches the compiled pattern as SQLite
 * auxiliary data, and installFastLike registers it as like().
 */
#include "likematch.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace {

inline char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

// The byte after the character that starts at `at`, stepping as SQLite does: a lead byte
// takes the continuation bytes after it.
inline qsizetype nextChar(const char *text, qsizetype size, qsizetype at)
{
    // Continuation bytes (10xxxxxx) are skipped only after a lead byte of 0xC0 or more; an ASCII
    // or stray byte advances by one.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead >= 0xC0) {
        while (at < size && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
    }
    return at;
}

} // namespace

LikePattern::LikePattern(const QByteArray &pattern)
{
    // strlen stops at the first NUL, as SQLite's own pattern handling does.
    const qsizetype size = qsizetype(std::strlen(pattern.constData()));
    if (size > 0 && pattern.at(0) == '%')
        m_anchoredStart = false;
    if (size > 0 && pattern.at(size - 1) == '%')
        m_anchoredEnd = false;

    Segment current;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = pattern.at(i);
        if (c == '%') {
            // Empty runs are dropped, so '%%' adds no segment: '%ab_c%' gives one segment 'ab_c'
            // with both anchors off.
            if (!current.literal.isEmpty())
                m_segments.append(current);
            current = Segment();
            continue;
        }
        if (c == '_')
            current.hasAny = true;
        // Only then does matches fold the text; folding leaves every other byte unchanged, so
        // those compare as they are.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            m_folds = true;
        current.literal.append(fold(c));
    }
    if (!current.literal.isEmpty())
        m_segments.append(current);
}

qsizetype LikePattern::matchAt(const Segment &segment, const char *text, qsizetype size, qsizetype from)
{
    if (!segment.hasAny) {
        const qsizetype n = segment.literal.size();
        if (from + n > size || std::memcmp(text + from, segment.literal.constData(), size_t(n)) != 0)
            return -1;
        return from + n;
    }
    qsizetype at = from;
    const char *p = segment.literal.constData();
    const qsizetype n = segment.literal.size();
    for (qsizetype i = 0; i < n;) {
        if (at >= size)
            return -1;
        // Testing bytes for '_' is sound because UTF-8 multibyte sequences hold only bytes of 0x80
        // and up.
        if (p[i] == '_') {
            at = nextChar(text, size, at);
            ++i;
            continue;
        }
        // One literal character of the pattern: all of its bytes must be there.
        const qsizetype end = nextChar(p, n, i);
        for (; i < end; ++i, ++at) {
            if (at >= size || text[at] != p[i])
                return -1;
        }
    }
    return at;
}

qsizetype LikePattern::find(const Segment &segment, const char *text, qsizetype size, qsizetype from,
                            qsizetype *end)
{
    if (!segment.hasAny) {
        const void *hit = memmem(text + from, size_t(size - from), segment.literal.constData(),
                                 size_t(segment.literal.size()));
        if (!hit)
            return -1;
        const qsizetype start = static_cast<const char *>(hit) - text;
        *end = start + segment.literal.size();
        return start;
    }
    // The leftmost start gives the earliest end, leaving the most text for the segments after it.
    for (qsizetype at = from; at < size; at = nextChar(text, size, at)) {
        const qsizetype e = matchAt(segment, text, size, at);
        if (e >= 0) {
            *end = e;
            return at;
        }
    }
    return -1;
}

bool LikePattern::matches(const char *input, qsizetype size) const
{
    // Like SQLite, the text ends at its first NUL.
    const void *nul = std::memchr(input, 0, size_t(size));
    if (nul)
        size = static_cast<const char *>(nul) - input;

    // Reused across rows to avoid an allocation per call; thread_local keeps calls on different
    // threads apart.
    thread_local std::string folded;
    const char *text = input;
    if (m_folds) {
        folded.assign(input, size_t(size));
        for (char &c : folded)
            c = fold(c);
        text = folded.data();
    }

    if (m_segments.isEmpty())   // nothing at all matches only nothing; '%' signs match all
        return m_anchoredStart ? size == 0 : true;

    qsizetype pos = 0;
    int first = 0;
    int last = int(m_segments.size()) - 1;

    if (m_anchoredStart) {
        pos = matchAt(m_segments.at(0), text, size, 0);
        if (pos < 0)
            return false;
        first = 1;
        if (last == 0)   // the whole pattern is one segment
            return !m_anchoredEnd || pos == size;
    }
    // With an anchored end the last segment is kept back for the tail check below.
    const int middleEnd = m_anchoredEnd ? last : last + 1;
    for (int s = first; s < middleEnd; ++s) {
        qsizetype end = 0;
        if (find(m_segments.at(s), text, size, pos, &end) < 0)
            return false;
        pos = end;
    }
    if (!m_anchoredEnd)
        return true;

    // The last segment must end exactly at the end of the text.
    const Segment &tail = m_segments.at(last);
    if (!tail.hasAny) {
        // A literal tail has one possible start, which must not lie before pos: for pattern 'a%a'
        // and text 'a', start 0 is before pos 1, so it fails.
        const qsizetype start = size - tail.literal.size();
        return start >= pos && matchAt(tail, text, size, start) == size;
    }
    // With '_' the tail's byte length varies, so every character start from pos up to size itself
    // is tried; size + 1 ends the loop after the start at size.
    for (qsizetype at = pos; at <= size; at = at < size ? nextChar(text, size, at) : size + 1) {
        if (matchAt(tail, text, size, at) == size)
            return true;
    }
    return false;
}

namespace {

void deletePattern(void *pattern)
{
    delete static_cast<LikePattern *>(pattern);
}

// like(pattern, text): "text LIKE pattern".
void likeFunction(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto *pattern = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    // The same length limit SQLite applies to its own LIKE, checked before the null test.
    const int limit = sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (patternBytes > limit) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    if (!pattern || !text)
        return;   // null in, null out

    // The pattern is usually the same bound value for every row: compile it once.
    auto *compiled = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
    if (!compiled) {
        compiled = new LikePattern(QByteArray(pattern, patternBytes));
        // SQLite may discard aux data at any time, even inside this call, running deletePattern;
        // so the pointer is fetched again rather than kept.
        sqlite3_set_auxdata(context, 0, compiled, deletePattern);
        compiled = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
        if (!compiled) {   // SQLite could not keep it: match with a one-off copy
            sqlite3_result_int(context, LikePattern(QByteArray(pattern, patternBytes))
                                            .matches(text, sqlite3_value_bytes(argv[1])));
            return;
        }
    }
    sqlite3_result_int(context, compiled->matches(text, sqlite3_value_bytes(argv[1])));
}

} // namespace

bool installFastLike(sqlite3 *db)
{
    // Only the two-argument form is replaced; like() with ESCAPE keeps SQLite's own version.
    return sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}
