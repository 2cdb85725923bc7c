/*
 * Checks what the operator typed for a report and turns it into date-key bounds and numbers; it
 * also maps report kinds to and from their schedule-file names. checkRequest() checks the period,
 * then the row limit, then the time threshold, and stops at the first problem with a warning
 * prompt. The PeriodFilter it fills later adds one date condition and its two parameters to each
 * report query.
 */
#include "reports/report_request.h"

#include "store/cash/stored_text.h"
#include "store/database/jet_dates.h"
#include "store/prompt/operator_prompt.h"

namespace {

// Packs a date as yyyymmdd, so a later day always gives a larger integer and BETWEEN on keys
// selects a day range.
int keyOf(const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); }

const QString kSection = QStringLiteral("frmauxiliar_administrativo");

// Shows the warning for `key` and yields nullopt, so each check in checkRequest can return its
// result directly.
std::nullopt_t refuse(OperatorPrompt& prompt, const char* key) {
  prompt.tell(PromptMessage(kSection, QString::fromLatin1(key)).withTitle(QStringLiteral("MsgBox5_3")).withIcon(PromptIcon::Warning));
  return std::nullopt;
}

// Several names differ from the enumerator spelling (accents, Produtos_Vendidos_Unidade), so both
// lookups go through this table.
constexpr std::pair<ReportKind, const char*> kKindNames[] = {
    {ReportKind::Terminais_Utilizados, "Terminais_Utilizados"},
    {ReportKind::Consumo_Clientes, "Consumo_Clientes"},
    {ReportKind::Clientes_Conectados, "Clientes_Conectados"},
    {ReportKind::Tempo_Acumulado, "Tempo_Acumulado"},
    {ReportKind::Servicos_Utilizados, "Serviços_Utilizados"},
    {ReportKind::Produtos_Vendidos_Quantidade, "Produtos_Vendidos"},
    {ReportKind::Produtos_Vendidos_Vendas, "Produtos_Vendidos_Unidade"},
    {ReportKind::Categorias_Vendidas, "Categorias_Vendidas"},
    {ReportKind::Programas_Utilizados, "Programas_Utilizados"},
    {ReportKind::Media_Conexao, "Media_Conexão"},
    {ReportKind::Consumo_Conexao, "Consumo_Conexão"},
    {ReportKind::Consumo_Creditos, "Consumo_Creditos"},
    {ReportKind::Clientes_Debito_Produto, "Clientes_Debito_Produto"},
    {ReportKind::Clientes_Debito_Conexao, "Clientes_Debito_Conexao"},
    {ReportKind::Analise_Semanal_Qtd, "Analise_Semanal_Qtd"},
    {ReportKind::Analise_Semanal_Fin, "Analise_Semanal_Fin"},
};

}  // namespace

QString kindName(ReportKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return QString::fromUtf8(name);
  return {};
}

// Matching ignores surrounding spaces and letter case; a name missing from the table gives
// nothing.
std::optional<ReportKind> kindNamed(const QString& name) {
  for (const auto& [k, n] : kKindNames)
    if (name.trimmed().compare(QString::fromUtf8(n), Qt::CaseInsensitive) == 0) return k;
  return std::nullopt;
}

QString PeriodFilter::sql(const QString& column) const {
  // With no days (every date) the filter adds neither SQL nor parameters, so callers can apply it
  // unconditionally.
  if (!days) return {};
  return QStringLiteral(" AND DateKey(%1, %2) BETWEEN ? AND ?").arg(column).arg(dayFirst ? 1 : 0);
}

void PeriodFilter::bind(Params& params) const {
  if (!days) return;
  params.push_back(days->first);
  params.push_back(days->second);
}

std::optional<CheckedRequest> checkRequest(const ReportRequest& request, const RegionalFormat& regional,
                                           OperatorPrompt& prompt) {
  CheckedRequest checked{request, {}, 0, 0};
  checked.period.dayFirst = regional.dayFirst;
  // AllDates mode leaves period.days empty.
  if (request.mode == PeriodMode::Range) {
    const auto first = stored::parseDate(request.first, regional);
    if (!first) return refuse(prompt, "MsgBox20");
    const auto second = stored::parseDate(request.second, regional);
    if (!second) return refuse(prompt, "MsgBox21");
    if (*first > *second) return refuse(prompt, "MsgBox22");
    checked.period.days = std::make_pair(keyOf(*first), keyOf(*second));
  } else if (request.mode == PeriodMode::Month) {
    const auto month = stored::parseMonth(request.month);
    if (!month) return refuse(prompt, "MsgBox24");
    // parseMonth gives the month first and the year second. The period runs from day 1 to the day
    // before the next month's first, so month 2 of a leap year ends on day 29.
    const QDate start(month->second, month->first, 1);
    checked.period.days = std::make_pair(keyOf(start), keyOf(start.addMonths(1).addDays(-1)));
  }
  if (request.limit) {
    bool ok = false;
    // The text is trimmed before reading. Zero, negative or non-numeric text is refused, so limit
    // stays 0 only when no limit was asked for.
    checked.limit = request.limit->trimmed().toInt(&ok);
    if (!ok || checked.limit <= 0) return refuse(prompt, "MsgBox25");
  }
  // Only Tempo_Acumulado reads the threshold, so a blank threshold passes for every other kind.
  if (request.kind == ReportKind::Tempo_Acumulado) {
    const auto seconds = jet::durationSeconds(request.threshold.trimmed());
    if (!seconds) return refuse(prompt, "MsgBox26");
    checked.thresholdSeconds = *seconds;
  }
  return checked;
}
