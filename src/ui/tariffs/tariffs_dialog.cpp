/*
 * Lays out the tariff editor window and moves data between its widgets and TariffEditor. draft()
 * reads every field into a TariffDraft and show() writes one back, so saving, simulating and
 * picking a listed tariff all pass through these two. lines_ is rebuilt together with the list
 * widget, so list row i is lines_[i], and selected() turns the current row into the line that save
 * and remove act on. Closing the window revokes the stations' tariffs when the editor reports a
 * change.
 */
#include "ui/tariffs/tariffs_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>

#include "station_link/server.h"
#include "station_link/station_link.h"
#include "store/money.h"
#include "ui/cash/widget_builders.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"

namespace {

const QString kSection = QStringLiteral("frmtarifas");
// The day list: Monday first, then the two groups of days.
constexpr int kWeekdayOrder[] = {1, 2, 3, 4, 5, 6, 0};
// Combo indices of the two group entries that are added after the seven single days.
constexpr int kMondayToFriday = 7, kEveryDay = 8;

// The mask applies only when given; an empty mask leaves free text.
QLineEdit* edit(QWidget* parent, const char* name, const QString& mask = {}) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  if (!mask.isEmpty()) e->setInputMask(mask);
  return e;
}

QRadioButton* radio(QWidget* parent, const char* name) {
  auto* o = new QRadioButton(parent);
  o->setObjectName(QString::fromLatin1(name));
  return o;
}

QGroupBox* box(QWidget* parent, const char* name) {
  auto* g = new QGroupBox(parent);
  g->setObjectName(QString::fromLatin1(name));
  return g;
}

}  // namespace

TariffsDialog::TariffsDialog(Server& server, QWidget* parent)
    : QDialog(parent),
      server_(server),
      editor_(server.tariffs(), server.prompt(), server.regional(), server.stationLink().conventions().currency) {
  setObjectName(kSection);
  // editor_ is built in the initializer list, before this body reads its folder's names.
  const TariffNames& names = editor_.folder().names();
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  layout->addLayout(left, 3);
  layout->addLayout(right, 2);

  auto* top = new QFormLayout;
  left->addLayout(top);
  cmbservico_ = new QComboBox(this);
  cmbservico_->setObjectName(QStringLiteral("cmbservico"));
  for (const QString& s : names.services) cmbservico_->addItem(s);
  top->addRow(widgets::label(this, "lblservico"), cmbservico_);

  QGroupBox* fradia = box(this, "fradia");
  auto* dayGrid = new QGridLayout(fradia);
  optdia_ = radio(fradia, "optdia");
  cmbdias_ = new QComboBox(fradia);
  cmbdias_->setObjectName(QStringLiteral("cmbdias"));
  // Seven entries in kWeekdayOrder, so combo index i holds day number kWeekdayOrder[i]; the two
  // texts below land at indices 7 and 8.
  for (int d : kWeekdayOrder) cmbdias_->addItem(names.days[size_t(d)]);
  cmbdias_->addItem(server_.language().text(kSection, QStringLiteral("String1")));
  cmbdias_->addItem(server_.language().text(kSection, QStringLiteral("String2")));
  optdata_ = radio(fradia, "optdata");
  txtdata_ = edit(fradia, "txtdata", QStringLiteral("99/99/9999"));
  dayGrid->addWidget(optdia_, 0, 0);
  dayGrid->addWidget(cmbdias_, 0, 1);
  dayGrid->addWidget(optdata_, 1, 0);
  dayGrid->addWidget(txtdata_, 1, 1);
  // The date starts disabled because the day option is checked. The radios share a parent and are
  // exclusive, so the two toggles keep exactly one of the day list and the date field usable.
  optdia_->setChecked(true);
  txtdata_->setEnabled(false);
  connect(optdata_, &QRadioButton::toggled, txtdata_, &QWidget::setEnabled);
  connect(optdia_, &QRadioButton::toggled, cmbdias_, &QWidget::setEnabled);
  left->addWidget(fradia);

  QGroupBox* frahorario = box(this, "frahorario");
  auto* times = new QFormLayout(frahorario);
  txthorario_inicio_ = edit(frahorario, "txthorario_inicio", QStringLiteral("99:99"));
  txthorario_fim_ = edit(frahorario, "txthorario_fim", QStringLiteral("99:99"));
  txtsegundos_ = edit(frahorario, "txtsegundos", QStringLiteral("99:99:99"));
  txtvalor_ = new MoneyEdit(server.regional(), shownCurrency(server.settings()), frahorario);
  txtvalor_->setObjectName(QStringLiteral("txtvalor"));
  times->addRow(widgets::label(frahorario, "lblhorario_inicio"), txthorario_inicio_);
  times->addRow(widgets::label(frahorario, "lblhorario_fim"), txthorario_fim_);
  times->addRow(widgets::label(frahorario, "lblsegundos"), txtsegundos_);
  times->addRow(widgets::label(frahorario, "lblvalor"), txtvalor_);
  left->addWidget(frahorario);

  QGroupBox* fradescontos = box(this, "fradescontos");
  auto* steps = new QGridLayout(fradescontos);
  steps->addWidget(widgets::label(fradescontos, "lblsegundos_apos"), 0, 1);
  steps->addWidget(widgets::label(fradescontos, "lblporcentagem"), 0, 2);
  steps->addWidget(widgets::label(fradescontos, "lbldesconto_valor"), 0, 3);
  // Four discount steps sit in grid rows 1 to 4 under the header row; each step's time and percent
  // stay disabled until its checkbox is ticked.
  for (int j = 0; j < 4; ++j) {
    const QByteArray n = QByteArray::number(j + 1);
    chkdesconto_[size_t(j)] = new QCheckBox(fradescontos);
    chkdesconto_[size_t(j)]->setObjectName(QStringLiteral("chkdesconto") + QString::fromLatin1(n));
    txtsegundos_apos_[size_t(j)] = edit(fradescontos, "txtsegundos_apos" + n, QStringLiteral("99:99:99"));
    txtporcentagem_[size_t(j)] = edit(fradescontos, "txtporcentagem" + n);
    lbldesconto_valor_[size_t(j)] = widgets::label(fradescontos, "lbldesconto_valor" + n);
    steps->addWidget(chkdesconto_[size_t(j)], j + 1, 0);
    steps->addWidget(txtsegundos_apos_[size_t(j)], j + 1, 1);
    steps->addWidget(txtporcentagem_[size_t(j)], j + 1, 2);
    steps->addWidget(lbldesconto_valor_[size_t(j)], j + 1, 3);
    for (QWidget* w : {static_cast<QWidget*>(txtsegundos_apos_[size_t(j)]), static_cast<QWidget*>(txtporcentagem_[size_t(j)])}) {
      w->setEnabled(false);
      connect(chkdesconto_[size_t(j)], &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
  }
  auto* stepButtons = new QHBoxLayout;
  // The step button row takes grid row 5 across all four columns.
  steps->addLayout(stepButtons, 5, 0, 1, 4);
  widgets::button(this, stepButtons, "cmdcalcular_descontos", &TariffsDialog::cmdcalcular_descontos_Click);
  left->addWidget(fradescontos);

  auto* buttons = new QHBoxLayout;
  left->addLayout(buttons);
  widgets::button(this, buttons, "cmdnovo", &TariffsDialog::cmdnovo_Click);
  // Save is the default button, so Enter in a field saves.
  widgets::button(this, buttons, "cmdcadastrar", &TariffsDialog::cmdcadastrar_Click)->setDefault(true);
  widgets::button(this, buttons, "cmdexcluir", &TariffsDialog::cmdexcluir_Click);
  widgets::button(this, buttons, "cmdfechar", &QDialog::accept);

  right->addWidget(widgets::label(this, "lbllista"));
  lsthorarios_tarifas_ = new QListWidget(this);
  lsthorarios_tarifas_->setObjectName(QStringLiteral("lsthorarios_tarifas"));
  right->addWidget(lsthorarios_tarifas_, 1);
  connect(lsthorarios_tarifas_, &QListWidget::itemClicked, this, &TariffsDialog::lsthorarios_tarifas_Click);

  QGroupBox* fracalculadora = box(this, "fracalculadora");
  auto* calc = new QGridLayout(fracalculadora);
  txtsimulador_preco_ = new MoneyEdit(server.regional(), shownCurrency(server.settings()), fracalculadora);
  txtsimulador_preco_->setObjectName(QStringLiteral("txtsimulador_preco"));
  calc->addWidget(widgets::label(fracalculadora, "lblsimulador_preco"), 0, 0);
  calc->addWidget(txtsimulador_preco_, 0, 1);
  auto* calcButton = new QHBoxLayout;
  widgets::button(this, calcButton, "cmdcalcular", &TariffsDialog::cmdcalcular_Click);
  calc->addLayout(calcButton, 0, 2);
  const char* captions[] = {"lbl30s", "lbl1m", "lbl2m"};
  const char* values[] = {"lbl30s_valor", "lbl1m_valor", "lbl2m_valor"};
  for (int i = 0; i < 3; ++i) {
    calc->addWidget(widgets::label(fracalculadora, captions[i]), i + 1, 0);
    blockPrices_[size_t(i)] = widgets::label(fracalculadora, values[i]);
    calc->addWidget(blockPrices_[size_t(i)], i + 1, 1, 1, 2);
  }
  right->addWidget(fracalculadora);

  QGroupBox* frasimulador = box(this, "frasimulador");
  auto* sim = new QGridLayout(frasimulador);
  txtsimulador_tempo_ = edit(frasimulador, "txtsimulador_tempo", QStringLiteral("99:99:99"));
  sim->addWidget(widgets::label(frasimulador, "lblsimulador_tempo"), 0, 0);
  sim->addWidget(txtsimulador_tempo_, 0, 1);
  auto* simButton = new QHBoxLayout;
  widgets::button(this, simButton, "cmdcalcular_simulador", &TariffsDialog::cmdcalcular_simulador_Click);
  sim->addLayout(simButton, 0, 2);
  lblsimulador_resultado_ = widgets::label(frasimulador, "lblsimulador_resultado");
  sim->addWidget(lblsimulador_resultado_, 1, 0, 1, 3);
  right->addWidget(frasimulador);

  Traduzir_Janela(this, server_.language(), server_.regional());
  Lista_arquivo_tarifa();
}

TariffDraft TariffsDialog::draft() const {
  TariffDraft d;
  d.service = cmbservico_->currentIndex();
  d.byDate = optdata_->isChecked();
  const int day = cmbdias_->currentIndex();
  // Example: index 6 gives {0}, index 7 gives {1,2,3,4,5}, and index 8 gives all seven days. With
  // no current entry (-1), days is left as the draft's default.
  if (day >= 0 && day < 7) d.days = {kWeekdayOrder[day]};
  else if (day == kMondayToFriday) d.days = {1, 2, 3, 4, 5};
  else if (day == kEveryDay) d.days = {1, 2, 3, 4, 5, 6, 0};
  d.date = txtdata_->text();
  d.start = txthorario_inicio_->text();
  d.end = txthorario_fim_->text();
  d.block = txtsegundos_->text();
  d.price = txtvalor_->text();
  for (size_t j = 0; j < 4; ++j)
    d.steps[j] = TariffDraft::Step{chkdesconto_[j]->isChecked(), txtsegundos_apos_[j]->text(), txtporcentagem_[j]->text()};
  return d;
}

void TariffsDialog::show(const TariffDraft& d) {
  cmbservico_->setCurrentIndex(d.service);
  optdata_->setChecked(d.byDate);
  // Both radios are set so that the day and date fields enable or disable through their toggles.
  optdia_->setChecked(!d.byDate);
  // Only the first day picks the combo entry, so a Monday-to-Friday draft (1 first) shows Monday
  // at index 0. A date draft, or one with no days, leaves the combo as it was.
  if (!d.byDate && !d.days.empty())
    for (int i = 0; i < 7; ++i)
      if (kWeekdayOrder[i] == d.days.front()) cmbdias_->setCurrentIndex(i);
  txtdata_->setText(d.date);
  txthorario_inicio_->setText(d.start);
  txthorario_fim_->setText(d.end);
  txtsegundos_->setText(d.block);
  txtvalor_->setText(d.price);
  for (size_t j = 0; j < 4; ++j) {
    chkdesconto_[j]->setChecked(d.steps[j].enabled);
    txtsegundos_apos_[j]->setText(d.steps[j].after);
    txtporcentagem_[j]->setText(d.steps[j].percent);
  }
}

void TariffsDialog::Lista_arquivo_tarifa() {
  // lines_ and the list widget are refilled together, so list row i always describes lines_[i].
  lines_ = editor_.list();
  lsthorarios_tarifas_->clear();
  for (const TariffListLine& l : lines_) lsthorarios_tarifas_->addItem(l.text);
}

std::optional<TariffListLine> TariffsDialog::selected() const {
  const int row = lsthorarios_tarifas_->currentRow();
  // No tariff is selected when there is no current row, when the row lies past lines_, or when the
  // current item has been deselected, as cmdnovo_Click does.
  if (row < 0 || size_t(row) >= lines_.size() || !lsthorarios_tarifas_->currentItem()->isSelected()) return std::nullopt;
  return lines_[size_t(row)];
}

void TariffsDialog::lsthorarios_tarifas_Click() {
  if (const auto line = selected()) show(editor_.draftOf(*line));
}

void TariffsDialog::cmdnovo_Click() {
  lsthorarios_tarifas_->clearSelection();
  // Clearing both makes selected() empty, so the next save passes no selected line to the editor.
  lsthorarios_tarifas_->setCurrentRow(-1);
  TariffDraft empty;
  // The empty draft keeps the chosen service, so a new tariff starts in it.
  empty.service = cmbservico_->currentIndex();
  show(empty);
}

void TariffsDialog::cmdcadastrar_Click() {
  // The list is reloaded only when the editor reports that the save worked.
  if (editor_.save(draft(), selected())) Lista_arquivo_tarifa();
}

void TariffsDialog::cmdexcluir_Click() {
  // An empty selection is passed on as is; the list reloads only when the editor reports success.
  if (editor_.remove(selected())) Lista_arquivo_tarifa();
}

void TariffsDialog::cmdcalcular_Click() {
  const QStringList prices = editor_.blockPrices(txtsimulador_preco_->text());
  // Missing prices show "-"; e.g. a list of two leaves the third label at "-".
  for (size_t i = 0; i < 3; ++i) blockPrices_[i]->setText(prices.value(int(i), QStringLiteral("-")));
}

void TariffsDialog::cmdcalcular_descontos_Click() {
  const auto price = money::parseTyped(txtvalor_->text(), server_.regional());
  for (size_t j = 0; j < 4; ++j) {
    const auto pct = money::parse(txtporcentagem_[j]->text(), server_.regional());
    // A step shows a value only with a parsed price, its box ticked and a percent from 0 to 100.
    // For example, a price of 2 at 25 % gives 2 × 0.75 = 1.5, printed with four decimals.
    const bool shown = price && chkdesconto_[j]->isChecked() && pct && *pct >= 0 && *pct <= 100;
    lbldesconto_valor_[j]->setText(shown ? money::formatPattern(*price * (1 - *pct / 100), QStringLiteral("##0.0000"),
                                                                server_.regional())
                                         : QStringLiteral("-"));
  }
}

void TariffsDialog::cmdcalcular_simulador_Click() {
  // Simulates the draft as currently typed, whether saved or not; an empty result keeps the last
  // shown price.
  const QString price = editor_.simulate(draft(), txtsimulador_tempo_->text());
  if (!price.isEmpty()) lblsimulador_resultado_->setText(price);
}

// Accept, reject and closing the window all reach here through QDialog::done.
void TariffsDialog::done(int result) {
  // Form_Unload: every station's copy is out of date after a change.
  if (editor_.changed()) server_.revokeTariffs();
  QDialog::done(result);
}
