#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

// The statements a station may run on its session rows in Log (docs/protocol.md, "Session
// rows"). A station's text is never executed: it is read into fields and values, checked
// against the fields a station may touch, and issued again with bound values.
namespace log_statement {

using Assignments = std::vector<std::pair<QString, QVariant>>;  // canonical field name, value

struct Statement {
  enum Kind { Update, Delete };
  Kind kind = Update;
  Assignments set;    // Update only
  Assignments where;  // always names `codigo`: one row at most

  QString sql() const;
  std::vector<QVariant> params() const;
};

// "UPDATE Log SET field='value'[, …] WHERE codigo=N [AND field='value' …]"; nothing when the
// text is anything else (another table, another field, a sub-query, a second statement …).
// `why` tells what was refused.
std::optional<Statement> parseUpdate(const QString& text, QString* why = nullptr);
// "DELETE FROM Log WHERE codigo=N [AND field='value' …]".
std::optional<Statement> parseDelete(const QString& text, QString* why = nullptr);

// The session row a station inserts: <Insert> holds one element per Log field it fills.
struct Insert {
  Assignments fields;  // in the order of the table, with the server's own fields added
};
// Nothing when <Insert> carries no access code. `currentRegister` stamps ID_Caixa;
// `today`/`now` fill the date and start time a station left out.
std::optional<Insert> parseInsert(const QByteArray& insertBody, qint64 currentRegister, const QString& today,
                                  const QString& now);
// Replaces the value of one of the row's fields.
void setField(Insert& insert, const QString& field, const QVariant& value);
QString insertSql(const Insert& insert);
std::vector<QVariant> insertParams(const Insert& insert);

}  // namespace log_statement
