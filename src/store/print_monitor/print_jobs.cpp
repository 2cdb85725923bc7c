/*
 * Turns jobs seen in the print spooler into stored records and charges, and serves the print
 * monitor's history. Registrar_Trabalhos writes, for each new job, a Monitor_Impressao row and a
 * matching Venda_Produtos charge priced from product 1, charged to the customer session open at
 * the job's terminal. correctPages later rewrites the page count and total of both rows, using the
 * codes kept in RecordedJob. history filters Monitor_Impressao for the window, and deleteJobs
 * removes chosen jobs with their charges in one transaction.
 */
#include "store/print_monitor/print_jobs.h"


#include "store/cash/cash_register.h"
#include "store/cash/stored_text.h"
#include "store/config/clock.h"
#include "store/database/database.h"
#include "store/money.h"
#include "store/products/product_context.h"
#include "store/products/product_texts.h"
#include "store/prompt/operator_prompt.h"

namespace print_jobs {
namespace {

const QString kNotice = QStringLiteral("frmmensagem_impressao");
const QString kHistory = QStringLiteral("frmmonitor_impressao");

QString none() { return QString::fromLatin1(products::kNone); }
QString orNone(const QString& s) { return s.trimmed().isEmpty() ? none() : s; }

// The spooler's texts are the outside world's: control characters out, cut to the field.
QString field(const QString& text, int length) {
  QString clean;
  // Each Other_Control character becomes a space before the cut, so a tab in a document name is
  // stored as a blank.
  for (const QChar c : text) clean += c.category() == QChar::Other_Control ? u' ' : c;
  return clean.left(length);
}

// The terminal's names a job's host may be given by: itself, and the registered terminal's
// address or identification.
std::vector<QVariant> originNames(Database& db, const QString& host) {
  std::vector<QVariant> names{host};
  db.forEach(QStringLiteral("Select \"Identificação\", IP From Computadores Where \"Identificação\"=? Or IP=?"),
             {host, host}, [&](const Row& r) {
               names.push_back(r.text(QStringLiteral("Identificação")));
               names.push_back(r.text(QStringLiteral("IP")));
             });
  while (names.size() < 5) names.push_back(host);
  names.resize(5);
  return names;
}

// One job's rows inside the scan's transaction: kept on release, undone alone on failure, so a
// job the database refuses costs the others nothing.
class JobSavepoint {
 public:
  // The savepoint opens in the constructor and is undone in the destructor, so an exception
  // between them removes only this job's rows.
  explicit JobSavepoint(Database& db) : db_(db) { db_.execScript(QStringLiteral("SAVEPOINT print_job")); }
  ~JobSavepoint() {
    if (released_) return;
    try {
      // Errors are swallowed here because the destructor may run during stack unwinding, where a
      // second exception would end the program.
      db_.execScript(QStringLiteral("ROLLBACK TO print_job; RELEASE print_job"));
    } catch (...) {
    }
  }
  void release() {
    db_.execScript(QStringLiteral("RELEASE print_job"));
    released_ = true;
  }

 private:
  Database& db_;
  bool released_ = false;
};

}  // namespace

// The page count times the unit price, through money::round; correctPages changes pages and so
// changes this total.
double RecordedJob::amount() const { return money::round(pages * pagePrice); }

QString sizeText(qint64 bytes, const RegionalFormat& regional) {
  const QString pattern = QStringLiteral("#0.00");
  // 1048576 bytes and above are shown in megabytes: 2097152 bytes gives 2.00 MB and 1536 bytes
  // gives 1.50 KB, in the regional format.
  if (bytes >= 1024 * 1024) return money::formatPattern(bytes / 1048576.0, pattern, regional) + QStringLiteral(" MB");
  return money::formatPattern(bytes / 1024.0, pattern, regional) + QStringLiteral(" KB");
}

std::vector<RecordedJob> Registrar_Trabalhos(const PrintJobContext& context, const std::vector<SpoolerJob>& jobs) {
  Database& db = context.db;
  std::vector<RecordedJob> recorded;
  // The scan's new jobs are written with one commit: the event loop waits for the disk once.
  Transaction scan(db);
  for (const SpoolerJob& job : jobs) {
    QString host = job.host;
    while (host.startsWith(u'\\')) host.remove(0, 1);
    host = field(host, 25);
    const QString document = field(job.document, 40);
    const QString printer = field(job.printer, 25);
    const QString jobId = QString::number(job.id);
    // The submission time is kept in UTC to the second; an unknown time is stored as 00:00:00,
    // which still takes part in the duplicate check below.
    const QString gmt = job.submitted.isValid() ? job.submitted.toUTC().time().toString(QStringLiteral("HH:mm:ss"))
                                                : QStringLiteral("00:00:00");
    const QString today = stored::date(context.clock.today(), context.regional);
    const QString now = stored::time(context.clock.timeOfDay());
    try {
      // A job already stored with the same id, document, day and UTC time is skipped, so a job
      // still queued at the next scan is written once; the day checked is the clock's current day.
      if (!db.query(QStringLiteral("Select Codigo From Monitor_Impressao Where Job_ID=? and Documento=? and Data=? and "
                                   "Hora_Gmt=?"),
                    {jobId, document, today, gmt})
               .empty())
        continue;
      RecordedJob r;
      r.origem = host;
      r.impressora = printer;
      r.documento = document;
      // A job of unknown size in pages counts one page; the operator corrects it in the notice.
      r.pages = job.pages > 0 ? job.pages : 1;
      const std::vector<QVariant> names = originNames(db, host);
      // Open sessions (Status 'S') at any of the terminal's names, oldest first; the customer of
      // the first row is charged.
      const std::vector<Row> session = db.query(
          QStringLiteral("Select Nick,Nome,Codigo_Acesso from Log Where Origem In (?,?,?,?,?) and Status='S' "
                         "Order By Cdate(Data),Cdate(Hora_i)"),
          names);
      // With no session, or with a blank field, none() is stored in that field's place.
      r.nome = session.empty() ? none() : orNone(session.front().text(QStringLiteral("Nome")));
      r.nick = session.empty() ? none() : orNone(session.front().text(QStringLiteral("Nick")));
      r.codigoAcesso = session.empty() ? none() : orNone(session.front().text(QStringLiteral("Codigo_Acesso")));
      // Product code 1 gives the page price and category; without it the pages are charged at 0
      // and the category is left empty.
      const std::vector<Row> seed =
          db.query(QStringLiteral("Select Valor_Unitario, Categoria From Produtos Where Codigo=1"));
      r.pagePrice = seed.empty() ? 0 : money::storedValue(seed.front().text(QStringLiteral("Valor_Unitario")), context.regional);
      const QString categoria = seed.empty() ? QString() : seed.front().text(QStringLiteral("Categoria"));
      // A charge without a customer carries the host in its description, for example the printing
      // text followed by " (PC1)".
      const QString description = r.nome == none() ? QString::fromUtf8(kPrinting) + QStringLiteral(" (") + host + u')'
                                                   : QString::fromUtf8(kPrinting);
      JobSavepoint tx(db);
      // Both inserts sit inside the savepoint, so a failure on the charge also undoes the job's
      // Monitor_Impressao row.
      r.codigo = db.nextKey(QStringLiteral("Monitor_Impressao"));
      db.exec(QStringLiteral("Insert into Monitor_Impressao (Codigo,Nome,Nick,Codigo_Acesso,Impressora,Origem,Documento,"
                             "Total_Paginas,Horario,Data,Tamanho,Job_ID,Debito,Hora_Gmt) values (?,?,?,?,?,?,?,?,?,?,?,?,"
                             "True,?)"),
              {r.codigo, r.nome, r.nick, r.codigoAcesso, printer, host, document, QString::number(r.pages), now, today,
               sizeText(job.bytes, context.regional), jobId, gmt});
      r.sale = db.nextKey(QStringLiteral("Venda_Produtos"));
      // The charge is a debit on the current register for both Id_Caixa and Id_Caixa_Pago, with a
      // discount of 0; Avulsa is true only when no customer was found.
      db.exec(QStringLiteral("Insert into Venda_Produtos (Codigo,Data,Hora,Descrição,Quantidade,Nome,Nick,Avulsa,Debito,"
                             "Valor_Total, Desconto,Motivo_Desconto, Id_Caixa, Id_Caixa_Pago, Categoria) values "
                             "(?,?,?,?,?,?,?,?,True,?,?,?,?,?,?)"),
              {r.sale, today, now, description.left(products::kDescriptionLength), QString::number(r.pages), r.nome,
               r.nick, r.nome == none(), money::format(r.amount(), context.regional), money::format(0, context.regional),
               QString::fromLatin1(products::kNoReason), context.cash.current(), context.cash.current(), categoria});
      // Only a job whose two rows were released is returned to the caller.
      tx.release();
      recorded.push_back(r);
    } catch (const DatabaseError&) {
      // Left for the next scan: the job is still in the queue and the look-up above keeps it single.
    }
  }
  // One commit covers the whole scan; the returned list holds only the jobs written in it.
  scan.commit();
  return recorded;
}

// The job must carry the codigo and sale codes set by Registrar_Trabalhos, because they select the
// two rows updated.
bool correctPages(const PrintJobContext& context, RecordedJob& job, const QString& pagesText) {
  const QString typed = pagesText.trimmed();
  if (typed.isEmpty()) {
    context.prompt.tell(PromptMessage(kNotice, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Warning));
    return false;
  }
  bool ok = false;
  const int pages = typed.toInt(&ok);
  // 0 pages is accepted and charges nothing; text such as "12a" or a count of 100000 gets MsgBox2.
  if (!ok || pages < 0 || pages > 99999) {
    context.prompt.tell(PromptMessage(kNotice, QStringLiteral("MsgBox2")).withIcon(PromptIcon::Warning));
    return false;
  }
  // pages is set before the updates so that job.amount() prices the new count.
  job.pages = pages;
  Transaction tx(context.db);
  context.db.exec(QStringLiteral("UPDATE Venda_Produtos SET Quantidade=?, Valor_Total=? WHERE Codigo=?"),
                  {QString::number(pages), money::format(job.amount(), context.regional), job.sale});
  context.db.exec(QStringLiteral("UPDATE Monitor_Impressao SET Total_Paginas=? WHERE Codigo=?"),
                  {QString::number(pages), job.codigo});
  tx.commit();
  return true;
}

std::vector<HistoryRow> history(Database& db, const RegionalFormat& regional, const HistoryFilter& filter) {
  Params params;
  // Codigo > 0 gives a WHERE clause that every filter extends with AND; parameters are pushed in
  // the order of their placeholders, the date condition's first.
  QString sql = QStringLiteral("Select * from Monitor_Impressao Where Codigo > 0");
  sql += filter.date.condition(QStringLiteral("Data"), regional, params);
  if (!filter.customer.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND (Nome Like ? ESCAPE '\\' OR Nick Like ? ESCAPE '\\')");
    // Name and nick get the same likePrefix pattern, read with backslash as the escape character,
    // so a match on either field is enough.
    params.push_back(stored::likePrefix(filter.customer.trimmed()));
    params.push_back(stored::likePrefix(filter.customer.trimmed()));
  }
  if (!filter.codigoAcesso.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND Codigo_Acesso=?");
    params.push_back(filter.codigoAcesso.trimmed());
  }
  if (!filter.origem.trimmed().isEmpty()) {
    sql += QStringLiteral(" AND Origem=?");
    params.push_back(filter.origem.trimmed());
  }
  // Debito True means the job is still owed: Unpaid lists those and Paid the rest; any other value
  // adds no condition.
  if (filter.paid == HistoryFilter::Paid::Paid) sql += QStringLiteral(" AND Debito=False");
  if (filter.paid == HistoryFilter::Paid::Unpaid) sql += QStringLiteral(" AND Debito=True");
  if (filter.withCustomer == HistoryFilter::Customer::With) sql += QStringLiteral(" AND Nome<>'------'");
  if (filter.withCustomer == HistoryFilter::Customer::Without) sql += QStringLiteral(" AND Nome='------'");
  std::vector<HistoryRow> rows;
  db.forEach(sql + QStringLiteral(" Order By Codigo"), params, [&](const Row& r) {
    HistoryRow h;
    h.codigo = r.integer(QStringLiteral("Codigo"));
    h.data = r.text(QStringLiteral("Data"));
    h.horario = r.text(QStringLiteral("Horario"));
    h.origem = r.text(QStringLiteral("Origem"));
    h.nome = r.text(QStringLiteral("Nome"));
    h.nick = r.text(QStringLiteral("Nick"));
    h.codigoAcesso = r.text(QStringLiteral("Codigo_Acesso"));
    h.impressora = r.text(QStringLiteral("Impressora"));
    h.documento = r.text(QStringLiteral("Documento"));
    h.tamanho = r.text(QStringLiteral("Tamanho"));
    // Total_Paginas is stored as text; toInt gives 0 for a value it cannot read.
    h.pages = r.text(QStringLiteral("Total_Paginas")).toInt();
    h.debito = r.flag(QStringLiteral("Debito"));
    rows.push_back(h);
  });
  return rows;
}

bool deleteJobs(const PrintJobContext& context, const std::vector<qint64>& codigos) {
  // An empty selection returns false before any question is asked.
  if (codigos.empty()) return false;
  if (!context.prompt.ask(PromptMessage(kHistory, QStringLiteral("MsgBox1")).withIcon(PromptIcon::Question))) return false;
  Database& db = context.db;
  try {
    Transaction tx(db);
    for (qint64 codigo : codigos) {
      const std::vector<Row> job =
          db.query(QStringLiteral("Select Data, Horario, Nome From Monitor_Impressao Where Codigo=?"), {codigo});
      // A code that is already gone is skipped instead of failing the batch.
      if (job.empty()) continue;
      // The charge was written with the job's day, time and customer; only a printing charge goes.
      db.exec(QStringLiteral("DELETE FROM Venda_Produtos WHERE Data=? AND Hora=? AND Nome=? AND Descrição LIKE ?"),
              {job.front().text(QStringLiteral("Data")), job.front().text(QStringLiteral("Horario")),
               job.front().text(QStringLiteral("Nome")), QString::fromUtf8(kPrinting) + u'%'});
      db.exec(QStringLiteral("DELETE FROM Monitor_Impressao WHERE Codigo=?"), {codigo});
    }
    tx.commit();
  } catch (const DatabaseError& e) {
    context.prompt.tell(
        PromptMessage(kHistory, QStringLiteral("MsgBox5")).thenText(e.message()).withIcon(PromptIcon::Critical));
    return false;
  }
  context.prompt.tell(PromptMessage(kHistory, QStringLiteral("MsgBox4")).withIcon(PromptIcon::Information));
  return true;
}

}  // namespace print_jobs
