#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <functional>

#include "store/config/general_settings.h"
#include "store/config/ini_file.h"
#include "store/config/settings.h"
#include "store/config/shop_files.h"
#include "store/database/backup_schedule.h"
#include "store/database/data_repairs.h"
#include "store/operators/operator_files.h"
#include "support/shop_database.h"

namespace {

// The start-up repairs never destroy what some convention reads, whatever this computer's; and
// they run once.
TEST(DataRepairs, KeepEveryValueAKnownFormatReadsAndRunOnce) {
  ShopDatabase s;
  {
    auto db = makeShopDatabase(s.shop);  // a file of an older version: nothing recorded in it
    db->execScript(QStringLiteral(
        "INSERT INTO Venda_Codigos (Codigo, Data, Hora, Valor, Desconto) VALUES"
        " (1, '25/12/2025', '10:00:00', '1.234,50', '0,00'),"
        " (2, '12/25/2025', '25:99', '10,00', 'x'),"
        " (3, 'bad', NULL, 'abc', '1,234.50');"
        "INSERT INTO Venda_Produtos (Codigo, Data, Hora, Valor_Total) VALUES (1, '31/01/2026', '09:00', '3,00');"
        "INSERT INTO Clientes (Codigo, Nome, Data_Nasc) VALUES (1, 'Ana', '31/12/1990'), (2, 'Bia', '31/31/1990');"
        "INSERT INTO Log (Codigo_Acesso, data, valor_total, Desconto, tempo_total) VALUES"
        " ('a', '25/12/2025', '12,00', '1.000,00', NULL), ('b', '25/12/2025', '-', '0', '01:00:00');"));
  }
  // The file moved to a computer that writes "1,234.50" and puts the month first.
  s.shop.writeFile("config.ini", "[Digitos]\nDecimal=.\nAgrupamento=,\n[FormatoData]\nCompleto=mm/dd/yyyy\n");
  Database& db = s.open();
  const auto column = [&](const char* sql) {
    QStringList values;
    for (const Row& r : db.query(QString::fromLatin1(sql))) values << r.text(QStringLiteral("v"));
    return values;
  };
  EXPECT_EQ(column("Select Data AS v From Venda_Codigos Order By Codigo"),
            (QStringList{"25/12/2025", "12/25/2025", "01/01/1900"}));
  EXPECT_EQ(column("Select Hora AS v From Venda_Codigos Order By Codigo"), (QStringList{"10:00:00", "00:00:00", "00:00:00"}));
  EXPECT_EQ(column("Select Valor AS v From Venda_Codigos Order By Codigo"), (QStringList{"1.234,50", "10,00", "0"}));
  EXPECT_EQ(column("Select Desconto AS v From Venda_Codigos Order By Codigo"), (QStringList{"0,00", "0", "1,234.50"}));
  EXPECT_EQ(column("Select Data || ' ' || Hora AS v From Venda_Produtos"), QStringList{"31/01/2026 09:00"});
  EXPECT_EQ(column("Select Data_Nasc AS v From Clientes Order By Codigo"), (QStringList{"31/12/1990", "01/01/1900"}));
  EXPECT_EQ(column("Select valor_total || ' ' || Desconto || ' ' || tempo_total AS v From Log Order By codigo"),
            (QStringList{"12,00 1.000,00 00:00:00", "0 0 01:00:00"}));

  // Once: a later start leaves even an unreadable value alone.
  db.exec(QStringLiteral("UPDATE Venda_Codigos Set Data='later' Where Codigo=1"));
  Database& again = s.open();
  EXPECT_EQ(again.scalar(QStringLiteral("Select Data From Venda_Codigos Where Codigo=1")).toString(), "later");
}

TEST(DataRepairs, WhatAKnownConventionReads) {
  struct Case {
    const char* text;
    bool amount, date;
  };
  const Case cases[] = {
      {"10,00", true, false},      {"10.00", true, false},     {"1.234,50", true, false}, {"1,234.50", true, false},
      {"-5", true, false},         {"", false, false},         {"abc", false, false},     {"1,2,3.4.5", false, false},
      {"25/12/2025", false, true}, {"12/25/2025", false, true}, {"2025-12-25", false, true}, {"10:30", false, true},
      {"31/31/2025", false, false}, {"25:00:00", false, false}, {"-", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readableAmount(QString::fromLatin1(c.text)), c.amount) << c.text;
    EXPECT_EQ(readableDate(QString::fromLatin1(c.text)), c.date) << c.text;
  }
}

// Makes the process unable to write files past `bytes` (as a disk that fills up would), until
// the end of the scope.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // a refused write is an error, not the end of the test
    getrlimit(RLIMIT_FSIZE, &old_);
    const rlimit limit{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_{};
};

QByteArray contentOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// Keys written together land together: when the disk fills up after the first few of them, the
// file keeps its old content instead of half of the new one; with room, every key is there.
TEST(AtomicIniWrites, KeysOfOneFileAreWrittenAllOrNone) {
  TempShop t;
  ScriptedPrompt prompt;
  const Settings settings(t.shop());
  OperatorFiles operators(t.shop().systemFolder(), password_hash::Cost::minimum());
  ASSERT_TRUE(operators.save(QStringLiteral("Bia"), QStringLiteral("secret"), false));
  const QString rights = t.shop().systemFolder() + QStringLiteral("/AOT/aib.vxd");
  OperatorFiles::Restrictions none{};

  struct Case {
    const char* name;
    QString file;
    rlim_t room;  // enough for the first keys written one by one, not for all of them
    std::function<void()> write;
    std::function<bool()> complete;
  };
  const Case cases[] = {
      {"settings dialog", t.shop().configIni(), 40,
       [&] {
         GeneralSettings v = loadGeneralSettings(settings);
         v.soundsOn = false;
         v.quickCodeUrl = QStringLiteral("http://example.com");
         saveGeneralSettings(settings, v, SaveGeneralSettings{prompt, RegionalFormat{}, {}, {}, {}, {}});
       },
       [&] { return settings.read("Som", "Ativo") == "0" && settings.quickCodeUrl() == "http://example.com"; }},
      {"operator rights", rights, 40, [&] { operators.saveRestrictions(QStringLiteral("Bia"), none); },
       [&] { return operators.restrictions(QStringLiteral("Bia")) == none; }},
      {"receipt numbers", t.path("inf.rcb"), 30, [&] { takeReceiptNumber(t.shop(), QStringLiteral("14/03/2026")); },
       [&] {
         return LerINI(t.path("inf.rcb"), "Recibo", "Data") == "14/03/2026" && LerINI(t.path("inf.rcb"), "Recibo", "ID") == "1" &&
                LerINI(t.path("inf.rcb"), "Recibo", "ID_Total") == "1";
       }},
      {"backup schedule", AutoBackup::scheduleFile(t.shop(), 2), 40,
       [&] { AutoBackup::setTimes(t.shop(), 2, {"08:00", "12:00", "18:00"}); },
       [&] { return AutoBackup::times(t.shop(), 2) == QStringList{"08:00", "12:00", "18:00"}; }},
      {"Server.inf", t.shop().serverInf(), 40,
       [&] { writeServerInf(t.shop(), {QStringLiteral("CAIXA"), QStringLiteral("192.168.0.10"), QStringLiteral("2000")}); },
       [&] { return readServerInf(t.shop()).port == "2000"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray before = contentOf(c.file);
    {
      const FileSizeLimit full(rlim_t(QFileInfo(c.file).size()) + c.room);
      c.write();
    }
    EXPECT_EQ(contentOf(c.file), before);
    c.write();
    EXPECT_TRUE(c.complete());
  }
  // The dialog told the operator its settings were not written.
  EXPECT_TRUE(prompt.showed(QStringLiteral("frmconfigurações_gerais/MsgBox3")));
}

TEST(OperatorRights, AMissingRightsFileRestrictsEverything) {
  TempShop t;
  OperatorFiles operators(t.shop().systemFolder(), password_hash::Cost::minimum());
  ASSERT_TRUE(operators.save(QStringLiteral("Caio"), QStringLiteral("secret"), false));  // cut short before the rights
  OperatorFiles::Restrictions all;
  all.fill(true);
  EXPECT_EQ(operators.restrictions(QStringLiteral("Caio")), all);
  OperatorFiles::Restrictions some{};
  some[1] = true;
  ASSERT_TRUE(operators.saveRestrictions(QStringLiteral("Caio"), some));
  EXPECT_EQ(operators.restrictions(QStringLiteral("Caio")), some);
}

}  // namespace
