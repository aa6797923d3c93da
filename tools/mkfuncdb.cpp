// mkfuncdb: builds the function database from the reference sources.
//
//   mkfuncdb REFERENCE_FOLDER OUTPUT_FILE

#include "dbwriter.h"
#include "refsource.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    // The count includes the program name. A wrong count exits with 2; reading or writing failures
    // exit with 1.
    if (args.size() != 3) {
        err << "usage: mkfuncdb REFERENCE_FOLDER OUTPUT_FILE\n";
        return 2;
    }

    Reference reference;
    QStringList errors;
    // Every reading error is printed, one per line, and nothing is written.
    if (!readReference(args.at(1), &reference, &errors)) {
        for (const QString &error : errors)
            err << error << '\n';
        return 1;
    }
    QString error;
    if (!writeReferenceDatabase(reference, args.at(2), &error)) {
        err << args.at(2) << ": " << error << '\n';
        return 1;
    }
    // The summary goes to stdout.
    QTextStream(stdout) << args.at(2) << ": " << reference.entries.size() << " functions in "
                        << reference.categories.size() << " categories\n";
    return 0;
}
