#ifndef SYNTHETIC_H
#define SYNTHETIC_H

#include <QString>
#include <QStringList>

// Synthetic function databases of a given size, made once and kept in the system's temporary
// folder between runs (they take seconds to write at a million rows).
QString syntheticDatabase(int rows);

// The bare SQLite read of a statement's first column: every row stepped and its text
// fetched, nothing else. Returns the number of rows.
int bareRead(const QString &path, const QString &statement, const QStringList &values = {});

// Puts a synthetic database of the given size in place as Functions.mdb of the working
// directory (the system's temporary folder).
void useSyntheticDatabase(int rows);

// A name that the synthetic database of that size holds.
QString syntheticName(int rows);

// Resident memory of this process, in megabytes.
double residentMegabytes();

#endif // SYNTHETIC_H
