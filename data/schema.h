#ifndef SCHEMA_H
#define SCHEMA_H

#include <QString>
#include <QStringList>

// Table and column names of the function database. Every statement, the database builder
// and the tests take the names from here.
namespace Schema {

inline const QString FunctionTable = QStringLiteral("VC函数");
inline const QString CategoryTable = QStringLiteral("函数分类");

// Columns of the function table.
inline const QString FunctionId = QStringLiteral("函数编号");     // row key (integer primary key)
inline const QString FunctionName = QStringLiteral("函数名称");
inline const QString CategoryRef = QStringLiteral("所属类别");    // refers to CategoryId
inline const QString Header = QStringLiteral("头文件");
inline const QString Prototype = QStringLiteral("函数原型");
inline const QString Purpose = QStringLiteral("函数功能");
inline const QString Example = QStringLiteral("示例");

// Columns of the category table.
inline const QString CategoryId = QStringLiteral("分类编号");
inline const QString CategoryName = QStringLiteral("分类名称");

// Columns the program needs in each table; a database lacking one of them is refused.
// The row key is not among them: a database without it is still read, and rows are then
// told apart by SQLite's own rowid.
QStringList requiredFunctionColumns();
QStringList requiredCategoryColumns();

// Statements that create an empty function database with the program's tables, and the
// indexes its searches use. A writer creates the indexes after the rows, so that each index
// lies together in the file.
QStringList createTableStatements();
QStringList createIndexStatements();

} // namespace Schema

#endif // SCHEMA_H
