/*
 * Checks that the bundled Portuguese and English language files hold every text the cash and
 * operator windows look up. The first test builds each window and checks the captions read from
 * its widgets. The second checks keys that the windows build at run time, listed here by section.
 * Each failure names the missing "section/key" and the language file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "store/cash/cash_movements.h"
#include "store/cash/registers_report.h"
#include "support/cash_fixture.h"
#include "support/qt_app.h"
#include "ui/cash/amount_dialog.h"
#include "ui/cash/cash_control_dialog.h"
#include "ui/cash/closing_dialog.h"
#include "ui/cash/movements_dialog.h"
#include "ui/cash/registers_report_dialog.h"
#include "ui/operators/change_operator_dialog.h"
#include "ui/operators/login_dialog.h"
#include "ui/operators/security_dialog.h"
#include "ui/translate_window.h"

namespace {

const QStringList kLanguages{QStringLiteral("Portuguese.tcl"), QStringLiteral("English.tcl")};

// Reads straight from the project's language directory, with no shop copy in between.
Language bundled(const QString& file) { return Language(QStringLiteral(CRONOLETA_LANGUAGES_DIR), file); }

// "section/key" of the keys the language lacks.
QStringList missing(const Language& language, const QString& section, const QStringList& keys) {
  QStringList out;
  for (const QString& key : keys)
    if (language.text(section, key).isEmpty()) out << section + u'/' + key;  // language-keys: dynamic
  return out;
}

// The range is inclusive: numbered("MsgBox", 1, 17, {12}) gives MsgBox1 to MsgBox17 without
// MsgBox12, 16 keys.
QStringList numbered(const QString& prefix, int first, int last, std::initializer_list<int> skip = {}) {
  QStringList keys;
  for (int n = first; n <= last; ++n)
    if (std::find(skip.begin(), skip.end(), n) == skip.end()) keys << prefix + QString::number(n);
  return keys;
}

// Each message's "_2" key is appended after all the originals: {"MsgBox13", "MsgBox14"} gives
// MsgBox13, MsgBox14, MsgBox13_2, MsgBox14_2.
QStringList withTitles(const QStringList& messages) {
  QStringList keys = messages;
  for (const QString& m : messages) keys << m + QStringLiteral("_2");
  return keys;
}

// An administrator is logged in and a register is opened, because several windows take the
// register id and the session.
TEST(CashWindowTexts, EveryCaptionOfEveryWindowIsInBothLanguages) {
  ensureApplication();
  CashFixture f;
  f.addOperator("dono", "1", true);
  ASSERT_EQ(f.session.login("dono", "1"), OperatorSession::Login::Ok);
  const qint64 id = f.cash->Abrir_Caixa();

  std::vector<std::unique_ptr<QWidget>> windows;
  windows.emplace_back(new AmountDialog(AmountDialog::Kind::Opening, f.context(), id));
  windows.emplace_back(new AmountDialog(AmountDialog::Kind::BlindCount, f.context(), id));
  windows.emplace_back(new ClosingDialog(ClosingDialog::Mode::Close, f.context(), id));
  windows.emplace_back(new ClosingDialog(ClosingDialog::Mode::ShiftChange, f.context(), id));
  windows.emplace_back(new MovementsDialog(CashMovements::Kind::Retirada, f.context()));
  windows.emplace_back(new MovementsDialog(CashMovements::Kind::Suprimento, f.context()));
  windows.emplace_back(new RegistersReportDialog(f.context()));
  windows.emplace_back(new CashControlDialog(f.context()));
  windows.emplace_back(new LoginDialog(f.session, f.language, f.prompt));
  windows.emplace_back(new ChangeOperatorDialog(f.context()));
  windows.emplace_back(new SecurityDialog(f.session, f.language, f.prompt));

  // Every window is checked against both files; the file name streamed after the check tells which
  // language failed.
  for (const QString& file : kLanguages) {
    const Language language = bundled(file);
    for (const auto& w : windows)
      EXPECT_EQ(missing(language, w->objectName(), captionKeys(w.get())), QStringList()) << file.toStdString();
  }
}

// The keys looked up with a section or key chosen at run time.
TEST(CashWindowTexts, KeysLookedUpAtRunTimeAreInBothLanguages) {
  // 16 messages with their titles (32 keys), String1 to String3 and DispositivoSaida1 to
  // DispositivoSaida8; the withdrawal and supply windows share the list.
  const QStringList movementKeys = withTitles(numbered("MsgBox", 1, 17, {12})) + numbered("String", 1, 3) +
                                   numbered("DispositivoSaida", 1, 8);
  const QStringList closingKeys =
      numbered("DispositivoSaida", 1, 21) + withTitles({"MsgBox13", "MsgBox14"}) + QStringList{"String1"};
  // Each section is a window's object name.
  const std::vector<std::pair<QString, QStringList>> uses{
      {"frmretirada_caixa", movementKeys},
      {"frmsuprimento_caixa", movementKeys},
      {"frmfechamento", closingKeys},
      {"frmtroca_turno", closingKeys},
      {"frmabertura_caixa", withTitles({"MsgBox1"}) + QStringList{"String1"}},
      {"frmfechamento_caixa", withTitles({"MsgBox1"}) + QStringList{"String1"}},
      {"frmrelatorio_caixa", RegistersReport::summedFields() + numbered("tab_caixas", 0, 8) +
                                 QStringList{"DispositivoSaida1", "DispositivoSaida2"}},
      {"frmcontrole_caixa", numbered("DispositivoSaida", 1, 21)},
      {"frmsegurança_adm", numbered("String", 1, 5) + numbered("chkrestricao", 1, 56)},
  };
  // Each section's keys are checked against both files.
  for (const QString& file : kLanguages) {
    const Language language = bundled(file);
    for (const auto& [section, keys] : uses) EXPECT_EQ(missing(language, section, keys), QStringList()) << file.toStdString();
  }
}

}  // namespace
