/*
 * Lets the operator keep the per-group discount and bonus tiers of the mileage scheme, grant a
 * customer's bonus, and list every customer's accumulated time. MileageDialog edits tiers through
 * the mileage functions and reloads both grids after each change that reports success. It opens
 * the two other dialogs from its buttons and passes them its own CodeContext. Each tier's code
 * travels in its grid row's UserRole data, so chosen() can find the row to edit or remove.
 * MileageBonusDialog measures time over a mileage::Period taken from the operator's dates or from
 * the accumulation system, while MileageCustomersDialog always uses the system period.
 */
#include "ui/customers/mileage_dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "charging/mileage/mileage_tiers.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/config/settings.h"
#include "store/customers/customer_records.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "ui/codes/code_widgets.h"
#include "ui/customers/list_output.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"

namespace {

// Each name is both a window's object name and the language-file section its texts come from:
// TituloForm for the list title and the MsgBox keys for prompts.
const QString kTiers = QStringLiteral("frmmilhagem");
const QString kBonus = QStringLiteral("frmgratifica_milhagem");
const QString kCustomers = QStringLiteral("frmclimilhagem");
// In Messages order, the empty, saved and failed messages of the tier list are MsgBox15, MsgBox16
// and MsgBox17, in place of the defaults MsgBox16 to MsgBox18.
const list_output::Messages kTierListMessages{"MsgBox15", "MsgBox16", "MsgBox17"};

// Repacks the dialog's database, prompt and regional format into the GroupContext that the tier
// functions take.
groups::GroupContext groupContext(const CodeContext& c) { return {c.db, c.prompt, c.regional}; }

// The [Milhagem] Sistema options and their stored words.
struct SystemOption {
  const char* name;
  const char* value;
};
// Each entry pairs an option's object name with the word written to [Milhagem] Sistema when that
// option is turned on; the same word is compared with the stored value to check the option at
// start.
constexpr SystemOption kSystems[] = {
    {"optanual", "Anual"}, {"optmensal", "Mensal"}, {"optsemanal", "Semanal"}, {"optsem_restri_o", "Sem Restrição"}};

}  // namespace

MileageDialog::MileageDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kTiers);
  auto* layout = new QVBoxLayout(this);
  auto* system = new QGroupBox(this);
  system->setObjectName(QStringLiteral("frasistema"));
  auto* systemRow = new QHBoxLayout(system);
  const QString current = context_.settings.mileageSystem();
  for (const SystemOption& o : kSystems) {
    QRadioButton* option = widgets::option(this, systemRow, o.name);
    const QString word = QString::fromUtf8(o.value);
    // An unset system shows Sem Restrição checked, while a stored word that matches none of the
    // four leaves every option unchecked.
    option->setChecked(word == current || (current.isEmpty() && word == u"Sem Restrição"));
    // Connected only after setChecked, so showing the stored value writes nothing; from then on
    // every toggle to on writes the setting at once, even if the dialog is then left with cmdsair.
    connect(option, &QRadioButton::toggled, this, [this, word](bool on) {
      if (on) context_.settings.write(QStringLiteral("Milhagem"), QStringLiteral("Sistema"), word);
    });
  }
  layout->addWidget(system);

  // Read once and shared by both group combos.
  const QStringList groupList = customers::groupNames(context_.db);
  tab_milhagem_ = widgets::grid(this, layout, "tab_milhagem", 5, 1);
  auto* discountForm = new QFormLayout;
  layout->addLayout(discountForm);
  txtmilhagem_ = widgets::field(this, discountForm, "lblmilhagem", "txtmilhagem");
  txtdesconto_ = widgets::field(this, discountForm, "lbldesconto", "txtdesconto");
  txttempo_ = widgets::field(this, discountForm, "lbltempo", "txttempo");
  txtvalidade_ = widgets::field(this, discountForm, "lblvalidade", "txtvalidade");
  cmbgrupo_ = code_widgets::combo(this, discountForm, "lblgrupo", "cmbgrupo");
  cmbgrupo_->addItems(groupList);
  auto* discountButtons = new QHBoxLayout;
  layout->addLayout(discountButtons);
  // Add sends code 0 to saveDiscount, while edit sends the code of the selected row.
  widgets::button(this, discountButtons, "cmdadicionar", [this] { saveDiscount(true); });
  widgets::button(this, discountButtons, "cmdeditar", [this] { saveDiscount(false); });
  widgets::button(this, discountButtons, "cmdremover", [this] {
    // -1 means that no single row is selected, and removeTiers then gets an empty list; the flag
    // is false for this discount grid and true for the bonus grid.
    const qint64 c = chosen(tab_milhagem_);
    if (mileage::removeTiers(groupContext(context_), false, c < 0 ? std::vector<qint64>{} : std::vector<qint64>{c})) reload();
  });

  tab_bonus_ = widgets::grid(this, layout, "tab_bonus", 4, 1);
  auto* bonusForm = new QFormLayout;
  layout->addLayout(bonusForm);
  txtbonus_ = widgets::field(this, bonusForm, "lblbonus", "txtbonus");
  txtcreditos_ = widgets::moneyField(this, bonusForm, "lblcreditos", "txtcreditos", context_.regional,
                                     shownCurrency(context_.settings));
  txttempo_bonus_ = widgets::field(this, bonusForm, "lbltempo_bonus", "txttempo_bonus");
  cmbgrupo_bonus_ = code_widgets::combo(this, bonusForm, "lblgrupo_bonus", "cmbgrupo_bonus");
  cmbgrupo_bonus_->addItems(groupList);
  auto* bonusButtons = new QHBoxLayout;
  layout->addLayout(bonusButtons);
  widgets::button(this, bonusButtons, "cmdadicionar_milhagem", [this] { saveBonus(true); });
  widgets::button(this, bonusButtons, "cmdeditar_bonus", [this] { saveBonus(false); });
  widgets::button(this, bonusButtons, "cmdremover_bonus", [this] {
    const qint64 c = chosen(tab_bonus_);
    if (mileage::removeTiers(groupContext(context_), true, c < 0 ? std::vector<qint64>{} : std::vector<qint64>{c})) reload();
  });

  auto* outputs = new QHBoxLayout;
  layout->addLayout(outputs);
  widgets::button(this, outputs, "cmdgratificar", [this] { MileageBonusDialog(context_, this).exec(); });
  widgets::button(this, outputs, "cmdclientes", [this] { MileageCustomersDialog(context_, this).exec(); });
  widgets::button(this, outputs, "cmdimprimir", [this] {
    list_output::print(this, context_.prompt, tab_milhagem_, listing(), context_.settings.shop(), targets, kTierListMessages);
  });
  widgets::button(this, outputs, "cmdsalvar", [this] {
    list_output::save(this, context_.prompt, tab_milhagem_, listing(), targets, kTierListMessages);
  });
  widgets::button(this, outputs, "cmdsair", &QDialog::reject);
  // Both grids feed one slot, which uses sender() to fill only the form of the grid whose
  // selection changed.
  for (QTreeWidget* g : {tab_milhagem_, tab_bonus_})
    connect(g, &QTreeWidget::itemSelectionChanged, this, &MileageDialog::fillFromSelection);
  Traduzir_Janela(this, context_.language, context_.regional);
  // The grids are filled here once and again after each add, edit or removal that succeeds.
  reload();
}

void MileageDialog::reload() {
  // clear() also drops the selection, so chosen() returns -1 after a reload until the operator
  // picks a row again.
  tab_milhagem_->clear();
  for (const mileage::DiscountTier& t : mileage::discountTiers(context_.db)) {
    auto* item = new QTreeWidgetItem(tab_milhagem_, {t.milhagem, t.desconto, t.tempo, t.validade, t.grupo});
    // chosen() reads this code back from column 0.
    item->setData(0, Qt::UserRole, t.codigo);
  }
  tab_bonus_->clear();
  for (const mileage::BonusTierRow& t : mileage::bonusTiers(context_.db)) {
    auto* item = new QTreeWidgetItem(tab_bonus_, {t.milhagem, t.creditos, t.tempo, t.grupo});
    item->setData(0, Qt::UserRole, t.codigo);
  }
  widgets::fitColumns(tab_milhagem_);
  widgets::fitColumns(tab_bonus_);
}

qint64 MileageDialog::chosen(const QTreeWidget* grid) const {
  const auto items = grid->selectedItems();
  // With no selection, or with two rows selected, the result is -1.
  return items.size() == 1 ? items.front()->data(0, Qt::UserRole).toLongLong() : -1;
}

void MileageDialog::fillFromSelection() {
  // Without the sender() check, a selection change in one grid would also refill the other form
  // from a row still selected there.
  if (const auto items = tab_milhagem_->selectedItems(); items.size() == 1 && sender() == tab_milhagem_) {
    const QTreeWidgetItem* t = items.front();
    txtmilhagem_->setText(t->text(0));
    txtdesconto_->setText(t->text(1));
    txttempo_->setText(t->text(2));
    // A validity cell that reads "-----" becomes an empty field, so an edit sends empty validity
    // rather than the dashes.
    txtvalidade_->setText(t->text(3) == u"-----" ? QString() : t->text(3));
    cmbgrupo_->setCurrentText(t->text(4));
  }
  if (const auto items = tab_bonus_->selectedItems(); items.size() == 1 && sender() == tab_bonus_) {
    const QTreeWidgetItem* t = items.front();
    txtbonus_->setText(t->text(0));
    txtcreditos_->setText(t->text(1));
    txttempo_bonus_->setText(t->text(2));
    cmbgrupo_bonus_->setCurrentText(t->text(3));
  }
}

void MileageDialog::saveDiscount(bool add) {
  // Only DatabaseError is caught and reported through tellDatabaseFailure; other exceptions pass
  // to the caller.
  try {
    const mileage::DiscountTierInput in{txtmilhagem_->text(), txtdesconto_->text(), txttempo_->text(), txtvalidade_->text(),
                                        cmbgrupo_->currentText()};
    // Code 0 asks for a new tier. In edit mode chosen() gives the selected row's code, or -1 when
    // none is selected. The grids are reloaded only when saveDiscountTier returns true.
    if (mileage::saveDiscountTier(groupContext(context_), add ? 0 : chosen(tab_milhagem_), in)) reload();
  } catch (const DatabaseError& e) {
    code_widgets::tellDatabaseFailure(context_.prompt, e);
  }
}

void MileageDialog::saveBonus(bool add) {
  try {
    const mileage::BonusTierInput in{txtbonus_->text(), txtcreditos_->text(), txttempo_bonus_->text(),
                                     cmbgrupo_bonus_->currentText()};
    // Works like saveDiscount, but for the bonus grid and its form.
    if (mileage::saveBonusTier(groupContext(context_), add ? 0 : chosen(tab_bonus_), in)) reload();
  } catch (const DatabaseError& e) {
    code_widgets::tellDatabaseFailure(context_.prompt, e);
  }
}

QStringList MileageDialog::listing() const {
  // The printed or saved list holds only the discount grid, titled with the TituloForm text of the
  // frmmilhagem section.
  return list_output::lines(tab_milhagem_, context_.language.text(kTiers, QStringLiteral("TituloForm")), context_.clock,
                            context_.regional);
}

MileageBonusDialog::MileageBonusDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kBonus);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  cmbcliente_ = code_widgets::combo(this, form, "lblcliente", "cmbcliente");
  code_widgets::fillCustomers(cmbcliente_, context_.db);
  // Index -1 leaves no customer chosen, so cmdcalcular_Click answers with MsgBox6 until the
  // operator picks one.
  cmbcliente_->setCurrentIndex(-1);
  auto* periods = new QHBoxLayout;
  form->addRow(periods);
  opttodos_ = widgets::option(this, periods, "opttodos");
  optdata_ = widgets::option(this, periods, "optdata");
  optdata_pag_ = widgets::option(this, periods, "optdata_pag");
  // opttodos starts checked, so period() uses the system period until a date option is picked.
  opttodos_->setChecked(true);
  txtdata_ = widgets::field(this, form, "lbldata", "txtdata");
  txtdata2_ = widgets::field(this, form, "lbldata2", "txtdata2");
  // Each value row pairs a caption with an empty QLabel, which cmdcalcular_Click fills later.
  auto value = [this, form](const char* caption, const char* name) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    form->addRow(widgets::label(this, caption), l);
    return l;
  };
  accumulated_ = value("lblacumulado", "Tempo_acumulado");
  used_ = value("lblutilizado", "Tempo_utilizado");
  bonus_ = value("lblbonus", "Valor_bonus");
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  widgets::button(this, buttons, "cmdcalcular", code_widgets::guarded(context_.prompt, this, &MileageBonusDialog::cmdcalcular_Click));
  widgets::button(this, buttons, "cmddebitar", code_widgets::guarded(context_.prompt, this, &MileageBonusDialog::cmddebitar_Click));
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, context_.language, context_.regional);
}

std::optional<mileage::Period> MileageBonusDialog::period() const {
  // Without dates of its own the bonus counts the time of the shop's accumulation period.
  if (opttodos_->isChecked()) return mileage::systemPeriod(context_.settings.mileageSystem(), context_.clock.today());
  mileage::Period p;
  const auto first = stored::parseDate(txtdata_->text(), context_.regional);
  const auto last = stored::parseDate(txtdata2_->text(), context_.regional);
  // MsgBox7 is told when the first date does not parse, and MsgBox8 when only the second fails;
  // both date options need both dates.
  if (!first || !last) {
    context_.prompt.tell(PromptMessage(kBonus, first ? QStringLiteral("MsgBox8") : QStringLiteral("MsgBox7")).withIcon(PromptIcon::Warning));
    return std::nullopt;
  }
  p.first = first;
  p.last = last;
  // optdata_ and optdata_pag_ both use the two dates, and only optdata_pag_ sets onPaymentDate.
  p.onPaymentDate = optdata_pag_->isChecked();
  return p;
}

void MileageBonusDialog::cmdcalcular_Click() {
  const QString nome = cmbcliente_->currentText();
  if (nome.isEmpty()) {
    context_.prompt.tell(PromptMessage(kBonus, QStringLiteral("MsgBox6")).withIcon(PromptIcon::Warning));
    return;
  }
  const auto p = period();
  if (!p) return;
  // Gives the total and used time over the period; a.available() is the amount the bonus tier is
  // looked up with.
  const mileage::Accumulated a = mileage::CalcularTempoAcumulado(context_.db, nome, *p);
  accumulated_->setText(mileage::timeText(a.total));
  used_->setText(mileage::timeText(a.used));
  // Looks up the tier for the customer's group, found with the settings, and the available time.
  // When no tier matches, 0 credits are shown in the regional money format.
  const auto tier = mileage::RetornarBonus(context_.db, mileage::tierGroup(context_.db, context_.settings, nome),
                                           a.available(), context_.regional);
  bonus_->setText(money::formatGrouped(tier ? tier->creditos : 0, context_.regional));
}

void MileageBonusDialog::cmddebitar_Click() {
  const auto p = period();
  if (!p) return;
  // grantBonus reports back through the callback, and a successful grant reruns cmdcalcular_Click
  // so the labels show the database after the grant.
  mileage::grantBonus(context_, cmbcliente_->currentText(), *p, this, [this](bool done) {
    if (done) cmdcalcular_Click();
  });
}

MileageCustomersDialog::MileageCustomersDialog(CodeContext context, QWidget* parent) : QDialog(parent), context_(context) {
  setObjectName(kCustomers);
  auto* layout = new QVBoxLayout(this);
  tab_clientes_ = widgets::grid(this, layout, "tab_clientes", 4, 1);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  // Without a Messages argument this list uses the defaults MsgBox16, MsgBox17 and MsgBox18 of its
  // window's section.
  widgets::button(this, buttons, "cmdimprimir", [this] {
    list_output::print(this, context_.prompt, tab_clientes_, listing(), context_.settings.shop(), targets);
  });
  widgets::button(this, buttons, "cmdsalvar", [this] { list_output::save(this, context_.prompt, tab_clientes_, listing(), targets); });
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, context_.language, context_.regional);
  // One period serves every row; it comes from the accumulation system and today's date when the
  // dialog opens.
  const mileage::Period p = mileage::systemPeriod(context_.settings.mileageSystem(), context_.clock.today());
  for (const customers::Customer& c : customers::list(context_.db)) {
    // One CalcularTempoAcumulado call is made per customer, all during construction, so the window
    // appears only after every customer has been measured.
    const mileage::Accumulated a = mileage::CalcularTempoAcumulado(context_.db, c.nome, p);
    // No code is stored in these rows, because this grid is only listed, printed or saved.
    new QTreeWidgetItem(tab_clientes_, {c.nome, c.nick, mileage::timeText(a.total), mileage::timeText(a.available())});
  }
  widgets::fitColumns(tab_clientes_);
}

QStringList MileageCustomersDialog::listing() const {
  // The title comes from the TituloForm text of the frmclimilhagem section.
  return list_output::lines(tab_clientes_, context_.language.text(kCustomers, QStringLiteral("TituloForm")), context_.clock,
                            context_.regional);
}
