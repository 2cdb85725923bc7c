/*
 * Builds the closing, shift-change or view window of one register from the items of a
 * ClosingReport. The constructor lays out one read-only field per item from a blank report, and
 * load fills them from the computed report, or from the stored one in view mode. The correction
 * buttons reopen AmountDialog and reload on acceptance. confirm closes the register through
 * cash_commands and starts a new shift after a shift change. Print, save and export take the
 * remark from its field when they run, and are disabled when the operator may not see the totals.
 */
#include "ui/cash/closing_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/cash/register_commands.h"
#include "store/language/language_file.h"
#include "store/operators/operator_session.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/amount_dialog.h"
#include "ui/cash/widget_builders.h"
#include "ui/translate_window.h"

namespace {
// Restrictions tested here: 36 hides the register's figures (a blind closing), 54 forbids
// correcting the opening and counted amounts.
constexpr int kSeeTotals = 36;
constexpr int kCorrectAmounts = 54;
}  // namespace

ClosingDialog::ClosingDialog(Mode mode, CashContext context, qint64 idCaixa, QWidget* parent)
    : QDialog(parent), mode_(mode), context_(context), idCaixa_(idCaixa) {
  // Close and View both use the frmfechamento section; only ShiftChange has its own.
  section_ = mode == Mode::ShiftChange ? QStringLiteral("frmtroca_turno") : QStringLiteral("frmfechamento");
  setObjectName(section_);
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  layout->addLayout(grid);
  // One caption and one value per item; the items are the same for every register.
  ClosingReport shape;
  // These placeholders make the blank report list the items that load fills: fields exist only for
  // items returned here, and load skips any name without a field.
  if (mode_ == Mode::View) shape.fechamento = QStringLiteral("-");
  shape.totals.valorCaixa = QStringLiteral("0");
  int row = 0;
  for (const report::Item& item : shape.items(context_.language, section_, context_.cash.regional())) {
    if (item.name == u"txtobs") continue;  // the remark is the editable field below
    grid->addWidget(new QLabel(item.caption, this), row, 0);
    auto* value = new QLineEdit(this);
    value->setObjectName(item.name);
    value->setReadOnly(true);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(value, row++, 1);
    // load finds each field again by its item name.
    values_.insert(item.name, value);
  }
  txtobs_ = new QLineEdit(this);
  txtobs_->setObjectName(QStringLiteral("txtobs"));
  // The remark holds at most 255 characters.
  txtobs_->setMaxLength(255);
  grid->addWidget(widgets::label(this, "lblobs_t"), row, 0);
  grid->addWidget(txtobs_, row++, 1);
  layout->addWidget(widgets::label(this, "lblestoque"));
  tab_estoque_ = widgets::grid(this, layout, "tab_estoque", 2);

  auto* corrections = new QHBoxLayout;
  layout->addLayout(corrections);
  QPushButton* cmdabertura = widgets::button(this, corrections, "cmdabertura", [this] { correct(true); });
  QPushButton* cmdvalor = widgets::button(this, corrections, "cmdvalor_caixa", [this] { correct(false); });
  auto* outputs = new QHBoxLayout;
  layout->addLayout(outputs);
  QPushButton* cmdimprimir = widgets::button(this, outputs, "cmdimprimir", &ClosingDialog::printReport);
  QPushButton* cmdimprimirEstoque = widgets::button(this, outputs, "cmdimprimir_estoque", &ClosingDialog::printStock);
  QPushButton* cmdsalvar = widgets::button(this, outputs, "cmdsalvar", &ClosingDialog::saveText);
  QPushButton* cmdexportar = widgets::button(this, outputs, "cmdexportar", &ClosingDialog::exportSheet);
  auto* closing = new QHBoxLayout;
  layout->addLayout(closing);
  QPushButton* cmdfechar = widgets::button(this, closing, "cmdfechar", &ClosingDialog::confirm);
  widgets::button(this, closing, "cmdsair", &QDialog::reject);

  // View mode only shows a stored closing: there is no closing and no correction, and the remark
  // cannot be edited.
  const bool view = mode_ == Mode::View;
  cmdfechar->setVisible(!view);
  cmdabertura->setVisible(!view);
  cmdvalor->setVisible(!view);
  txtobs_->setReadOnly(view);
  const bool hidden = totalsHidden();
  // With the totals hidden, every output is disabled too, so the figures reach neither paper nor
  // file.
  for (QPushButton* b : {cmdimprimir, cmdimprimirEstoque, cmdsalvar, cmdexportar}) b->setEnabled(!hidden);
  // Corrections depend on their own restriction, whether or not the totals are shown.
  for (QPushButton* b : {cmdabertura, cmdvalor}) b->setEnabled(!context_.session.Restrito(kCorrectAmounts));

  Traduzir_Janela(this, context_.language, context_.cash.regional());
  load();
}

// View mode never hides the figures; in the other modes the kSeeTotals restriction does.
bool ClosingDialog::totalsHidden() const { return mode_ != Mode::View && context_.session.Restrito(kSeeTotals); }

void ClosingDialog::load() {
  // Rebuilt on each load, so a corrected amount shows at once; the computed report carries the
  // session operator's name.
  report_ = mode_ == Mode::View ? ClosingReport::stored(context_.cash, idCaixa_)
                                : ClosingReport::computed(context_.cash, idCaixa_, context_.session.name());
  const bool hidden = totalsHidden();
  for (const report::Item& item : report_.items(context_.language, section_, context_.cash.regional())) {
    if (QLineEdit* value = values_.value(item.name)) {
      // Only amount cells, held as doubles, are masked with ****; the other items keep their text.
      const bool amount = item.cell.typeId() == QMetaType::Double;
      value->setText(hidden && amount ? QStringLiteral("****") : item.value);
    }
  }
  // Outside view mode the remark field keeps what the operator typed across reloads.
  if (mode_ == Mode::View) txtobs_->setText(report_.obs);
  tab_estoque_->clear();
  // The stock grid lists the register's stock lines in every mode, even when the totals are
  // hidden.
  for (const StockLine& s : context_.cash.stockList(idCaixa_))
    new QTreeWidgetItem(tab_estoque_, {s.descricao, QString::number(s.quantidade)});
}

void ClosingDialog::correct(bool openingAmount) {
  AmountDialog dialog(openingAmount ? AmountDialog::Kind::Opening : AmountDialog::Kind::BlindCount, context_, idCaixa_, this);
  // A cancelled correction leaves the figures as they were.
  if (dialog.exec() == QDialog::Accepted) load();
}

void ClosingDialog::confirm() {
  const bool shift = mode_ == Mode::ShiftChange;
  // A refused closing keeps the window open for a correction or cancellation.
  if (!cash_commands::closeRegister(context_.cash, idCaixa_, context_.session.name(), txtobs_->text(),
                                    shift, context_.prompt, context_.session, context_.language))
    return;
  // A new shift starts only after the closing was recorded, and only for a shift change.
  if (shift) context_.session.newShift();
  accept();
}

void ClosingDialog::tellSection(const char* key) {
  context_.prompt.tell(PromptMessage(section_, QString::fromLatin1(key)).withIcon(PromptIcon::Warning));  // language-keys: dynamic
}

void ClosingDialog::printReport() {
  // The current remark goes into the report first, so the printout carries what the field shows.
  report_.obs = txtobs_->text();
  QString error;
  if (!report_output::print(this, report_.lines(context_.language, section_, context_.cash.regional()), context_.shop,
                            targets_, &error))
    tellSection("MsgBox14");
}

void ClosingDialog::printStock() {
  QString error;
  // The stock goes out as a printout of its own, apart from the closing report.
  if (!report_output::print(this, stockLines(context_.cash.stockList(idCaixa_), context_.language, section_),
                            context_.shop, targets_, &error))
    tellSection("MsgBox14");
}

void ClosingDialog::saveText() {
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.txt"), QStringLiteral(".txt"));
  if (path.isEmpty()) return;
  report_.obs = txtobs_->text();
  QStringList lines = report_.lines(context_.language, section_, context_.cash.regional());
  // The saved text holds the closing report followed by the stock lines, which printing keeps
  // apart.
  lines << stockLines(context_.cash.stockList(idCaixa_), context_.language, section_);
  if (!report::saveText(path, lines)) tellSection("MsgBox13");
}

void ClosingDialog::exportSheet() {
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.xlsx"), QStringLiteral(".xlsx"));
  if (path.isEmpty()) return;
  report_.obs = txtobs_->text();
  // The sheet title is the section's DispositivoSaida1 text, and the register id goes in beside
  // the items.
  const QString title = context_.language.text(section_, QStringLiteral("DispositivoSaida1"));  // language-keys: dynamic
  const auto rows = report::sheet(title, QString::number(idCaixa_),
                                  report_.items(context_.language, section_, context_.cash.regional()));
  // The sheet is opened only after a successful save; otherwise MsgBox13 is shown.
  if (!report::saveXlsx(path, title, rows)) return tellSection("MsgBox13");
  report_output::open(path, targets_);
}
