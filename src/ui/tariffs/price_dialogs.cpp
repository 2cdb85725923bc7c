/*
 * Builds three price windows around PriceTools. ConverterDialog turns a typed time into a value,
 * or a value into a time, for the chosen service, applying the discount of a customer found by a
 * name search. PriceTableDialog lists three prices for every service. TimeForecastDialog lists,
 * for each running pre-paid session, the time its credit still buys and the clock time it runs
 * out. Each window ends with a close button and takes its texts from the language section named by
 * its object name.
 */
#include "ui/tariffs/price_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>

#include "charging/pricing/price_tools.h"
#include "charging/pricing/time_text.h"
#include "station_link/server.h"
#include "station_link/station_link.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/money_edit.h"
#include "ui/translate_window.h"

namespace {

// A fresh PriceTools per call, so each conversion uses the tariffs, clock and settings as they are
// at that moment.
PriceTools tools(Server& server) {
  return PriceTools(server.tariffs(), server.prompt(), server.regional(), server.clock());
}

QComboBox* serviceList(Server& server, QWidget* parent) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QStringLiteral("cmbservico"));
  const TariffFolder folder = server.tariffs();
  for (const QString& s : folder.names().services) c->addItem(s);
  c->setCurrentIndex(1);  // internet, the usual one
  return c;
}

// The cmdfechar row at the foot of a window.
void closeRow(QDialog* dialog, QBoxLayout* layout) {
  // The stretch pushes the close button to the right end of the row.
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  buttons->addStretch();
  widgets::button(dialog, buttons, "cmdfechar", &QDialog::accept);
}

// The words of the long time form, from the language in use.
time_text::LongFormWords longFormWords(const Language& language) {
  const QString s = QStringLiteral("Funcoes");
  time_text::LongFormWords w;
  w.hour = language.text(s, QStringLiteral("String26"));
  w.hours = language.text(s, QStringLiteral("String27"));
  w.minute = language.text(s, QStringLiteral("String28"));
  w.minutes = language.text(s, QStringLiteral("String29"));
  w.second = language.text(s, QStringLiteral("String30"));
  w.seconds = language.text(s, QStringLiteral("String31"));
  w.lastSeparator = language.text(s, QStringLiteral("String32"));
  return w;
}

}  // namespace

ConverterDialog::ConverterDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(QStringLiteral("frmconversor"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  cmbservico_ = serviceList(server, this);
  form->addRow(widgets::label(this, "lblservico"), cmbservico_);
  auto* customerRow = new QHBoxLayout;
  txtcliente_ = new QLineEdit(this);
  txtcliente_->setObjectName(QStringLiteral("txtcliente"));
  customerRow->addWidget(txtcliente_);
  widgets::button(this, customerRow, "cmdbuscar", &ConverterDialog::cmdbuscar_Click);
  form->addRow(widgets::label(this, "lblcliente"), customerRow);
  // textEdited fires only on the user's typing, not on the setText in cmdbuscar_Click. Editing the
  // name therefore drops the found customer, and the discount returns to 0 until the next search.
  connect(txtcliente_, &QLineEdit::textEdited, this, [this] { customer_.clear(); });

  // A conversion row: the field, its button, and the label the result goes to.
  using Convert = QString (PriceTools::*)(const QString&, const QString&, double) const;
  auto conversion = [&](const char* caption, const char* name, const QString& mask, const char* button,
                        const char* result, Convert convert) {
    auto* row = new QHBoxLayout;
    // The time is typed in its mask; the amount in a money field.
    QLineEdit* field = mask.isEmpty() ? new MoneyEdit(server_.regional(), shownCurrency(server_.settings()), this)
                                      : new QLineEdit(this);
    field->setObjectName(QString::fromLatin1(name));
    if (!mask.isEmpty()) field->setInputMask(mask);
    row->addWidget(field);
    QLabel* shown = widgets::label(this, result);
    // The result label is created before the button but added after it, so the row reads field,
    // button, result. An empty conversion leaves the previous result shown.
    widgets::button(this, row, button, [this, field, shown, convert] {
      const QString v = (tools(server_).*convert)(cmbservico_->currentText(), field->text(), discount());
      if (!v.isEmpty()) shown->setText(v);
    });
    row->addWidget(shown);
    form->addRow(widgets::label(this, caption), row);
  };
  conversion("lbltempo", "txttempo", QStringLiteral("99:99:99"), "cmdcalcular_valor", "lblvalor_resultado",
             &PriceTools::valueForTime);
  conversion("lblvalor", "txtvalor", {}, "cmdcalcular_tempo", "lbltempo_resultado", &PriceTools::timeForValue);

  closeRow(this, layout);
  Traduzir_Janela(this, server_.language(), server_.regional());
}

double ConverterDialog::discount() const { return customer_.isEmpty() ? 0 : server_.customerDiscount(customer_); }

void ConverterDialog::cmdbuscar_Click() {
  QString found;
  try {
    // Prefix search that takes the first name in alphabetical order starting with the typed text,
    // e.g. "Ma" picks "Maria" before "Mario". An empty field matches the first customer of all.
    found = server_.database()
                .scalar(QStringLiteral("Select Nome From Clientes Where Nome Like ? Order By Nome LIMIT 1"),
                        {txtcliente_->text().trimmed() + u'%'})
                .toString();
  } catch (const DatabaseError&) {
  }
  // A database error also leaves found empty, so it shows the same not-found message and keeps the
  // earlier customer.
  if (found.isEmpty()) {
    server_.prompt().tell(PromptMessage(QStringLiteral("frmconversor"), QStringLiteral("MsgBox6"))
                              .withTitle(QStringLiteral("MsgBox1_2")));
    return;
  }
  customer_ = found;
  txtcliente_->setText(found);
}

PriceTableDialog::PriceTableDialog(Server& server, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmtabela_preços"));
  auto* layout = new QVBoxLayout(this);
  QTreeWidget* table = widgets::grid(this, layout, "tab_precos", 4, 1);
  const QString none = server.language().text(QStringLiteral("frmtabela_preços"), QStringLiteral("lblsem_tarifa"));
  const PriceTools t = tools(server);
  const TariffFolder folder = server.tariffs();
  for (const QString& service : folder.names().services) {
    const QStringList prices = t.priceTable(service);
    auto* row = new QTreeWidgetItem(table);
    row->setText(0, service);
    // Column 0 is the service. A service whose price list is empty shows the lblsem_tarifa text in
    // all three price columns.
    for (int c = 0; c < 3; ++c) row->setText(c + 1, prices.isEmpty() ? none : prices[c]);
  }
  closeRow(this, layout);
  Traduzir_Janela(this, server.language(), server.regional());
  widgets::fitColumns(table);
}

TimeForecastDialog::TimeForecastDialog(Server& server, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmprevisao_tempo"));
  auto* layout = new QVBoxLayout(this);
  QTreeWidget* table = widgets::grid(this, layout, "tab_previsao", 5, 1);
  TerminalTable& terminals = server.stationLink().terminals();
  const StateTexts& st = terminals.texts();
  const PriceTools t = tools(server);
  const time_text::LongFormWords words = longFormWords(server.language());
  for (int i = 0; i < terminals.count(); ++i) {
    const TerminalRecord& r = terminals.record(i);
    // Only running sessions of the pre-paid type, compared case-insensitively, are listed.
    if (r.Status_Texto != st.sessionRunning || r.Tipo_Codigo.compare(st.prepaidType, Qt::CaseInsensitive) != 0) continue;
    const auto credit = money::parse(r.Creditos, server.regional());
    // Credit text that doesn't parse as money skips the terminal.
    if (!credit) continue;
    // Seconds the credit still buys at the customer's discount. A negative value shows "-" in both
    // time columns and gets no tooltip.
    const qint64 left = t.secondsLeft(r.Servico, *credit, server.customerDiscount(r.Nome));
    auto* row = new QTreeWidgetItem(table);
    row->setText(0, r.Identificacao);
    row->setText(1, r.Nome);
    row->setText(2, r.Creditos);
    row->setText(3, left < 0 ? QStringLiteral("-") : time_text::of(double(left)));
    if (left >= 0) row->setToolTip(3, time_text::longForm(left, words));
    // The end time is now plus the seconds left, e.g. 14:00:00 with 5400 left gives 15:30:00.
    row->setText(4, left < 0 ? QStringLiteral("-")
                             : server.clock().now().addSecs(left).toString(QStringLiteral("hh:mm:ss")));
  }
  closeRow(this, layout);
  Traduzir_Janela(this, server.language(), server.regional());
  widgets::fitColumns(table);
}
