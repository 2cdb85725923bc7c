/*
 * Tests for the database maintenance routines: moving old Log, sale and code rows into the Oti
 * tables and bringing them back, the row-count warning, rewriting money and date texts after a
 * regional change, and renaming built-in names after a language change. Each test builds a fresh
 * ShopDatabase, seeds rows through the helpers below, calls one routine and reads whole columns
 * back to compare. Restaurar_Otimizacao is expected to follow Otimizar_Banco. A second
 * Otimizar_Banco while the archive exists is expected to throw.
 */
#include <gtest/gtest.h>

#include "store/config/ini_file.h"
#include "store/database/archive.h"
#include "store/database/regional_rewrite.h"
#include "store/database/size_check.h"
#include "support/shop_database.h"

namespace {

// Gathers the first column of every returned row as text, in query order, so a test can compare a
// whole column at once; no rows gives an empty list.
QStringList column(Database& db, const QString& sql) {
  QStringList out;
  for (const Row& r : db.query(sql)) out << r.at(0).toString();
  return out;
}

// Codigo_Acesso is the code padded with zeros to 12 decimal digits, so code 3 becomes
// "000000000003"; the date goes in as given, either dd/mm/yyyy or "-".
void addLog(Database& db, int code, const char* date, bool paid) {
  db.exec(QStringLiteral("Insert into Log (codigo, Codigo_Acesso, data, hora_i, Pagamento) values (?,?,?,'10:00:00',?)"),
          {code, QStringLiteral("%1").arg(code, 12, 10, QLatin1Char('0')), QString::fromLatin1(date), paid});
}

// debt fills Debito; a sale with Debito true is one the archive is expected to leave in place.
void addSale(Database& db, int code, const char* date, bool debt) {
  db.exec(QStringLiteral("Insert into Venda_Produtos (Codigo, Data, Hora, Debito) values (?,?,'10:00:00',?)"),
          {code, QString::fromLatin1(date), debt});
}

// Expected split: Log 1 (this month) and Log 3 (unpaid) stay; 2 (February), 4 (March of 2025, so
// the year counts too) and 5 (no date) move. Sales 1 (this month) and 3 (debt) stay, and 2 and 4
// move.
TEST(Archive, KeepsThisMonthAndUnpaidRowsAndRestoresEveryRowWithoutRepeatedKeys) {
  ShopDatabase s;  // today is 14/03/2026
  Database& db = s.open();
  addLog(db, 1, "02/03/2026", true);
  addLog(db, 2, "20/02/2026", true);
  addLog(db, 3, "20/02/2026", false);
  addLog(db, 4, "05/03/2025", true);  // same month, another year
  addLog(db, 5, "-", true);
  addSale(db, 1, "01/03/2026", false);
  addSale(db, 2, "01/02/2026", false);
  addSale(db, 3, "01/02/2026", true);
  addSale(db, 4, "01/01/2026", false);
  db.exec(QStringLiteral("Insert into Venda_Codigos (Codigo, Data, Hora) values (1,'13/03/2026','09:00:00'), (2,'13/01/2026','09:00:00')"));

  EXPECT_FALSE(archive::exists(db));
  archive::Otimizar_Banco(db, s.clock);
  EXPECT_TRUE(archive::exists(db));
  EXPECT_EQ(column(db, QStringLiteral("Select codigo From Log Order By codigo")), (QStringList{"1", "3"}));
  EXPECT_EQ(column(db, QStringLiteral("Select codigo From LogOti Order By codigo")), (QStringList{"2", "4", "5"}));
  EXPECT_EQ(column(db, QStringLiteral("Select Codigo From Venda_Produtos Order By Codigo")), (QStringList{"1", "3"}));
  EXPECT_EQ(column(db, QStringLiteral("Select Codigo From Venda_CodigosOti")), QStringList{"2"});
  // Archiving again while the archive tables exist must fail, not archive on top of them.
  EXPECT_THROW(archive::Otimizar_Banco(db, s.clock), DatabaseError);

  // Life goes on: new rows take keys the archive also holds.
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, data) values ('new', '14/03/2026')"));
  // Log gets key 6, one past the highest key ever given, although 2, 4 and 5 have left the table,
  // so Log rows cannot clash on restore.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Max(codigo) From Log")).toInt(), 6);
  const qint64 key = db.nextKey(QStringLiteral("Venda_Produtos"));
  // Venda_Produtos only holds 1 and 3, so its next key is 4, which the archived sale dated
  // 01/01/2026 also has.
  EXPECT_EQ(key, 4);
  addSale(db, int(key), "14/03/2026", false);

  archive::Restaurar_Otimizacao(db);
  EXPECT_FALSE(archive::exists(db));
  EXPECT_EQ(column(db, QStringLiteral("Select codigo From Log Order By codigo")), (QStringList{"1", "2", "3", "4", "5", "6"}));
  // Five rows with five distinct codes means the clash on key 4 was settled by renumbering, not by
  // dropping or duplicating a row.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From Venda_Produtos")).toInt(), 5);
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(DISTINCT Codigo) From Venda_Produtos")).toInt(), 5);
  // The archived sale that held key 4 comes back as 5, because the new sale kept 4.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Codigo From Venda_Produtos Where Data='01/01/2026'")).toInt(), 5);
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From Venda_Codigos")).toInt(), 2);
}

// Warning rules shown here: 19999 Log rows are not large and 20000 are; after Log drops back to
// 19999, 19999 + 19999 + 19999 = 59997 rows in all is large although no single table reaches
// 20000.
TEST(SizeCheck, WarnsAtTwentyThousandInOneTableOrFortyThousandInAll) {
  ShopDatabase s;
  Database& db = s.open();
  // Empties the table, then inserts Codigo 1 up to rows with a recursive CTE, the count being
  // bound as a parameter.
  const auto fill = [&](const char* table, int rows) {
    db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < ?) "
                           "INSERT INTO %1 (Codigo) SELECT i FROM n").arg(QString::fromLatin1(table)),
            {rows});
  };
  db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 19999) "
                         "INSERT INTO Log (Codigo_Acesso) SELECT 'c' FROM n"));
  EXPECT_FALSE(size_check::databaseIsLarge(db));
  db.exec(QStringLiteral("INSERT INTO Log (Codigo_Acesso) VALUES ('c')"));
  EXPECT_TRUE(size_check::databaseIsLarge(db));
  db.exec(QStringLiteral("DELETE FROM Log WHERE codigo = 1"));
  fill("Venda_Produtos", 19999);
  fill("Venda_Codigos", 19999);
  EXPECT_TRUE(size_check::databaseIsLarge(db));  // 59997 together
  // Verificar_Tamanho_Banco reports true while the database is large and the warning is not
  // switched off.
  EXPECT_TRUE(size_check::Verificar_Tamanho_Banco(db, s.shop.shop()));
  size_check::setDoNotShowAgain(s.shop.shop(), true);
  // The do-not-show switch is kept as "1" under [Limite Reg] Alerta in config.ini.
  EXPECT_EQ(LerINI(s.shop.shop().configIni(), "Limite Reg", "Alerta"), "1");
  EXPECT_FALSE(size_check::Verificar_Tamanho_Banco(db, s.shop.shop()));
  fill("Venda_Produtos", 100);
  fill("Venda_Codigos", 100);
  size_check::setDoNotShowAgain(s.shop.shop(), false);
  // 19999 + 100 + 100 = 20199 rows is below both limits, so clearing the switch still brings no
  // warning.
  EXPECT_FALSE(size_check::Verificar_Tamanho_Banco(db, s.shop.shop()));
}

// From the Brazilian to the American way of writing money (and dates when `dates`).
RegionalChange brazilToUs(bool dates) {
  RegionalChange change;
  // Both separators change together; the date order changes only when the caller asks for it.
  change.decimalChanged = change.groupingChanged = true;
  change.dateOrderChanged = dates;
  change.oldDecimal = u',';
  change.newDecimal = u'.';
  change.oldGrouping = u'.';
  change.newGrouping = u',';
  return change;
}

TEST(RegionalRewrite, MoneyAndDateTexts) {
  const RegionalChange both = brazilToUs(false);
  struct Case {
    const char* before;
    const char* after;
  } money[] = {{"1,50", "1.50"}, {"1.234,50", "1,234.50"}, {"1.234.567,89", "1,234,567.89"}, {"0.00", "0.00"},
               {"12", "12"},     {"", ""}};
  for (const Case& c : money) EXPECT_EQ(rewriteMoneyText(QString::fromUtf8(c.before), both), QString::fromUtf8(c.after)) << c.before;
  // Only the decimal mark changes here; the grouping fields are left as constructed.
  RegionalChange decimalOnly;
  decimalOnly.decimalChanged = true;
  decimalOnly.oldDecimal = u'.';
  decimalOnly.newDecimal = u',';
  EXPECT_EQ(rewriteMoneyText(QStringLiteral("1.50"), decimalOnly), "1,50");

  // Day and month trade places in dd/mm/yyyy text and a trailing time is kept; "-", a weekday name
  // and the single-digit "1/2/2026" are expected back as given.
  Case dates[] = {{"14/03/2026", "03/14/2026"}, {"03/14/2026", "14/03/2026"}, {"05/06/2026 10:00:00", "06/05/2026 10:00:00"},
                  {"-", "-"}, {"Segunda", "Segunda"}, {"40/40/2026", "40/40/2026"}, {"1/2/2026", "1/2/2026"}};
  for (const Case& c : dates) EXPECT_EQ(swapDayAndMonth(QString::fromUtf8(c.before)), QString::fromUtf8(c.after)) << c.before;
}

TEST(RegionalRewrite, RewritesEveryListedColumnOnceInOneTransaction) {
  ShopDatabase s;
  Database& db = s.open();
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, data, Data_Pag, valor_total, Desconto) values ('a','14/03/2026','-','1.234,50','0,50')"));
  db.exec(QStringLiteral("Insert into Pacotes (Codigo, Data_I, Data_F, Valor) values (1,'Segunda','01/02/2026','10,00')"));
  db.exec(QStringLiteral("Insert into Registro_Caixa (ID_Caixa, Data_I, Caixa_Inicial, Valor_Caixa) values (1,'13/03/2026','100,00','99,90')"));
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, data, valor_total, Pagamento) values ('b','13/01/2026','2,50',1)"));
  // The second Log row is paid and dated January, so it moves to LogOti, and the rewrite is then
  // checked on the archive table as well.
  archive::Otimizar_Banco(db, s.clock);  // the second row goes into LogOti

  rewriteRegionalData(db, brazilToUs(true));
  EXPECT_EQ(column(db, QStringLiteral("Select data || ' ' || Data_Pag || ' ' || valor_total || ' ' || Desconto From Log")),
            QStringList{"03/14/2026 - 1,234.50 0.50"});
  // The archived row is rewritten as well: date swapped and decimal mark changed.
  EXPECT_EQ(column(db, QStringLiteral("Select data || ' ' || valor_total From LogOti")), QStringList{"01/13/2026 2.50"});
  EXPECT_EQ(column(db, QStringLiteral("Select Data_I || ' ' || Data_F || ' ' || Valor From Pacotes")),
            QStringList{"Segunda 02/01/2026 10.00"});
  EXPECT_EQ(column(db, QStringLiteral("Select Data_I || ' ' || Caixa_Inicial || ' ' || Valor_Caixa From Registro_Caixa")),
            QStringList{"03/13/2026 100.00 99.90"});
  // The seed product price, created as "1,00", is rewritten although no test row touched it.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Valor_Unitario From Produtos")).toString(), "1.00");

  // Once the keys say the new format, nothing changes any more.
  const QString after = dumpDatabase(db);
  // A change with no flags set must leave every table byte for byte as it was.
  rewriteRegionalData(db, RegionalChange{});
  EXPECT_EQ(dumpDatabase(db), after);
}

TEST(ChangeOfLanguage, RenamesTheBuiltInNamesAndKnowsRunningSessions) {
  ShopDatabase s;
  Database& db = s.open();
  db.exec(QStringLiteral("Insert into Grupo_Clientes (Codigo, Grupo, Desconto) values (5, 'MEU GRUPO', '5')"));
  db.exec(QStringLiteral("Insert into Clientes (Codigo, Nome, Grupo) values (1, 'Ana', 'ESTUDANTE')"));
  // A status of 'N' counts as no running session; the Log group VIP has the same name in both
  // languages.
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, Grupo, Motivo_Desconto, status) values ('a', 'VIP', 'CORTESIA', 'N')"));
  EXPECT_FALSE(sessionsRunning(db));

  // The target language comes from English.tcl in the shop's Languages folder.
  const Language english(s.shop.path(QStringLiteral("Languages")), QStringLiteral("English.tcl"));
  renameDefaultNames(db, s.language, english);
  EXPECT_EQ(column(db, QStringLiteral("Select Grupo From Grupo_Clientes Order By Codigo")),
            (QStringList{"NORMAL", "STUDENT", "VIP", "FREE", "MEU GRUPO"}));
  EXPECT_EQ(db.scalar(QStringLiteral("Select Grupo From Clientes")).toString(), "STUDENT");
  EXPECT_EQ(db.scalar(QStringLiteral("Select Motivo_Desconto From Log")).toString(), "COURTESY");
  EXPECT_EQ(column(db, QStringLiteral("Select Nome From Categoria")), QStringList{"MISCELLANEOUS"});
  EXPECT_EQ(db.scalar(QStringLiteral("Select Categoria From Produtos Where Codigo=1")).toString(), "MISCELLANEOUS");

  db.exec(QStringLiteral("Update Log Set status='S'"));
  // Any Log row with status 'S' makes sessionsRunning report true.
  EXPECT_TRUE(sessionsRunning(db));
}

}  // namespace
