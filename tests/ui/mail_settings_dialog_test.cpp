/*
 * Tests the mail schedule dialog and the mail_settings validators. Entries are checked per weekday
 * for time, address and duplicates, and shown sorted by time. OK writes the chosen day's schedule
 * to Msg_N.dat, where N is the combo index plus one, after the sender server and account pass
 * validation. The password is kept out of config.ini and read back through MailedReports. A second
 * dialog and MailedReports::entries read the saved file back, and saving fewer entries clears the
 * stale numbered keys.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "reports/mail/mail_settings.h"
#include "store/config/ini_file.h"
#include "support/find_child.h"
#include "support/qt_app.h"
#include "support/screenshot.h"
#include "support/server_fixture.h"
#include "support/window_captions.h"
#include "ui/reports/mail_settings_dialog.h"

namespace {

class MailSettingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    f.start();
  }

  // Types an entry of the day shown and adds it; the message it was refused with, if any.
  QString add(MailSettingsDialog& dialog, const char* time, const char* report, const char* to) {
    f.prompt.clear();
    child<QLineEdit>(&dialog, "txthorario")->setText(QString::fromLatin1(time));
    auto* reports = child<QComboBox>(&dialog, "cmbrelatorio");
    // The report is chosen by item data, so the internal report names in the tables below match
    // whatever text the combo shows.
    reports->setCurrentIndex(reports->findData(QString::fromUtf8(report)));
    child<QLineEdit>(&dialog, "txtmail")->setText(QString::fromLatin1(to));
    child<QPushButton>(&dialog, "cmdadicionar")->click();
    // value(0) gives an empty string when nothing was shown, so an accepted entry compares equal
    // to "".
    return f.prompt.shown().value(0);
  }

  QStringList rows(MailSettingsDialog& dialog) {
    auto* grid = child<QTreeWidget>(&dialog, "tab_horarios");
    QStringList out;
    for (int i = 0; i < grid->topLevelItemCount(); ++i)
      out << grid->topLevelItem(i)->text(0) + u' ' + grid->topLevelItem(i)->text(2);
    return out;
  }

  QString friday() const { return f.shop.shop().file(QStringLiteral("Msg_6.dat")); }

  ServerFixture f;
};

TEST_F(MailSettingsDialogTest, EntriesAreCheckedAndTheScheduleIsWrittenWhole) {
  MailSettingsDialog dialog(*f.server);
  EXPECT_EQ(missingCaptions(&dialog, f.server->language()), QStringList());
  EXPECT_EQ(missingCaptions(&dialog, Language(f.shop.shop().languagesFolder(), "English.tcl")), QStringList());
  // There are seven weekdays and sixteen reports to choose from.
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbdia")->count(), 7);
  EXPECT_EQ(child<QComboBox>(&dialog, "cmbrelatorio")->count(), 16);
  EXPECT_EQ(child<QLineEdit>(&dialog, "txtsenha")->echoMode(), QLineEdit::Password);

  child<QComboBox>(&dialog, "cmbdia")->setCurrentIndex(5);  // Friday: Msg_6.dat
  const struct {
    const char* time;
    const char* report;
    const char* to;
    const char* refusal;
  } entries[] = {
      {"25:00", "Terminais_Utilizados", "dono@loja.com.br", "frmconfig_email/MsgBox1"},
      {"18:30", "Terminais_Utilizados", "dono@loja", "frmconfig_email/MsgBox3"},
      {"18:30", "Terminais_Utilizados", "a@b.com;c@d.com", "frmconfig_email/MsgBox3"},
      {"18:30", "Terminais_Utilizados", "Dono <dono@loja.com.br>", "frmconfig_email/MsgBox3"},
      {"18:30", "Terminais_Utilizados", "dono@loja.com.br", ""},
      {"18:30", "Terminais_Utilizados", "DONO@loja.com.br", "frmconfig_email/MsgBox4"},
      {"07:15", "Serviços_Utilizados", "gerente@loja.com.br", ""},
      {"09:00", "Analise_Semanal_Fin", "caixa@loja.com.br", ""},
  };
  // 25:00 is not a time, giving MsgBox1. A bare domain, an address list and a display-name form
  // are refused with MsgBox3. "DONO@..." repeats an added entry in different case and is refused
  // with MsgBox4, so duplicates are compared without regard to case.
  for (const auto& e : entries) {
    SCOPED_TRACE(std::string(e.time) + " " + e.to);
    EXPECT_EQ(add(dialog, e.time, e.report, e.to), QString::fromLatin1(e.refusal));
  }
  // The entries were added at 18:30, 07:15 and 09:00 but are listed in time order.
  EXPECT_EQ(rows(dialog), (QStringList{"07:15 gerente@loja.com.br", "09:00 caixa@loja.com.br", "18:30 dono@loja.com.br"}));
  auto* grid = child<QTreeWidget>(&dialog, "tab_horarios");
  grid->setCurrentItem(grid->topLevelItem(1));
  child<QPushButton>(&dialog, "cmdremover")->click();
  EXPECT_EQ(rows(dialog), (QStringList{"07:15 gerente@loja.com.br", "18:30 dono@loja.com.br"}));
  // Sunday, index 0, has no entries. Switching back to index 5 shows Friday's rows again, so each
  // day keeps its own list.
  child<QComboBox>(&dialog, "cmbdia")->setCurrentIndex(0);
  EXPECT_TRUE(rows(dialog).isEmpty()) << "Sunday has its own schedule";
  child<QComboBox>(&dialog, "cmbdia")->setCurrentIndex(5);
  saveScreenshot(&dialog, "frmconfig_email");

  // The sender is checked before anything is written.
  const struct {
    const char* server;
    const char* account;
    const char* refusal;
  } senders[] = {{"http://mail.loja.com.br", "loja@loja.com.br", "frmconfig_email/MsgBox5"},
                 {"smtp://user:pw@mail.loja.com.br", "loja@loja.com.br", "frmconfig_email/MsgBox5"},
                 {"smtp://mail.loja.com.br:587", "loja", "frmconfig_email/MsgBox6"},
                 {"", "loja@loja.com.br", "frmconfig_email/MsgBox7"}};
  // The sender is refused for a non-SMTP scheme or credentials in the URL (MsgBox5), an account
  // that is not an address (MsgBox6) and an empty server (MsgBox7). Each refusal makes save()
  // return false before Msg_6.dat exists.
  for (const auto& s : senders) {
    SCOPED_TRACE(s.server);
    f.prompt.clear();
    child<QLineEdit>(&dialog, "txtservidor")->setText(QString::fromLatin1(s.server));
    child<QLineEdit>(&dialog, "txtusuario")->setText(QString::fromLatin1(s.account));
    EXPECT_FALSE(dialog.save());
    EXPECT_EQ(f.prompt.shown(), QStringList{QString::fromLatin1(s.refusal)});
    EXPECT_FALSE(QFile::exists(friday()));
  }

  child<QLineEdit>(&dialog, "txtservidor")->setText("smtp://mail.loja.com.br:587");
  child<QLineEdit>(&dialog, "txtusuario")->setText("loja@loja.com.br");
  child<QLineEdit>(&dialog, "txtsenha")->setText("s3gredo");
  f.prompt.clear();
  child<QPushButton>(&dialog, "cmdok")->click();
  EXPECT_TRUE(f.prompt.shown().isEmpty()) << f.prompt.shown().join(u' ').toStdString();
  // The two remaining Friday entries are numbered from 1 in time order, with their count in
  // Num_Horarios.
  EXPECT_EQ(LerINI(friday(), "Config", "Num_Horarios"), "2");
  EXPECT_EQ(LerINI(friday(), "Horario", "Inicio1"), "07:15");
  EXPECT_EQ(LerINI(friday(), "Horario", "Relatorio1"), QStringLiteral("Serviços_Utilizados"));
  EXPECT_EQ(LerINI(friday(), "Horario", "Mail2"), "dono@loja.com.br");
  EXPECT_EQ(LerINI(f.shop.shop().configIni(), "E-mail", "Servidor"), "smtp://mail.loja.com.br:587");
  // The password is not stored in config.ini, yet MailedReports::server still returns it.
  EXPECT_FALSE(f.shop.readFile("config.ini").contains("s3gredo"));
  EXPECT_EQ(MailedReports::server(f.shop.shop()).password, "s3gredo");

  // Read back by a new window and by the timer's reader; fewer entries clear the old keys.
  MailSettingsDialog again(*f.server);
  child<QComboBox>(&again, "cmbdia")->setCurrentIndex(5);
  EXPECT_EQ(rows(again), (QStringList{"07:15 gerente@loja.com.br", "18:30 dono@loja.com.br"}));
  auto* againGrid = child<QTreeWidget>(&again, "tab_horarios");
  againGrid->setCurrentItem(againGrid->topLevelItem(0));
  child<QPushButton>(&again, "cmdremover")->click();
  ASSERT_TRUE(again.save());
  // entries takes the same day number as the Msg_6.dat file name.
  EXPECT_EQ(MailedReports::entries(f.shop.shop(), 6).size(), 1u);
  // The file once held two entries. Saving one removes the second entry's keys, so an old Inicio2
  // cannot survive.
  EXPECT_EQ(LerINI(friday(), "Horario", "Inicio2"), "");
}

TEST(MailSettingsTest, AddressesAndServersAreReadStrictly) {
  for (const char* good : {"dono@loja.com.br", "a.b+c@x-y.example", "o'hara@loja.com"})
    EXPECT_TRUE(mail_settings::validAddress(QString::fromLatin1(good))) << good;
  // Addresses need a local part, a single @ and a dotted domain that does not start with a hyphen.
  // Spaces, angle brackets, commas and line breaks are refused.
  for (const char* bad : {"", "dono", "dono@loja", "@loja.com", "dono@@loja.com", "dono@loja.com\r\nBcc: x@y.com", "dono@loja.com\n",
                          "a b@loja.com", "<dono@loja.com>", "dono@loja.com,x@y.com", "dono@-loja.com"})
    EXPECT_FALSE(mail_settings::validAddress(QString::fromLatin1(bad))) << bad;
  for (const char* good : {"smtp://mail.loja.com.br", "smtp://127.0.0.1:2525", "smtps://mail.loja.com.br:465"})
    EXPECT_TRUE(mail_settings::validServer(QString::fromLatin1(good))) << good;
  // Servers must use the smtp or smtps scheme with a host and an optional port. A missing scheme,
  // an empty host, user info, a path or a query is refused.
  for (const char* bad : {"mail.loja.com.br", "http://mail.loja.com.br", "smtp://", "smtp://x@mail.loja.com.br",
                          "smtp://mail.loja.com.br/path", "smtp://mail.loja.com.br?a=1"})
    EXPECT_FALSE(mail_settings::validServer(QString::fromLatin1(bad))) << bad;
}

}  // namespace
