/*
 * Tests for creating and opening the database. Criar_Banco is expected to create the tables in
 * schema order with their seed rows under WAL and FULL sync, to give the file its final name only
 * once it is complete, to enforce field lengths and to never reuse Log keys. Opening is expected
 * to move a foreign or damaged file aside and recover what rows it can, to report a missing or
 * unusable path, and, under another connection's lock, to make the archive fail with no change.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "store/config/ini_file.h"
#include "store/database/archive.h"
#include "store/database/creation.h"
#include "store/database/schema.h"
#include "support/shop_database.h"

namespace {

// Lists user tables in the order they were created, using sqlite_master rowid order and skipping
// SQLite's own sqlite_ tables.
QStringList tablesInCreationOrder(Database& db) {
  QStringList names;
  for (const Row& r : db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%' ORDER BY rowid")))
    names << r.text(QStringLiteral("name"));
  return names;
}

QStringList column(Database& db, const QString& sql) {
  QStringList out;
  for (const Row& r : db.query(sql)) out << r.at(0).toString();
  return out;
}

TEST(CriarBanco, CreatesEveryTableInOrderWithTheSeedRows) {
  ShopDatabase s;
  Database& db = s.open();
  QStringList expected;
  for (const schema::Table& t : schema::tables()) expected << t.name;
  // Estado_Banco is created after every schema table, so it comes last in the expected list.
  expected << QStringLiteral("Estado_Banco");  // the database's record of itself, after the shop's tables
  EXPECT_EQ(tablesInCreationOrder(db), expected);
  EXPECT_EQ(db.fieldNames(QStringLiteral("Computadores")),
            (QStringList{"Codigo", "Identificação", "IP", "Porta", "Adm"}));

  // The seed product is stored with a comma decimal and a day-first date taken from the shop's
  // clock.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Valor_Unitario From Produtos Where Codigo=1")).toString(), "1,00");
  EXPECT_EQ(db.scalar(QStringLiteral("Select Data From Produtos Where Codigo=1")).toString(), "14/03/2026");
  EXPECT_EQ(column(db, QStringLiteral("Select Grupo || '=' || Desconto From Grupo_Clientes Order By Codigo")),
            (QStringList{"NORMAL=0", "ESTUDANTE=15", "VIP=30", "GRÁTIS=100"}));
  EXPECT_EQ(column(db, QStringLiteral("Select Nome From Categoria")), QStringList{"DIVERSOS"});
  EXPECT_EQ(column(db, QStringLiteral("Select Motivo_Desconto From Descontos Where Fixo=False Order By Codigo")),
            (QStringList{"PADRÃO", "CORTESIA", "PROMOÇÃO", "CLIENTE FIEL", "OUTROS"}));
  EXPECT_EQ(LerINI(s.shop.shop().configIni(), "Descontos", "Padrao"), "PADRÃO");
  EXPECT_EQ(QDir::fromNativeSeparators(LerINI(s.shop.shop().configIni(), "SQL", "servidor")), s.dbPath());
  // Creating a new database shows no message.
  EXPECT_TRUE(s.prompt.shown().isEmpty());
  EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), "wal");
  EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL
}

TEST(CriarBanco, TheFileHasItsNameOnlyOnceItIsComplete) {
  // A crash while the database is made must not leave a file without its seed rows under the
  // real name: the next start would take it as made.
  ShopDatabase s;
  QStringList seen;
  // The hook runs for each new SQLite connection and records whether the final file name already
  // exists at that moment.
  Database::setConnectionSetup([&](sqlite3*) { seen << (QFile::exists(s.dbPath()) ? "named" : "unnamed"); });
  Criar_Banco(s.dbPath(), s.context());
  // The hook is cleared so it does not reach later connections.
  Database::setConnectionSetup({});
  ASSERT_FALSE(seen.isEmpty());
  // The first connection finds no file under the final name, so the database is built under
  // another name, here ".criando", and renamed when done.
  EXPECT_EQ(seen.front(), "unnamed");
  EXPECT_TRUE(QFile::exists(s.dbPath()));
  EXPECT_FALSE(QFile::exists(s.dbPath() + QStringLiteral(".criando")));
  Database db(s.dbPath(), s.regional);
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From Grupo_Clientes")).toInt(), 4);
}

TEST(CriarBanco, RefusesValuesLongerThanTheirFieldAndKeepsLogCodesGrowing) {
  ShopDatabase s;
  Database& db = s.open();
  // Codigo_Acesso takes at most 12 characters; 13 must be rejected.
  EXPECT_THROW(db.exec(QStringLiteral("Insert into Codigo_Acesso (Codigo_Acesso) values (?)"), {QString(13, u'1')}), DatabaseError);
  db.exec(QStringLiteral("Insert into Codigo_Acesso (Codigo_Acesso) values (?)"), {QString(12, u'1')});
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso) values ('a')"));
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso) values ('b')"));
  db.exec(QStringLiteral("Delete From Log Where Codigo_Acesso='b'"));
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso) values ('c')"));
  // 'b' had key 2 and was deleted, yet 'c' gets 3, so Log keys are never given out twice.
  EXPECT_EQ(db.scalar(QStringLiteral("Select codigo From Log Where Codigo_Acesso='c'")).toInt(), 3);
  EXPECT_EQ(db.nextKey(QStringLiteral("Clientes")), 1);
  // nextKey is 1 for an empty table and 2 for Produtos, which holds its seed row 1.
  EXPECT_EQ(db.nextKey(QStringLiteral("Produtos")), 2);
}

TEST(AbrirBanco, AForeignFileIsMovedAsideNeverDeleted) {
  ShopDatabase s;
  // A file whose header is not SQLite's, followed by filler.
  const QByteArray foreign = "Standard Jet DB" + QByteArray(4000, 'x');
  s.shop.writeFile(QStringLiteral("Cronoleta.db"), foreign);
  Database& db = s.open();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("Banco_Dados/MsgBox1")));
  // The name of the file moved aside is the database path plus ".damaged-" and the clock's date
  // and time.
  const QString aside = s.dbPath() + QStringLiteral(".damaged-20260314-100000");
  // The file moved aside keeps every original byte.
  EXPECT_EQ(s.shop.readFile(QFileInfo(aside).fileName()), foreign);
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From Grupo_Clientes")).toInt(), 4);
}

TEST(AbrirBanco, ADamagedHeaderIsRepairedAndTheRowsRecovered) {
  ShopDatabase s;
  {
    Database& db = s.open();
    Transaction t(db);
    for (int i = 1; i <= 300; ++i)
      db.exec(QStringLiteral("Insert into Clientes (Codigo, Nome, Grupo) values (?,?,'VIP')"), {i, QStringLiteral("Cliente %1").arg(i)});
    db.exec(QStringLiteral("Update Grupo_Clientes Set Grupo='OURO' Where Codigo=3"));
    t.commit();
    // The checkpoint moves all rows into the main file and empties the WAL, and the reset closes
    // the connection, so damage to the file cannot be covered by the WAL.
    db.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    s.db.reset();
  }
  QFile f(s.dbPath());
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // Overwrites the first 16 bytes of the file, where the SQLite header text sits.
  f.write(QByteArray(16, '\xff'));
  f.close();

  Database& db = s.open();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("Banco_Dados/MsgBox1")));
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From Clientes")).toInt(), 300);
  EXPECT_EQ(db.scalar(QStringLiteral("Select Nome From Clientes Where Codigo=300")).toString(), "Cliente 300");
  // Recovered rows win over the seed rows of the new file.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Grupo From Grupo_Clientes Where Codigo=3")).toString(), "OURO");
  // The damaged file is moved aside exactly once.
  EXPECT_EQ(QDir(s.shop.shop().root()).entryList({QStringLiteral("Cronoleta.db.damaged-*")}, QDir::Files).size(), 1);
}

TEST(AbrirBanco, AnOpenThatStillFailsStopsWithAClearMessage) {
  ShopDatabase s;
  GravarINI(s.shop.shop().configIni(), "SQL", "servidor", s.shop.path(QStringLiteral("missing-folder/Cronoleta.db")));
  EXPECT_THROW(s.open(), DatabaseError);
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("Banco_Dados/MsgBox2")));
  // Opening must not create the missing folder; it fails with MsgBox2.
  EXPECT_FALSE(QFile::exists(s.shop.path(QStringLiteral("missing-folder"))));
}

TEST(AbrirBanco, ConfiguredPathIsUsedAndAMissingFileThereIsReported) {
  ShopDatabase s;
  const QString elsewhere = s.shop.path(QStringLiteral("dados/Loja.db"));
  QDir().mkpath(QFileInfo(elsewhere).path());
  GravarINI(s.shop.shop().configIni(), "SQL", "servidor", elsewhere);
  Database& db = s.open();
  EXPECT_EQ(db.path(), elsewhere);
  // The configured path has no database yet, which is reported with MsgBox3, and the database is
  // used there instead of the default path.
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("Banco_Dados/MsgBox3")));
  EXPECT_FALSE(QFile::exists(s.dbPath()));
}

TEST(AbrirBanco, ALockedFileFailsCleanlyAndChangesNothing) {
  ShopDatabase s;
  Database& db = s.open();
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, data, Pagamento) values ('1', '01/01/2025', 1)"));
  const QString before = dumpDatabase(db);
  Database other(s.dbPath());
  // BEGIN IMMEDIATE holds the write lock on the second connection until the rollback.
  other.execScript(QStringLiteral("BEGIN IMMEDIATE; Insert into Links (Codigo, Nome) values (1, 'x');"));
  // A 50 ms busy timeout makes the locked attempt fail quickly instead of waiting.
  db.setBusyTimeout(50);
  try {
    archive::Otimizar_Banco(db, s.clock);
    FAIL() << "the optimise ran under another program's lock";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.locked()) << e.message().toStdString();
  }
  other.execScript(QStringLiteral("ROLLBACK"));
  // The failed archive leaves every table exactly as it was.
  EXPECT_EQ(dumpDatabase(db), before);
}

}  // namespace

namespace {

TEST(AbrirBanco, ADamagedPageIsFoundAtOpeningAndTheRestRecovered) {
  ShopDatabase s;
  {
    Database& db = s.open();
    Transaction t(db);
    for (int i = 1; i <= 2000; ++i)
      db.exec(QStringLiteral("Insert into Clientes (Codigo, Nome, Rua) values (?,?,?)"),
              {i, QStringLiteral("Cliente %1").arg(i), QString(30, u'r')});
    t.commit();
    db.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    s.db.reset();
  }
  // One page in the middle of the customers overwritten.
  QFile f(s.dbPath());
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  // The page count assumes 4096-byte pages.
  const qint64 pages = f.size() / 4096;
  ASSERT_GT(pages, 20);
  // Overwrites the tenth page from the end with a repeated filler byte.
  f.seek((pages - 10) * 4096);
  f.write(QByteArray(4096, '\x5a'));
  f.close();

  Database& db = s.open();
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("Banco_Dados/MsgBox1")));
  // The rebuilt database passes quick_check.
  EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA quick_check")).toString(), "ok");
  const int recovered = db.scalar(QStringLiteral("Select Count(*) From Clientes")).toInt();
  // Most rows come back, though those on the overwritten page may be lost.
  EXPECT_GT(recovered, 1500);
  EXPECT_LE(recovered, 2000);
}

}  // namespace
