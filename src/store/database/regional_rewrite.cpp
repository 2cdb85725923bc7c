/*
 * Rewrites stored texts when the shop's conventions change: money columns get new decimal and
 * grouping characters, date columns get day and month swapped, and default names get the new
 * language's wording. kMoneyColumns and kDateColumns list the columns, and rewriteColumns visits
 * each table together with its archive twin. followRegionalFormat compares the conventions
 * recorded in the database with the current format, rewrites in one transaction and records the
 * new conventions. databaseRegionalRewrite wraps that as a callback that opens the database file
 * named in the settings.
 */
#include "store/database/regional_rewrite.h"

#include <QDate>
#include <QFile>

#include "store/config/settings.h"
#include "store/database/database.h"
#include "store/database/database_state.h"
#include "store/database/default_names.h"
#include "store/database/schema.h"
#include "store/language/language_file.h"

namespace {

// A table missing from the file, or one without the field, is skipped at rewrite time rather than
// failing.
struct Column {
  const char* table;
  const char* field;
};

// Columns whose texts hold amounts written with the regional decimal and grouping characters.
const Column kMoneyColumns[] = {
    {"Codigo_Acesso", "Valor_Disponivel"}, {"Controle_Estoque", "Valor_Unitario"}, {"Descontos", "Absoluto"},
    {"Descontos", "Fixo"}, {"Descontos", "Relativo"}, {"Grupos_Bloqueados", "Valor"}, {"Log", "Valor_Total"},
    {"Log", "Desconto"}, {"Milhagem", "Desconto"}, {"Milhagem_Creditos", "Creditos"}, {"Pacotes", "Valor"},
    {"Produtos", "Valor_Unitario"}, {"Recarga_Automatica", "Valor_Recarga"}, {"Registro_Caixa", "Caixa_Inicial"},
    {"Registro_Caixa", "Total_caixa"}, {"Registro_Caixa", "Conexoes_Pagas"}, {"Registro_Caixa", "Produtos_Pagos"},
    {"Registro_Caixa", "Codigos_pre_Pagos"}, {"Registro_Caixa", "Conexoes_Nao_Pagas"},
    {"Registro_Caixa", "Produtos_Nao_Pagos"}, {"Registro_Caixa", "Suprimento_caixa"},
    {"Registro_Caixa", "Retirada_caixa"}, {"Registro_Caixa", "Debito_Quitado"},
    {"Registro_Caixa", "Debito_Quitado_Produto"}, {"Registro_Caixa", "Debito_Quitado_Conexao"},
    {"Registro_Caixa", "Valor_Caixa"}, {"Retirada_Caixa", "Valor"}, {"Suprimento_Caixa", "Valor"},
    {"Venda_Codigos", "Valor"}, {"Venda_Codigos", "Desconto"}, {"Venda_Produtos", "Valor_Total"},
    {"Venda_Produtos", "Desconto"},
};

// Columns whose texts hold dates in the regional day/month order, possibly followed by a time.
const Column kDateColumns[] = {
    {"Clientes", "Data_Nasc"}, {"Clientes_Pacotes", "Data_I"}, {"Clientes_Pacotes", "Data_F"},
    {"Clientes_Pacotes", "Data_Venda"},
    {"Codigo_Acesso", "Data_Criacao"}, {"Controle_Estoque", "Data"}, {"Log", "Data"}, {"Log", "Data_Pag"},
    {"Milhagem", "Data_Validade"}, {"Monitor_Impressao", "Data"}, {"Pacotes", "Data_I"}, {"Pacotes", "Data_F"},
    {"Produtos", "Data"}, {"Programas_Utilizados", "Data"}, {"Recarga_Automatica", "Dia"}, {"Registro_Caixa", "Data_I"},
    {"Registro_Caixa", "Data_F"}, {"Retirada_Caixa", "Data"}, {"Suprimento_Caixa", "Data"}, {"Venda_Codigos", "Data"},
    {"Venda_Produtos", "Data"}, {"Venda_Produtos", "Data_Pag"},
};

// The tables a column of `table` lives in: the table and its archive twin when that exists.
QStringList tablesOf(Database& db, const QString& table) {
  QStringList out;
  if (db.tableExists(table)) out << table;
  if (schema::archivedTables().contains(table) && db.tableExists(schema::archiveName(table)))
    out << schema::archiveName(table);
  return out;
}

// Compared without case, so a list may name a field in a case that differs from the file's.
bool hasField(Database& db, const QString& table, const QString& field) {
  for (const QString& f : db.fieldNames(table))
    if (f.compare(field, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Rewrites each value of the columns through `rewrite`, row by row, only where it changes.
template <typename Rewrite>
void rewriteColumns(Database& db, const Column* begin, const Column* end, Rewrite rewrite) {
  for (const Column* c = begin; c != end; ++c) {
    const QString field = QString::fromLatin1(c->field);
    for (const QString& table : tablesOf(db, QString::fromLatin1(c->table))) {
      if (!hasField(db, table, field)) continue;
      const QString column = sqlIdentifier(field);
      // Changes are gathered first and written only after forEach ends, so no UPDATE runs while
      // the select over the same table is still being read; rows whose text stays the same are not
      // written.
      std::vector<std::pair<qint64, QString>> changed;
      db.forEach(QStringLiteral("Select rowid AS r, %1 AS v From %2 Where %1 IS NOT NULL").arg(column, sqlIdentifier(table)),
                 {}, [&](const Row& row) {
                   const QString old = row.text(QStringLiteral("v"));
                   const QString now = rewrite(old);
                   if (now != old) changed.emplace_back(row.integer(QStringLiteral("r")), now);
                 });
      const QString update = QStringLiteral("UPDATE %1 Set %2=? Where rowid=?").arg(sqlIdentifier(table), column);
      for (const auto& [rowid, value] : changed) db.exec(update, {value, rowid});
    }
  }
}

bool twoDigitsAt(const QString& t, int i) { return i + 1 < t.size() && t.at(i).isDigit() && t.at(i + 1).isDigit(); }

}  // namespace

// Reads come from `text` and writes go to `out`, so swapping the two characters works. With ',' to
// '.' for the decimal and '.' to ',' for grouping, "1.234,50" becomes "1,234.50". A grouping
// character is changed only when more than three characters follow it, so in "12.5" the '.' stays.
QString rewriteMoneyText(const QString& text, const RegionalChange& change) {
  QString out = text;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (change.decimalChanged && c == change.oldDecimal) out[i] = change.newDecimal;
    else if (change.groupingChanged && c == change.oldGrouping && i < text.size() - 3) out[i] = change.newGrouping;
  }
  return out;
}

QString swapDayAndMonth(const QString& text) {
  // dd/mm/yyyy, optionally followed by a space and more (a time)
  if (text.size() < 10 || !twoDigitsAt(text, 0) || text.at(2) != u'/' || !twoDigitsAt(text, 3) || text.at(5) != u'/' ||
      !twoDigitsAt(text, 6) || !twoDigitsAt(text, 8) || (text.size() > 10 && text.at(10) != u' '))
    return text;
  // Worked case: "13/02/2024" has first 13 and second 2, which is valid as 13 February, so it
  // becomes "02/13/2024". "31/31/2024" is valid in neither order and stays. "05/06/2024" is valid
  // both ways and is still swapped.
  const int first = text.mid(0, 2).toInt(), second = text.mid(3, 2).toInt(), year = text.mid(6, 4).toInt();
  // A date in one order or the other; anything else is no date and stays.
  if (!QDate(year, second, first).isValid() && !QDate(year, first, second).isValid()) return text;
  // Everything from the second slash on, the year and any time, is kept as it was.
  return text.mid(3, 2) + u'/' + text.mid(0, 2) + text.mid(5);
}

// Does nothing when no convention changed; both passes share one transaction, so a failure leaves
// neither half applied.
void rewriteRegionalData(Database& db, const RegionalChange& change) {
  if (!change.any()) return;
  Transaction t(db);
  if (change.decimalChanged || change.groupingChanged)
    rewriteColumns(db, std::begin(kMoneyColumns), std::end(kMoneyColumns),
                   [&](const QString& v) { return rewriteMoneyText(v, change); });
  if (change.dateOrderChanged)
    rewriteColumns(db, std::begin(kDateColumns), std::end(kDateColumns), swapDayAndMonth);
  t.commit();
}

void followRegionalFormat(Database& db, const RecordedConventions& inConfig, const RegionalFormat& now) {
  Transaction t(db);
  // The database's own record takes precedence, and the configuration's conventions are the
  // fallback when the record lacks them.
  const RecordedConventions inDatabase = database_state::conventions(db);
  rewriteRegionalData(db, changeBetween(inDatabase.orElse(inConfig), now));
  const bool upToDate = inDatabase.decimal == now.decimal && inDatabase.grouping == now.grouping &&
                        inDatabase.dayFirst == now.dayFirst;
  // The record is written only when it differs from the current format, so an unchanged start
  // writes nothing.
  if (!upToDate) database_state::recordConventions(db, now);
  t.commit();
}

RegionalRewrite databaseRegionalRewrite(const Settings& settings) {
  // The callback captures `settings` by reference, so the Settings must outlive it; with no
  // database file there is nothing to rewrite.
  return [&settings](const RecordedConventions& inConfig, const RegionalFormat& now) {
    const QString path = settings.databasePath();
    if (!QFile::exists(path)) return;
    try {
      // The connection gets its own copy of `now` as its regional format.
      Database db(path, std::make_shared<RegionalFormat>(now));
      followRegionalFormat(db, inConfig, now);
    } catch (const DatabaseError& e) {
      // A damaged file is the opening's to repair, later in the start-up; the rewrite then
      // waits for the next start (the database's record keeps its conventions until then).
      if (!e.damagedFile()) throw;
    }
  };
}

bool sessionsRunning(Database& db) {
  // scalar yields null when no Log row has status 'S', so any such row means a session is running.
  return !db.scalar(QStringLiteral("Select codigo from Log Where status='S'")).isNull();
}

void renameDefaultNames(Database& db, const Language& oldLanguage, const Language& newLanguage) {
  struct Family {
    const std::vector<default_names::NameKey>& keys;
    std::vector<Column> columns;
  };
  // Each family pairs the language keys of one kind of default name with every column that stores
  // such a name.
  const Family families[] = {
      {default_names::groupKeys(),
       {{"Grupo_Clientes", "Grupo"}, {"Clientes", "Grupo"}, {"Grupos_Bloqueados", "Grupo"}, {"Milhagem", "Grupo"},
        {"Milhagem_Creditos", "Grupo"}, {"Log", "Grupo"}}},
      {default_names::categoryKeys(), {{"Categoria", "Nome"}, {"Produtos", "Categoria"}, {"Venda_Produtos", "Categoria"}}},
      {default_names::serviceKeys(), {{"Log", "Serviço"}}},
      {default_names::reasonKeys(),
       {{"Descontos", "Motivo_Desconto"}, {"Log", "Motivo_Desconto"}, {"Venda_Codigos", "Motivo_Desconto"},
        {"Venda_Produtos", "Motivo_Desconto"}}},
  };
  Transaction t(db);
  for (const Family& family : families) {
    for (const auto& key : family.keys) {
      const QString from = oldLanguage.text(QString::fromLatin1(key.section), QString::fromLatin1(key.key));  // language-keys: dynamic
      const QString to = newLanguage.text(QString::fromLatin1(key.section), QString::fromLatin1(key.key));  // language-keys: dynamic
      // An empty text is skipped, because an empty `from` would match every empty value and an
      // empty `to` would blank the names.
      if (from.isEmpty() || to.isEmpty() || from == to) continue;
      for (const Column& c : family.columns) {
        // Read as UTF-8 because a field such as "Serviço" is not plain ASCII.
        const QString field = QString::fromUtf8(c.field);
        for (const QString& table : tablesOf(db, QString::fromLatin1(c.table))) {
          if (!hasField(db, table, field)) continue;
          // Only values equal to the whole old name are replaced, so a name the operator changed
          // stays as it is.
          db.exec(QStringLiteral("UPDATE %1 Set %2=? Where %2=?").arg(sqlIdentifier(table), sqlIdentifier(field)), {to, from});
        }
      }
    }
  }
  t.commit();
}
