#include <gtest/gtest.h>

#include "store/config/ini_file.h"
#include "store/database/creation.h"
#include "store/database/schema.h"
#include "support/shop_database.h"

namespace {

// A file as an older version of the program left it: no Descontos, Categoria or
// Grupos_Bloqueados; Log, Clientes, Produtos, Venda_Produtos and Registro_Caixa without their
// later fields; Log with a shorter valor_total and codes without auto-increment.
void writeOlderFile(const QString& path) {
  Database db(path);
  for (const schema::Table& t : schema::tables()) {
    static const QStringList later{"Log", "Clientes", "Produtos", "Venda_Produtos", "Registro_Caixa", "Descontos",
                                   "Categoria", "Grupos_Bloqueados", "Clientes_Pacotes"};
    if (!later.contains(t.name)) db.exec(schema::createTableSql(t));
  }
  db.execScript(QStringLiteral(
      "CREATE TABLE Log (Codigo_Acesso TEXT(12), data TEXT(10), status TEXT(1), hora_i TEXT(8), hora_f TEXT(8),"
      " tempo_total TEXT(8), valor_total TEXT(8), origem TEXT(25), codigo INTEGER PRIMARY KEY, URL TEXT(255),"
      " Tipo_Codigo TEXT(1), Nome TEXT(50), Pagamento BOOLEAN, Grupo TEXT(30), Nick TEXT(35));"
      "CREATE TABLE Clientes (Codigo DOUBLE NOT NULL PRIMARY KEY, Nome TEXT(50), Data_Nasc TEXT(10), Rua TEXT(33),"
      " Numero TEXT(6), Complemento TEXT(13), Bairro TEXT(33), Cidade TEXT(33), UF TEXT(2), Tel_Residencial TEXT(17),"
      " Tel_Comercial TEXT(17), Tel_Celular TEXT(17), E_mail TEXT(60), CEP TEXT(10), Grupo TEXT(30), Nick TEXT(35));"
      "CREATE TABLE Produtos (Codigo DOUBLE NOT NULL PRIMARY KEY, Data TEXT(10), Hora TEXT(8), \"Descrição\" TEXT(50),"
      " Quantidade TEXT(6), Estoque_Min TEXT(6), Valor_Unitario TEXT(8), Fornecedor TEXT(50));"
      "CREATE TABLE Venda_Produtos (Codigo DOUBLE NOT NULL PRIMARY KEY, Data TEXT(10), Hora TEXT(8),"
      " \"Descrição\" TEXT(50), Quantidade TEXT(5), Nome TEXT(50), Nick TEXT(35), Avulsa BOOLEAN, Debito BOOLEAN,"
      " Valor_Total TEXT(8));"
      "CREATE TABLE Registro_Caixa (ID_Caixa DOUBLE NOT NULL PRIMARY KEY, Data_I TEXT(10), Hora_I TEXT(8),"
      " Data_F TEXT(10), Hora_F TEXT(8), Caixa_Inicial TEXT(50), Total_Caixa TEXT(12), Usuario TEXT(25),"
      " Caixa_Aberto BOOLEAN, Obs TEXT(255), Conexoes_Pagas TEXT(12), Produtos_Pagos TEXT(12),"
      " Codigos_Pre_Pagos TEXT(12), Conexoes_Nao_Pagas TEXT(12), Produtos_Nao_Pagos TEXT(12),"
      " Suprimento_Caixa TEXT(12), Retirada_Caixa TEXT(12), Debito_Quitado TEXT(12));"
      "CREATE TABLE Clientes_Pacotes (Codigo DOUBLE NOT NULL PRIMARY KEY, Nome TEXT(50), Nick TEXT(35),"
      " Codigo_Acesso TEXT(12), Nome_Pacote TEXT(50), Data_I TEXT(20), Hora_I TEXT(8), Data_F TEXT(20), Hora_F TEXT(8));"
      "INSERT INTO Clientes_Pacotes VALUES (1, 'Ana', 'ana', '-', 'Noite', 'Sexta', '23:00', 'Sábado', '06:00');"
      "INSERT INTO Log (Codigo_Acesso, data, status, hora_i, hora_f, tempo_total, valor_total, codigo, Pagamento, Grupo)"
      " VALUES ('000000000001', '10/03/2026', 'N', '10:00:00', '11:00:00', NULL, 'abc', 7, 1, 'NORMAL'),"
      "        ('000000000002', '11/03/2026', 'N', '12:00:00', '12:30:00', '00:30:00', '1,50', 9, 0, 'VIP');"
      "INSERT INTO Clientes (Codigo, Nome, Data_Nasc, Grupo) VALUES (1, 'Ana', '31/02/2000', 'NORMAL'), (2, 'Bia', '01/02/2000', 'VIP');"
      "INSERT INTO Produtos (Codigo, \"Descrição\", Valor_Unitario) VALUES (1, 'Refri', '3,00');"
      "INSERT INTO Venda_Produtos (Codigo, Data, Hora, \"Descrição\", Debito, Valor_Total)"
      " VALUES (1, '10/03/2026', 'xx', 'Refri', 0, '3,00'), (2, 'bad', '09:00:00', 'Refri', 1, '3,00');"
      "INSERT INTO Grupo_Clientes (Codigo, Grupo, Desconto) VALUES (1, 'NORMAL', '0'), (2, 'VIP', '30');"));
}

QString declaredType(Database& db, const QString& table, const QString& field) {
  return db.scalar(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name=?"), {table, field}).toString();
}

TEST(AtualizarBanco, BringsAnOlderFileUpToDateOnceAndKeepsItsRows) {
  ShopDatabase s;
  writeOlderFile(s.dbPath());
  GravarINI(s.shop.shop().configIni(), "Bloqueio Clientes", "Valor", "50,00");
  Database& db = s.open();

  // Tables created, with their seeds.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Count(*) From Descontos")).toInt(), 5);
  EXPECT_EQ(db.scalar(QStringLiteral("Select Nome From Categoria Where Codigo=1")).toString(), "DIVERSOS");
  EXPECT_EQ(db.scalar(QStringLiteral("Select group_concat(Grupo || '=' || Valor) From Grupos_Bloqueados")).toString(),
            "NORMAL=50,00,VIP=50,00");
  // Log rebuilt in the current layout, codes kept, fills and repairs done.
  EXPECT_EQ(db.fieldNames(QStringLiteral("Log")), schema::fieldNames(schema::table(QStringLiteral("Log"))));
  EXPECT_EQ(declaredType(db, "Log", "valor_total"), "TEXT(12)");
  const auto log = db.query(QStringLiteral("Select * From Log Order By codigo"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].integer("codigo"), 7);
  EXPECT_EQ(log[0].text("valor_total"), "0");         // "abc" is no number
  EXPECT_EQ(log[0].text("tempo_total"), "00:00:00");
  EXPECT_EQ(log[0].text("Milhagem"), "00:00:00");
  EXPECT_EQ(log[0].text("Data_Pag"), "10/03/2026");
  EXPECT_EQ(log[0].text("Hora_Pag"), "10:00:00");
  EXPECT_EQ(log[0].integer("ID_Caixa"), 0);
  EXPECT_EQ(log[1].text("valor_total"), "1,50");
  // Clientes rebuilt with the later fields filled.
  EXPECT_EQ(db.fieldNames(QStringLiteral("Clientes")), schema::fieldNames(schema::table(QStringLiteral("Clientes"))));
  EXPECT_EQ(db.scalar(QStringLiteral("Select Obs || Documento || Filiacao || Autorizado From Clientes Where Codigo=2")).toString(),
            "------------------0");
  EXPECT_EQ(db.scalar(QStringLiteral("Select Data_Nasc From Clientes Where Codigo=1")).toString(), "01/01/1900");
  // Fields added to the other tables.
  EXPECT_EQ(db.scalar(QStringLiteral("Select Cardapio From Produtos Where Codigo=1")).toInt(), 0);
  EXPECT_TRUE(db.fieldNames(QStringLiteral("Registro_Caixa")).contains(QStringLiteral("Valor_Caixa")));
  // A sold package keeps its row and gains an empty sale moment (its first expiry stamps it).
  EXPECT_EQ(db.fieldNames(QStringLiteral("Clientes_Pacotes")),
            schema::fieldNames(schema::table(QStringLiteral("Clientes_Pacotes"))));
  EXPECT_EQ(db.scalar(QStringLiteral("Select Nome_Pacote || Coalesce(Data_Venda, '?') From Clientes_Pacotes")).toString(),
            "Noite?");
  const auto sales = db.query(QStringLiteral("Select * From Venda_Produtos Order By Codigo"));
  EXPECT_EQ(sales[0].text("Hora"), "00:00:00");
  EXPECT_EQ(sales[0].text("Categoria"), "DIVERSOS");
  EXPECT_EQ(sales[0].text("Data_Pag"), "10/03/2026");
  EXPECT_EQ(sales[0].text("Hora_Pag"), "00:00:00");
  EXPECT_EQ(sales[1].text("Data"), "01/01/1900");
  EXPECT_EQ(sales[1].text("Data_Pag"), "01/01/1900");

  // A second start changes nothing.
  const QString after = dumpDatabase(db);
  Database& again = s.open();
  EXPECT_EQ(dumpDatabase(again).toStdString(), after.toStdString());
  // New codes carry on after the kept ones.
  again.exec(QStringLiteral("Insert into Log (Codigo_Acesso) values ('x')"));
  EXPECT_EQ(again.scalar(QStringLiteral("Select Max(codigo) From Log")).toInt(), 10);
}

TEST(AtualizarBanco, IsSkippedWhenTheShopAsksAndFailsWithoutHalfChanges) {
  ShopDatabase s;
  writeOlderFile(s.dbPath());
  GravarINI(s.shop.shop().configIni(), "BD", "Exit", "1");
  Database& db = s.open();
  EXPECT_FALSE(db.tableExists(QStringLiteral("Descontos")));

  // A value too long for the current layout: the rebuild of Clientes fails and nothing changes.
  GravarINI(s.shop.shop().configIni(), "BD", "Exit", "0");
  db.exec(QStringLiteral("Update Clientes Set Nome=? Where Codigo=1"), {QString(60, u'N')});
  const QString before = dumpDatabase(db);
  EXPECT_THROW(s.open(), DatabaseError);
  EXPECT_TRUE(s.prompt.showed(QStringLiteral("Banco_Dados/MsgBox2")));
  Database again(s.dbPath());
  EXPECT_EQ(dumpDatabase(again), before);
}

// The byte guards of sized text fields: a size counts characters, so 20 accented characters fit
// a 20-character field, but a value holding a NUL (which would hide the rest of it from the size
// check) or more bytes than UTF-8 needs for its size is refused, on insert and on update.
void expectByteGuards(Database& db) {
  const QString accented = QStringLiteral("ÁÉÍÓÚáéíóúÇçÃÕãõÂÊÔâ");
  ASSERT_EQ(accented.size(), 20);
  db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, status, Tipo_Codigo, Serviço) values ('000000000031', 'S', 'I', ?)"),
          {accented});
  EXPECT_EQ(db.scalar(QStringLiteral("Select Serviço From Log Where Codigo_Acesso='000000000031'")).toString(), accented);
  const QString withNul = QStringLiteral("N") + QChar(0) + QString(20000, u'Y');
  const QString before = dumpDatabase(db);
  EXPECT_THROW(db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, status) values ('000000000032', ?)"), {withNul}), DatabaseError);
  EXPECT_THROW(db.exec(QStringLiteral("Update Log Set status=? Where Codigo_Acesso='000000000031'"), {withNul}), DatabaseError);
  EXPECT_THROW(db.exec(QStringLiteral("Update Log Set Tipo_Codigo=? Where Codigo_Acesso='000000000031'"),
                       {QStringLiteral("E") + QChar(0)}),
               DatabaseError);
  // Malformed UTF-8 that counts as one character but takes 41 bytes, in a field of one.
  const QString manyBytes = QStringLiteral("CAST(x'C0%1' AS TEXT)").arg(QStringLiteral("80").repeated(40));
  EXPECT_THROW(db.exec(QStringLiteral("Insert into Log (Codigo_Acesso, Tipo_Codigo) values ('000000000033', %1)").arg(manyBytes)),
               DatabaseError);
  EXPECT_EQ(dumpDatabase(db), before);
  // Another table, another field: the guards cover every sized text field.
  EXPECT_THROW(db.exec(QStringLiteral("Insert into Clientes (Codigo, Nome) values (99, ?)"), {QStringLiteral("Ana") + QChar(0)}),
               DatabaseError);
}

TEST(ByteGuards, RefuseANulOrTooManyBytesInANewDatabase) {
  ShopDatabase s;
  expectByteGuards(s.open());
}

TEST(ByteGuards, RefuseANulOrTooManyBytesInAnUpgradedDatabaseAndLeaveOlderRowsUpdatable) {
  ShopDatabase s;
  writeOlderFile(s.dbPath());
  {
    // A row an older server let in: a NUL in its status.
    Database old(s.dbPath());
    old.exec(QStringLiteral("Insert into Log (Codigo_Acesso, status, codigo) values ('000000000009', ?, 20)"),
             {QStringLiteral("N") + QChar(0) + QStringLiteral("YYY")});
  }
  Database& db = s.open();
  expectByteGuards(db);
  // Its other fields can still be changed: an update checks only what it changes.
  EXPECT_EQ(db.exec(QStringLiteral("Update Log Set Pagamento=1, Nome='Bia' Where codigo=20")), 1);
}

}  // namespace
