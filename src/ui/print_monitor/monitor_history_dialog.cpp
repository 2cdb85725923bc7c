/*
 * Lists recorded print jobs in a twelve-column grid, filtered by date, customer, access code,
 * origin, paid state and whether a customer is attached, with totals of jobs and pages. The
 * constructor builds the filters and buttons and then runs Pesquisar once. Pesquisar checks the
 * date filter, builds a HistoryFilter from the widgets and refills the grid and totals. remove
 * deletes the selected jobs by the key in column 0 and searches again after a successful delete.
 * ListingActions works on the same grid and adds the two total lines to its output.
 */
#include "ui/print_monitor/monitor_history_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "station_link/server.h"
#include "store/config/settings.h"
#include "store/language/language_file.h"
#include "store/money.h"
#include "store/print_monitor/print_jobs.h"
#include "store/prompt/operator_prompt.h"
#include "ui/codes/code_widgets.h"
#include "ui/products/date_filter_fields.h"
#include "ui/products/listing_actions.h"
#include "ui/translate_window.h"

namespace {
const QString kSection = QStringLiteral("frmmonitor_impressao");
}

MonitorHistoryDialog::MonitorHistoryDialog(Server& server, QWidget* parent) : QDialog(parent), server_(server) {
  setObjectName(kSection);
  const Language& language = server.language();
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  // The date filter offers three choices: any date, one month or a period.
  dates_ = new DateFilterFields(this, form, {DateFilter::Kind::Any, DateFilter::Kind::Month, DateFilter::Kind::Period});
  txtcliente_ = widgets::field(this, form, "lblcliente", "txtcliente");
  txtcodigo_ = widgets::field(this, form, "lblcodigo", "txtcodigo");
  txtorigem_ = widgets::field(this, form, "lblorigem", "txtorigem");
  cmbpagamento_ = code_widgets::combo(this, form, "lblpagamento", "cmbpagamento");
  // The order of the entries matters: the combo indexes are cast to HistoryFilter::Paid and
  // HistoryFilter::Customer in Pesquisar, so each list must follow its enum's order, with String1
  // at index 0 in both.
  cmbpagamento_->addItems({language.text(kSection, QStringLiteral("String1")), language.text(kSection, QStringLiteral("String2")),
                           language.text(kSection, QStringLiteral("String3"))});
  cmbcom_cliente_ = code_widgets::combo(this, form, "lblcom_cliente", "cmbcom_cliente");
  cmbcom_cliente_->addItems({language.text(kSection, QStringLiteral("String1")),
                             language.text(kSection, QStringLiteral("String4")),
                             language.text(kSection, QStringLiteral("String5"))});
  auto* searchRow = new QHBoxLayout;
  form->addRow(searchRow);
  widgets::button(this, searchRow, "cmdpesquisar", code_widgets::guarded(server.prompt(), this, &MonitorHistoryDialog::Pesquisar));
  widgets::button(this, searchRow, "cmdexcluir", code_widgets::guarded(server.prompt(), this, &MonitorHistoryDialog::remove));
  chkdesativar_ = code_widgets::check(this, searchRow, "chkdesativar");
  // The box is the reverse of printMonitorOn, and toggling it writes [Monitor Impressao] Desativar
  // = 1 when switched off.
  chkdesativar_->setChecked(!server.settings().printMonitorOn());
  connect(chkdesativar_, &QCheckBox::toggled, this, [this](bool off) {
    server_.settings().write(QStringLiteral("Monitor Impressao"), QStringLiteral("Desativar"),
                             off ? QStringLiteral("1") : QStringLiteral("0"));
  });
  // The twelve columns match the twelve texts each row receives in Pesquisar.
  tab_impressao_ = widgets::grid(this, layout, "tab_impressao", 12, 1);
  tab_impressao_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* totals = new QFormLayout;
  layout->addLayout(totals);
  trabalhos_ = widgets::label(this, "Total_Trabalhos");
  totals->addRow(widgets::label(this, "lbltrabalhos"), trabalhos_);
  paginas_ = widgets::label(this, "Total_Paginas");
  totals->addRow(widgets::label(this, "lblpaginas"), paginas_);
  auto* buttons = new QHBoxLayout;
  layout->addLayout(buttons);
  // Each time, the callback builds the translated caption plus the current label text, for example
  // the jobs caption followed by " 3".
  actions_ = new ListingActions(server, this, buttons, tab_impressao_, [this] {
    return QStringList{server_.language().text(kSection, QStringLiteral("lbltrabalhos")) + u' ' + trabalhos_->text(),
                       server_.language().text(kSection, QStringLiteral("lblpaginas")) + u' ' + paginas_->text()};
  });
  widgets::button(this, buttons, "cmdsair", &QDialog::reject);
  Traduzir_Janela(this, language, server.regional());
  Pesquisar();
}

void MonitorHistoryDialog::Pesquisar() {
  const RegionalFormat& regional = server_.regional();
  const std::optional<DateFilter> date = dates_->filter(regional);
  // A date filter that cannot be read warns with MsgBox2 and leaves the grid and totals as they
  // were.
  if (!date) {
    server_.prompt().tell(PromptMessage(kSection, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning));
    return;
  }
  print_jobs::HistoryFilter filter;
  filter.date = *date;
  filter.customer = txtcliente_->text();
  filter.codigoAcesso = txtcodigo_->text();
  filter.origem = txtorigem_->text();
  filter.paid = print_jobs::HistoryFilter::Paid(cmbpagamento_->currentIndex());
  filter.withCustomer = print_jobs::HistoryFilter::Customer(cmbcom_cliente_->currentIndex());
  // String6 and String7 fill the last column from each job's debito flag.
  const QString yes = server_.language().text(kSection, QStringLiteral("String6"));
  const QString no = server_.language().text(kSection, QStringLiteral("String7"));
  tab_impressao_->clear();
  qint64 pages = 0;
  const auto rows = print_jobs::history(server_.database(), regional, filter);
  for (const print_jobs::HistoryRow& r : rows) {
    auto* item = new QTreeWidgetItem(
        tab_impressao_, {QString::number(r.codigo), r.data, r.horario, r.origem, r.nome, r.nick, r.codigoAcesso,
                         r.impressora, r.documento,
                         money::formatPattern(r.pages, QStringLiteral("###,###,##0"), regional), r.tamanho,
                         r.debito ? yes : no});
    // Column 9 shows the page count grouped with the ###,###,##0 pattern, so the plain count is
    // kept on the item under Qt::UserRole + 1.
    item->setData(9, Qt::UserRole + 1, r.pages);
    // Pages are summed in a qint64 across all rows shown, and the job total is simply the row
    // count.
    pages += r.pages;
  }
  widgets::fitColumns(tab_impressao_);
  trabalhos_->setText(QString::number(rows.size()));
  paginas_->setText(money::formatPattern(double(pages), QStringLiteral("###,###,##0"), regional));
}

void MonitorHistoryDialog::remove() {
  std::vector<qint64> codigos;
  // Keys are parsed from the column 0 text; with nothing selected, an empty list is sent to
  // deleteJobs.
  for (QTreeWidgetItem* item : tab_impressao_->selectedItems()) codigos.push_back(item->text(0).toLongLong());
  const PrintJobContext context{server_.database(), server_.clock(), server_.regional(), server_.cash(), server_.prompt()};
  if (print_jobs::deleteJobs(context, codigos)) Pesquisar();
}
