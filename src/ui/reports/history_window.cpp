/*
 * Builds the history dialog and carries a report from request to output. The period controls, the
 * row limit and the kind options are read into a ReportRequest and checked, then a ReportRunner
 * runs it on a worker connection through background_job. The finish callback hands the table to
 * showResult, which fills the grid and the totals. Every output and customer action reads table_,
 * and setSearching enables the buttons from table_ and searching_. Spreadsheet export runs its own
 * worker job on a copy of the table, and charts open a ChartWindow that uses only the period.
 */
#include "ui/reports/history_window.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "reports/customer_actions.h"
#include "reports/report_runner.h"
#include "reports/worker_connection.h"
#include "station_link/server.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/database/database.h"
#include "store/language/language_file.h"
#include "store/prompt/operator_prompt.h"
#include "ui/cash/widget_builders.h"
#include "ui/codes/code_windows.h"
#include "ui/customers/print_dialogs.h"
#include "ui/reports/background_job.h"
#include "ui/reports/chart_window.h"
#include "ui/reports/prize_draw_window.h"
#include "ui/reports/report_kind_options.h"
#include "ui/reports/spreadsheet_progress.h"
#include "ui/translate_window.h"

namespace {

// Serves as the dialog's object name and as the language section for header keys and message
// boxes.
const QString kSection = QStringLiteral("frmauxiliar_administrativo");

// A field wide enough for `width` digits.
QLineEdit* lineEdit(QWidget* parent, const char* name, int width) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(width, u'0')) + 12);
  return e;
}

QGroupBox* group(QWidget* parent, const char* name) {
  auto* g = new QGroupBox(parent);
  g->setObjectName(QString::fromLatin1(name));
  return g;
}

}  // namespace

HistoryWindow::HistoryWindow(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(kSection);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  layout->addLayout(top);

  // Period and row limit.
  auto* left = new QVBoxLayout;
  top->addLayout(left);
  period_ = PeriodControls::build(this, server_);
  left->addWidget(period_.group);

  QGroupBox* fralimite = group(this, "fralimite");
  left->addWidget(fralimite);
  auto* limit = new QHBoxLayout(fralimite);
  // Both options share one group box, so only one of them is checked. Since "no limit" starts
  // checked, request() reads txtregistros_ only after the operator picks the limit option.
  optregistros_ = widgets::option(fralimite, limit, "optregistros");
  txtregistros_ = lineEdit(fralimite, "txtregistros", 6);
  txtregistros_->setText(QStringLiteral("10"));
  limit->addWidget(txtregistros_);
  optsem_limite_ = widgets::option(fralimite, limit, "optsem_limite");
  optsem_limite_->setChecked(true);
  left->addStretch();

  // Report kinds, two columns.
  QGroupBox* fratipo = group(this, "fratipo");
  top->addWidget(fratipo, 1);
  auto* kinds = new QGridLayout(fratipo);
  // Fills eight rows per column pair. Option n goes to row n % 8 and column n / 8 * 2, which
  // leaves the next column free for a field, so n = 9 lands in row 1, column 2.
  int n = 0;
  for (const KindOption& k : kindOptions()) {
    QRadioButton* option = widgets::option(fratipo, kinds, k.name);
    kinds->addWidget(option, n % 8, n / 8 * 2);
    kinds_.push_back({option, k.kind});
    // Only the accumulated-time kind gets a field, placed in the column beside its option.
    // request() copies that text as the threshold whatever kind is chosen.
    if (k.kind == ReportKind::Tempo_Acumulado) {
      txttempo_acumulado_ = lineEdit(fratipo, "txttempo_acumulado", 9);
      txttempo_acumulado_->setText(QStringLiteral("10:00:00"));
      kinds->addWidget(txttempo_acumulado_, n % 8, n / 8 * 2 + 1);
    }
    ++n;
  }
  // Checking the first kind means request() always finds a checked option. This relies on
  // kindOptions() being non-empty.
  kinds_.front().first->setChecked(true);

  auto* commands = new QHBoxLayout;
  layout->addLayout(commands);
  cmdpesquisa_ = widgets::button(this, commands, "cmdpesquisa_historico", &HistoryWindow::search);
  cmdpesquisa_->setDefault(true);
  cmdcancelar_ = widgets::button(this, commands, "cmdcancelar_pesquisa", &HistoryWindow::cancelSearch);
  // Keeps the three output buttons together so setSearching can enable them only while there are
  // rows.
  outputs_ = {widgets::button(this, commands, "cmdimprimir", &HistoryWindow::print),
              widgets::button(this, commands, "cmdsalvar_historico", &HistoryWindow::saveText),
              widgets::button(this, commands, "cmdexportar_execel", &HistoryWindow::exportSpreadsheet)};
  widgets::button(this, commands, "cmdgrafico", &HistoryWindow::charts);
  commands->addStretch();
  widgets::button(this, commands, "cmdfechar", &QDialog::close);

  tab_historico_ = widgets::grid(this, layout, "tab_historico", 0, 1);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("Progresso"));
  layout->addWidget(progress_);

  auto* totals = new QHBoxLayout;
  layout->addLayout(totals);
  totals->addWidget(widgets::label(this, "lbltotal_registros"));
  registros_ = new QLabel(QStringLiteral("0"), this);
  registros_->setObjectName(QStringLiteral("Registros"));
  totals->addWidget(registros_);
  totals->addSpacing(24);
  totals->addWidget(widgets::label(this, "lbltotal_valor"));
  valor_ = new QLabel(QStringLiteral("0"), this);
  valor_->setObjectName(QStringLiteral("Total"));
  totals->addWidget(valor_);
  totals->addStretch();

  QGroupBox* fraclientes = group(this, "fraclientes");
  layout->addWidget(fraclientes);
  auto* customers = new QHBoxLayout(fraclientes);
  // setSearching enables or disables these customer actions as a set, together with
  // cmbnovo_grupo_.
  customerButtons_ = {widgets::button(this, customers, "cmdetiquetas", &HistoryWindow::labels),
                      widgets::button(this, customers, "cmdmail", &HistoryWindow::mailList),
                      widgets::button(this, customers, "cmdsorteio", &HistoryWindow::prizeDraw),
                      widgets::button(this, customers, "cmdgerar_cartao", &HistoryWindow::cards),
                      widgets::button(this, customers, "cmdalterar_grupo", &HistoryWindow::changeGroup)};
  cmbnovo_grupo_ = new QComboBox(fraclientes);
  cmbnovo_grupo_->setObjectName(QStringLiteral("cmbnovo_grupo"));
  customers->addWidget(cmbnovo_grupo_);
  // The group names are read only here, from the main connection, when the window is built.
  cmbnovo_grupo_->addItems(customer_actions::groups(server_.database()));

  translate();
  // Reapplies the captions and the grid headers whenever the server's language changes.
  connect(&server_, &Server::languageChanged, this, &HistoryWindow::translate);
  // With table_ empty, this leaves search enabled and every output and customer button disabled.
  setSearching(false);
  resize(980, 720);
}

HistoryWindow::~HistoryWindow() {
  // Asks a running report to stop. The worker holds its own shared runner and connection, so these
  // outlive the window.
  if (runner_) runner_->cancel();
}

void HistoryWindow::translate() {
  Traduzir_Janela(this, server_.language(), server_.regional());
  showHeaders();
}

void HistoryWindow::showHeaders() {
  // The headers come from the table's own keys, so nothing is shown before the first result. They
  // are rebuilt after each result and on each language change.
  if (!table_) return;
  QStringList titles;
  for (const QString& key : table_->headerKeys) titles << server_.language().text(kSection, key);  // language-keys: dynamic
  tab_historico_->setHeaderLabels(titles);
}

ReportRequest HistoryWindow::request() const {
  ReportRequest r;
  for (const auto& [option, kind] : kinds_)
    if (option->isChecked()) r.kind = kind;
  period_.fill(r);
  // When the limit option is not checked, r.limit keeps its default value.
  if (optregistros_->isChecked()) r.limit = txtregistros_->text();
  r.threshold = txttempo_acumulado_->text();
  return r;
}

void HistoryWindow::setSearching(bool on) {
  searching_ = on;
  cmdpesquisa_->setEnabled(!on);
  cmdcancelar_->setEnabled(on);
  for (QPushButton* b : outputs_) b->setEnabled(!on && table_ && !table_->rows.empty());
  const bool customers = !on && table_ && table_->customerActions && !table_->customers.empty();
  for (QPushButton* b : customerButtons_) b->setEnabled(customers);
  cmbnovo_grupo_->setEnabled(customers);
}

void HistoryWindow::search() {
  // Ignores a second press while a report is running.
  if (searching_) return;
  // checkRequest validates the request and may prompt the operator. When it refuses, nothing is
  // cleared and the previous result stays on screen.
  const auto checked = checkRequest(request(), server_.regional(), server_.prompt());
  if (!checked) return;
  // Drops the previous table before starting, so the outputs and customer buttons are disabled
  // while the report runs.
  table_.reset();
  tab_historico_->clear();
  tab_historico_->setColumnCount(0);
  registros_->setText(QStringLiteral("0"));
  valor_->setText(QStringLiteral("0"));
  progress_->setValue(0);
  setSearching(true);

  // Its own connection, so that the work may run beside the main window's.
  auto db = workerConnection(server_.database());
  // The runner works on the worker connection, not on server_.database(). runner_ is kept so that
  // cancelSearch and the destructor can reach it.
  runner_ = std::make_shared<ReportRunner>(*db, server_.language());
  // Result and error live in shared cells held by both the worker and the finish callback, so the
  // worker never writes into the window.
  auto result = std::make_shared<std::optional<ReportTable>>();
  auto error = std::make_shared<QString>();
  // The worker captures this local copy instead of reading runner_ through this.
  auto runner = runner_;
  background_job::start(
      this,
      [db, runner, result, error, request = *checked](std::atomic<int>& percent) {
        // Only a DatabaseError becomes a message, and the result stays empty in that case. The
        // progress callback stores into the atomic that background_job passes to the progress
        // lambda.
        try {
          *result = runner->run(request, [&percent](int p) { percent = p; });
        } catch (const DatabaseError& e) {
          *error = e.message();
        }
      },
      [this](int percent) { progress_->setValue(percent); },
      [this, result, error] {
        // Releases the runner before showing the result, so cancelSearch finds nothing left to
        // cancel.
        runner_.reset();
        showResult(std::move(*result), *error);
      });
}

void HistoryWindow::cancelSearch() {
  if (runner_) runner_->cancel();
}

void HistoryWindow::showResult(std::optional<ReportTable> table, const QString& error) {
  table_ = std::move(table);
  // A database error is shown under MsgBox28, with its text on a new line.
  if (!error.isEmpty()) server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox28")).thenText(QStringLiteral("\n") + error).withIcon(PromptIcon::Critical));
  // A failed or cancelled run leaves table_ empty, so the grid stays cleared and the buttons stay
  // disabled.
  if (table_) {
    showHeaders();
    for (const QStringList& row : table_->rows) tab_historico_->addTopLevelItem(new QTreeWidgetItem(row));
    widgets::fitColumns(tab_historico_);
    registros_->setText(table_->countText);
    valor_->setText(table_->totalText);
    progress_->setValue(100);
  }
  // Controls are re-enabled before searchFinished, so listeners see the final button state.
  setSearching(false);
  Q_EMIT searchFinished();
}

ReportHeading HistoryWindow::heading() const {
  ReportHeading h;
  for (const auto& [option, kind] : kinds_)
    if (table_ && kind == table_->kind) h.reportName = option->text().remove(u'&');
  // String1 is the word joined between the two range dates.
  h.period = period_.text(server_.language().text(kSection, QStringLiteral("String1")));
  h.issued = server_.clock().now();
  return h;
}

// Warns with MsgBox27 and returns false when there are no rows to output.
bool HistoryWindow::haveRows() {
  if (table_ && !table_->rows.empty()) return true;
  server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox27")).withIcon(PromptIcon::Warning));
  return false;
}

void HistoryWindow::print() {
  if (!haveRows()) return;
  // The text report is split into lines for report_output::print, which also receives the shop and
  // the targets.
  const QStringList lines = report_export::text(*table_, heading(), server_.language()).split(u'\n');
  QString error;
  if (!report_output::print(this, lines, server_.shop(), targets_, &error))
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox29")).withIcon(PromptIcon::Warning));
}

void HistoryWindow::saveText() {
  if (!haveRows()) return;
  // An empty path means the operator abandoned the file choice.
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.txt"), QStringLiteral(".txt"));
  if (path.isEmpty()) return;
  if (!report_export::saveText(*table_, heading(), server_.language(), path))
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox28")).withIcon(PromptIcon::Warning));
}

void HistoryWindow::exportSpreadsheet() {
  // Makes the same check as haveRows, but with its own message, MsgBox14.
  if (!table_ || table_->rows.empty()) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox14")).withIcon(PromptIcon::Warning));
    return;
  }
  const QString path = report_output::chooseFile(this, targets_, QStringLiteral("*.xlsx"), QStringLiteral(".xlsx"));
  if (path.isEmpty()) return;
  // This window shows the export's percentage; the finish callback closes it and schedules its
  // deletion.
  auto* window = new SpreadsheetProgress(server_, this);
  window->show();
  auto ok = std::make_shared<bool>(false);
  // setSearching(true) disables search and the outputs during the export. Cancel is then turned
  // off because there is no runner to stop.
  setSearching(true);
  cmdcancelar_->setEnabled(false);
  // The worker receives copies of the table and the heading, so later changes to table_ cannot
  // reach it. Only the language is taken by reference.
  background_job::start(
      this,
      [ok, path, table = *table_, heading = heading(), &language = server_.language()](std::atomic<int>& percent) {
        *ok = report_export::saveSpreadsheet(table, heading, language, path, [&percent](int p) { percent = p; });
      },
      [window](int percent) { window->setProgress(percent); },
      [this, window, ok, path] {
        window->close();
        window->deleteLater();
        setSearching(false);
        // A failed export shows MsgBox15. A successful one shows MsgBox16 and opens the file
        // through the targets.
        if (!*ok) {
          server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox15")).withIcon(PromptIcon::Critical));
        } else {
          server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox16")));
          report_output::open(path, targets_);
        }
        // exportFinished is emitted whether the export succeeded or failed.
        Q_EMIT exportFinished();
      });
}

QStringList HistoryWindow::selectedOrListedNames() const {
  QStringList names;
  const auto selected = tab_historico_->selectedItems();
  // A single selected row picks that row's customer, which relies on grid rows and
  // table_->customers sharing positions. Any other selection gives every listed customer.
  if (selected.size() == 1 && table_) {
    const int row = tab_historico_->indexOfTopLevelItem(selected.front());
    if (row >= 0 && row < int(table_->customers.size())) return {table_->customers[std::size_t(row)].name};
  }
  if (table_)
    for (const ListedCustomer& c : table_->customers) names << c.name;
  return names;
}

void HistoryWindow::labels() {
  if (!table_) return;
  // With true as its third argument, registered narrows the listed customers for labels. An empty
  // result ends the action here.
  auto listed = customer_actions::registered(server_.database(), table_->customers, true, server_.prompt());
  if (listed.empty()) return;
  // The customers' label printer, on the customers with an address.
  auto* labels = new LabelsDialog(codeContext(server_), std::move(listed), this);
  // The label dialog deletes itself on close and writes PDFs to the window's target path.
  labels->setAttribute(Qt::WA_DeleteOnClose);
  labels->pdfPath = targets_.pdfPath;
  labels->show();
}

void HistoryWindow::mailList() {
  if (!table_) return;
  const auto list = customer_actions::mailList(server_.database(), table_->customers, server_.prompt());
  // When no list is produced the action stops here. Otherwise the list goes to the clipboard and
  // MsgBox18 confirms it.
  if (!list) return;
  QApplication::clipboard()->setText(*list);
  server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox18")));
}

void HistoryWindow::prizeDraw() {
  if (!table_) return;
  // A missing result ends the action. Otherwise the entries go to a draw window that deletes
  // itself on close.
  const auto entries = customer_actions::drawEntries(table_->customers, server_.prompt());
  if (!entries) return;
  auto* draw = new PrizeDrawWindow(server_, *entries, this);
  draw->setAttribute(Qt::WA_DeleteOnClose);
  draw->show();
}

void HistoryWindow::cards() {
  if (!table_) return;
  // Unlike labels, cards call registered with false.
  const auto listed = customer_actions::registered(server_.database(), table_->customers, false, server_.prompt());
  if (listed.empty()) return;
  // The customers' card printer, straight onto the card sheet.
  printCards(this, server_.database(), listed, targets_.pdfPath, server_.prompt(),
             PromptMessage(kSection, QStringLiteral("MsgBox17")).withIcon(PromptIcon::Warning),
             PromptMessage(kSection, QStringLiteral("MsgBox32")).withIcon(PromptIcon::Warning));
}

void HistoryWindow::changeGroup() {
  if (!table_) return;
  // Applies the combo's group to the single selected customer, or to all listed ones when there is
  // no single selection.
  customer_actions::changeGroup(server_.database(), selectedOrListedNames(), cmbnovo_grupo_->currentText(),
                                server_.prompt());
}

void HistoryWindow::charts() {
  // Reads the current controls rather than the last search, so the charts follow the period shown
  // now.
  ReportRequest r = request();
  r.kind = ReportKind::Terminais_Utilizados;  // the charts take only the period
  const auto checked = checkRequest(r, server_.regional(), server_.prompt());
  if (!checked) return;
  // The revenue per day shows the chosen month, the month the range ends in, or this month.
  QDate shown = server_.clock().today();
  // The range end is held as a yyyymmdd integer. Dividing it by 10000 gives the year, and /100 %
  // 100 gives the month, always on day 1.
  if (checked->period.days) {
    const int last = checked->period.days->second;
    shown = QDate(last / 10000, last / 100 % 100, 1);
  }
  // The month is passed as a (year, month) pair; the window deletes itself on close.
  auto* window = new ChartWindow(server_, checked->period, {shown.year(), shown.month()}, this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}
