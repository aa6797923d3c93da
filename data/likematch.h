#ifndef LIKEMATCH_H
#define LIKEMATCH_H

#include <QByteArray>
#include <QVector>

struct sqlite3;

// SQLite's LIKE (no ESCAPE clause), matched faster: '%' is any run of characters, '_' one
// character, ASCII letters match either case, every other character only itself. Literal
// runs between the '%' signs are found with a byte search instead of character by character.
// The result is exactly that of SQLite's own LIKE for valid UTF-8 text.
class LikePattern
{
public:
    explicit LikePattern(const QByteArray &pattern);
    bool matches(const char *text, qsizetype size) const;

private:
    struct Segment
    {
        QByteArray literal;   // ASCII folded to lower case; '_' marks an any-character slot
        bool hasAny = false;  // the segment holds at least one '_'
    };

    // Where `segment` matches starting exactly at `from`; -1 if it does not.
    static qsizetype matchAt(const Segment &segment, const char *text, qsizetype size, qsizetype from);
    static qsizetype find(const Segment &segment, const char *text, qsizetype size, qsizetype from,
                          qsizetype *end);

    QVector<Segment> m_segments;
    bool m_anchoredStart = true;
    bool m_anchoredEnd = true;
    bool m_folds = false;   // some literal holds an ASCII letter
};

// Replaces the two-argument like() on the connection with LikePattern.
bool installFastLike(sqlite3 *db);

#endif // LIKEMATCH_H
