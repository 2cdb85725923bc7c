#include "station_link/data_requests/log_statements.h"

#include <QStringList>

#include "station_link/wire/cp1252.h"
#include "station_link/wire/elements.h"

namespace log_statement {
namespace {

// What a station may change in its row when the use ends; the key, the payment fields and the
// register stamps are the server's.
const QStringList kUpdatable = {QStringLiteral("hora_f"),      QStringLiteral("tempo_total"),
                                QStringLiteral("valor_total"), QStringLiteral("status"),
                                QStringLiteral("Desconto"),    QStringLiteral("Motivo_Desconto"),
                                QStringLiteral("Milhagem"),    QStringLiteral("Serviço"),
                                QStringLiteral("Nome"),        QStringLiteral("Nick"),
                                QStringLiteral("Grupo")};
// What may pick the row (besides its key).
const QStringList kSelectable = {QStringLiteral("codigo"), QStringLiteral("Codigo_Acesso"), QStringLiteral("status")};

// The fields of a new row a station fills, in the order of the table, with the value a row
// gets when the station leaves one out ("" = the server's date or time).
struct InsertField {
  const char* name;
  const char* fallback;
};
constexpr InsertField kInsertable[] = {
    {"Codigo_Acesso", nullptr}, {"data", ""},         {"hora_i", ""},         {"hora_f", "00:00:00"},
    {"tempo_total", "00:00:00"}, {"valor_total", "0"}, {"origem", "-"},        {"URL", "-"},
    {"Tipo_Codigo", "-"},        {"Nome", "-"},        {"Grupo", "-"},         {"Nick", "-"},
    {"Serviço", "-"},            {"Desconto", "0"},    {"Motivo_Desconto", "-----------"},
    {"Milhagem", "00:00:00"}};

// A tiny reader over the statement text.
class Reader {
 public:
  explicit Reader(const QString& text) : s_(text) {}

  void blanks() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
  }
  bool atEnd() {
    blanks();
    if (i_ < s_.size() && s_[i_] == u';') ++i_;  // one closing semicolon, nothing after it
    blanks();
    return i_ == s_.size();
  }
  // A keyword, in any letter case, followed by something that is no part of a name.
  bool keyword(const QString& word) {
    blanks();
    if (s_.mid(i_, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
    const qsizetype end = i_ + word.size();
    if (end < s_.size() && (s_[end].isLetterOrNumber() || s_[end] == u'_')) return false;
    i_ = end;
    return true;
  }
  bool symbol(QChar c) {
    blanks();
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  QString name() {
    blanks();
    const qsizetype start = i_;
    while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_')) ++i_;
    return s_.mid(start, i_ - start);
  }
  // 'text' (an apostrophe inside written twice) or a plain number.
  std::optional<QString> literal() {
    blanks();
    if (i_ < s_.size() && s_[i_] == u'\'') {
      QString out;
      for (++i_; i_ < s_.size(); ++i_) {
        if (s_[i_] != u'\'') {
          out += s_[i_];
        } else if (i_ + 1 < s_.size() && s_[i_ + 1] == u'\'') {
          out += u'\'';
          ++i_;
        } else {
          ++i_;
          return out;
        }
      }
      return std::nullopt;  // unterminated
    }
    const qsizetype start = i_;
    if (i_ < s_.size() && s_[i_] == u'-') ++i_;
    while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'.' || s_[i_] == u',')) ++i_;
    // A comma is a decimal character only between digits; otherwise it separates assignments.
    while (i_ > start && (s_[i_ - 1] == u',' || s_[i_ - 1] == u'.')) --i_;
    const QString number = s_.mid(start, i_ - start);
    if (number.isEmpty() || number == QStringLiteral("-")) {
      i_ = start;
      return std::nullopt;
    }
    return number;
  }

 private:
  const QString& s_;
  qsizetype i_ = 0;
};

// The canonical spelling of a field of `allowed`, compared without letter case.
QString canonical(const QString& field, const QStringList& allowed) {
  for (const QString& a : allowed)
    if (a.compare(field, Qt::CaseInsensitive) == 0) return a;
  return {};
}

bool fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

// field = literal, for a field of `allowed`.
bool assignment(Reader& r, const QStringList& allowed, Assignments* out, QString* why) {
  const QString written = r.name();
  const QString field = canonical(written, allowed);
  if (field.isEmpty()) return fail(why, QStringLiteral("field not allowed: ") + written);
  if (!r.symbol(u'=')) return fail(why, QStringLiteral("'=' expected after ") + written);
  const auto value = r.literal();
  if (!value) return fail(why, QStringLiteral("a quoted text or a number expected for ") + field);
  if (field == QStringLiteral("codigo")) {
    bool ok = false;
    const qint64 key = value->toLongLong(&ok);
    if (!ok) return fail(why, QStringLiteral("codigo takes a whole number"));
    out->emplace_back(field, key);
  } else {
    out->emplace_back(field, *value);
  }
  return true;
}

bool whereClause(Reader& r, Assignments* where, QString* why) {
  if (!r.keyword(QStringLiteral("WHERE"))) return fail(why, QStringLiteral("WHERE expected"));
  do {
    if (!assignment(r, kSelectable, where, why)) return false;
  } while (r.keyword(QStringLiteral("AND")));
  if (!r.atEnd()) return fail(why, QStringLiteral("unexpected text after the condition"));
  for (const auto& [field, value] : *where)
    if (field == QStringLiteral("codigo")) return true;
  return fail(why, QStringLiteral("the condition must name the row's codigo"));
}

QString conditions(const Assignments& where) {
  QStringList parts;
  for (const auto& a : where) parts << a.first + QStringLiteral("=?");
  return parts.join(QStringLiteral(" And "));
}

}  // namespace

static bool hasControl(const QString& text, QString* why) {
  for (QChar c : text)
    if (c.unicode() < 32 || c.unicode() == 127) return !fail(why, QStringLiteral("control character"));
  return false;
}

std::optional<Statement> parseUpdate(const QString& text, QString* why) {
  if (hasControl(text, why)) return std::nullopt;
  Reader r(text);
  Statement s;
  s.kind = Statement::Update;
  if (!r.keyword(QStringLiteral("UPDATE")) || !r.keyword(QStringLiteral("Log")) || !r.keyword(QStringLiteral("SET"))) {
    fail(why, QStringLiteral("not an UPDATE of Log"));
    return std::nullopt;
  }
  do {
    if (!assignment(r, kUpdatable, &s.set, why)) return std::nullopt;
  } while (r.symbol(u','));
  if (!whereClause(r, &s.where, why)) return std::nullopt;
  return s;
}

std::optional<Statement> parseDelete(const QString& text, QString* why) {
  if (hasControl(text, why)) return std::nullopt;
  Reader r(text);
  Statement s;
  s.kind = Statement::Delete;
  if (!r.keyword(QStringLiteral("DELETE")) || !r.keyword(QStringLiteral("FROM")) || !r.keyword(QStringLiteral("Log"))) {
    fail(why, QStringLiteral("not a DELETE from Log"));
    return std::nullopt;
  }
  if (!whereClause(r, &s.where, why)) return std::nullopt;
  return s;
}

QString Statement::sql() const {
  if (kind == Delete) return QStringLiteral("DELETE FROM Log WHERE ") + conditions(where);
  QStringList parts;
  for (const auto& a : set) parts << a.first + QStringLiteral("=?");
  return QStringLiteral("UPDATE Log SET ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
         conditions(where);
}

std::vector<QVariant> Statement::params() const {
  std::vector<QVariant> out;
  for (const auto& a : set) out.push_back(a.second);
  for (const auto& a : where) out.push_back(a.second);
  return out;
}

std::optional<Insert> parseInsert(const QByteArray& body, qint64 currentRegister, const QString& today,
                                  const QString& now) {
  if (wire::hasControl(body)) return std::nullopt;
  Insert insert;
  for (const InsertField& f : kInsertable) {
    const QString name = QString::fromUtf8(f.name);
    const auto content = wire::element(body, cp1252::encode(name));
    if (!f.fallback) {  // the access code is required
      if (!content || !wire::nonBlank(*content)) return std::nullopt;
      insert.fields.emplace_back(name, cp1252::decode(wire::trimmed(*content)));
      continue;
    }
    QString value = content ? cp1252::decode(*content) : QString::fromUtf8(f.fallback);
    if (value.isEmpty() && name == QStringLiteral("data")) value = today;
    if (value.isEmpty() && name == QStringLiteral("hora_i")) value = now;
    insert.fields.emplace_back(name, value);
  }
  // The server's own fields: a running, unpaid use stamped with the open register. It is
  // stamped as "paid in" the same register too: the register totals tell a debt settled later
  // (ID_Caixa_Pago moved to the paying register) from one of this period by that pair.
  insert.fields.emplace_back(QStringLiteral("status"), QStringLiteral("S"));
  insert.fields.emplace_back(QStringLiteral("Pagamento"), 0);
  insert.fields.emplace_back(QStringLiteral("Data_Pag"), QStringLiteral("-"));
  insert.fields.emplace_back(QStringLiteral("Hora_Pag"), QStringLiteral("-"));
  insert.fields.emplace_back(QStringLiteral("ID_Caixa"), currentRegister);
  insert.fields.emplace_back(QStringLiteral("ID_Caixa_Pago"), currentRegister);
  return insert;
}

void setField(Insert& insert, const QString& field, const QVariant& value) {
  for (auto& f : insert.fields)
    if (f.first == field) f.second = value;
}

QString insertSql(const Insert& insert) {
  QStringList names, marks;
  for (const auto& f : insert.fields) {
    names << f.first;
    marks << QStringLiteral("?");
  }
  return QStringLiteral("Insert into Log (") + names.join(u',') + QStringLiteral(") values (") + marks.join(u',') +
         u')';
}

std::vector<QVariant> insertParams(const Insert& insert) {
  std::vector<QVariant> out;
  for (const auto& f : insert.fields) out.push_back(f.second);
  return out;
}

}  // namespace log_statement
