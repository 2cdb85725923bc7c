/*
 * Shows a notice window for a print job just recorded; the window does not block, and it deletes
 * itself when closed. The constructor fills in the origin, customer, document and page count from
 * the job. Editing the page count recomputes the amount from the job's page price. cmdok closes at
 * once when the count is unchanged; otherwise it first asks print_jobs to correct the charge and
 * closes only if that succeeds.
 */
#include "ui/print_monitor/print_notice.h"

#include <QFormLayout>
#include <QHBoxLayout>

#include "station_link/server.h"
#include "store/config/clock.h"
#include "store/money.h"
#include "store/operators/operator_session.h"
#include "ui/cash/widget_builders.h"
#include "ui/codes/code_widgets.h"
#include "ui/reports/reports_menu.h"
#include "ui/translate_window.h"

namespace {
// The restriction of the history and query windows.
constexpr int kSalesQuery = 4;
}  // namespace

PrintNotice::PrintNotice(Server& server, const print_jobs::RecordedJob& job, QWidget* parent)
    : QDialog(parent), server_(server), job_(job) {
  setObjectName(QStringLiteral("frmmensagem_impressao"));
  // The window is created with new by its caller, so closing it is what frees it.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* form = new QFormLayout(this);
  auto row = [&](const char* caption, const char* value) {
    QLabel* l = widgets::label(this, value);
    form->addRow(widgets::label(this, caption), l);
    return l;
  };
  origem_ = row("lblorigem", "Origem");
  cliente_ = row("lblcliente", "Cliente");
  documento_ = row("lbldocumento", "Documento");
  txtpaginas_ = widgets::field(this, form, "lblpaginas", "txtpaginas");
  valor_ = row("lblvalor", "Valor");
  auto* buttons = new QHBoxLayout;
  form->addRow(buttons);
  widgets::button(this, buttons, "cmdok", code_widgets::guarded(server.prompt(), this, &PrintNotice::confirm))->setDefault(true);
  // The day's product sales, where this job's charge is listed (the query windows' restriction).
  widgets::button(this, buttons, "cmdconsultar_vendas", [this] { openDaySales(parentWidget(), server_, server_.clock().today()); })
      ->setEnabled(!server.operators().Restrito(kSalesQuery));
  connect(txtpaginas_, &QLineEdit::textChanged, this, &PrintNotice::showAmount);
  // These setters run before Traduzir_Janela, which is given the window after its values are
  // already filled in.
  SetarOrigem(job.origem);
  SetarCliente(job.nome, job.nick, job.codigoAcesso);
  info(job.documento, job.pages);
  Traduzir_Janela(this, server.language(), server.regional());
}

void PrintNotice::SetarOrigem(const QString& origem) { origem_->setText(origem); }

void PrintNotice::SetarCliente(const QString& nome, const QString& nick, const QString& codigo) {
  // Shown as "nome (nick) - codigo", with the three values filled in that order.
  cliente_->setText(QStringLiteral("%1 (%2) - %3").arg(nome, nick, codigo));
}

void PrintNotice::info(const QString& documento, int pages) {
  documento_->setText(documento);
  txtpaginas_->setText(QString::number(pages));
  showAmount();
}

void PrintNotice::showAmount() {
  // Text that is not a number gives 0 pages and so a 0 amount. For example, 3 pages at a page
  // price of 0.25 show 0.75 after rounding.
  const int pages = txtpaginas_->text().trimmed().toInt();
  valor_->setText(money::formatGrouped(money::round(pages * job_.pagePrice), server_.regional()));
}

void PrintNotice::confirm() {
  // The comparison is on text, so " 5 " matches a recorded 5 but "05" does not, and "05" goes
  // through correctPages.
  if (txtpaginas_->text().trimmed() != QString::number(job_.pages)) {
    const PrintJobContext context{server_.database(), server_.clock(), server_.regional(), server_.cash(), server_.prompt()};
    // If the correction fails, the notice stays open so the count can be retyped.
    if (!print_jobs::correctPages(context, job_, txtpaginas_->text())) return;
  }
  close();
}
