/*
 * Tests the station-link text protocol. Request::parse reads <reqspd> requests, and the reply
 * builders must match expected bytes exactly. accumulatedTime formats seconds as a time, and
 * log_statement turns a station's Log statements into parameterised SQL. parseUpdate and
 * parseDelete accept only a narrow set of forms and return an empty optional otherwise, with a
 * reason in the optional out string. parseInsert builds a Log row from the station's tagged fields
 * and sets the fields the server owns itself.
 */
#include <gtest/gtest.h>

#include "station_link/data_requests/log_statements.h"
#include "station_link/data_requests/request_text.h"

namespace {

using namespace data_request;

TEST(DataRequestText, RequestsAreFoundOnlyWithBothPairsOfTags) {
  // A request needs both <reqspd> tags and a complete <Script> pair. Tags may come in any order,
  // with text around them, but a wrong closing tag fails.
  const struct {
    const char* text;
    bool found;
    const char* script;
  } cases[] = {
      {"<reqspd><Script>RDados</Script><Cod>7</Cod></reqspd>", true, "RDados"},
      {"xx<reqspd><Cod>7</Cod><Script>SCardapio</Script></reqspd>yy", true, "SCardapio"},
      {"<reqspd><Cod>7</Cod></reqspd>", false, ""},               // no <Script>
      {"<reqspd><Script>RDados</Script>", false, ""},             // not closed
      {"<reqspd><Script>RDados</Scr></reqspd>", false, ""},
  };
  for (const auto& c : cases) {
    const auto r = Request::parse(c.text);
    ASSERT_EQ(r.has_value(), c.found) << c.text;
    if (r) {
      EXPECT_EQ(r->script, QByteArray(c.script));
    }
  }
  // The access code holds a raw non-ASCII byte that text() returns as the accented letter. A
  // missing tag gives a null string.
  const auto r = Request::parse("<reqspd><Script>LogarCliente</Script><CodAcesso>ol\xe1</CodAcesso></reqspd>");
  EXPECT_EQ(r->text("CodAcesso"), QStringLiteral("olá"));
  EXPECT_EQ(r->text("Missing"), QString());
}

TEST(DataRequestText, RepliesAreBuiltByteForByte) {
  EXPECT_EQ(validationReply("Null", 3),
            "<resppd><Script>ValidarCodigo</Script><CodAcesso>Null</CodAcesso><CardOnline>3</CardOnline></resppd>");
  // The card count is one byte wide. 300 gives the same bytes as 255, so values above 255 are
  // clamped, not wrapped.
  EXPECT_EQ(validationReply("Caixa", 300), validationReply("Caixa", 255));  // an 8-bit number
  CustomerData c{QStringLiteral("José"), QStringLiteral("zé"), QStringLiteral("Geral"), QStringLiteral("15"),
                 QStringLiteral("E"), QStringLiteral("http://x"), QStringLiteral("10,00"), 2};
  // Non-ASCII letters are written as single bytes, not UTF-8, in the fixed tag order shown.
  EXPECT_EQ(customerData(c), "<No>Jos\xe9</No><Ni>z\xe9</Ni><Gru>Geral</Gru><Des>15</Des><Ti>E</Ti><Url>http://x</Url>"
                             "<Cre>10,00</Cre><Ide>2</Ide>");
  // The mm/dd/yyyy pattern puts the month first, so 4 March gives 03/04/2026. A space follows the
  // time before the closing tag.
  EXPECT_EQ(clockElement(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 7)), QStringLiteral("mm/dd/yyyy")),
            "<adate>03/04/2026 09:05:07 </adate>");
  EXPECT_EQ(mileageRule({QStringLiteral("Ouro"), QStringLiteral("10:00:00"), QStringLiteral("-----"), QStringLiteral("10")}),
            "<indm><NomeM>Ouro</NomeM><TempoM>10:00:00</TempoM><DataM>-----</DataM><DesM>10</DesM></indm>");
  EXPECT_EQ(request("RDados", "<Cod>1</Cod>"), "<reqspd><Script>RDados</Script><Cod>1</Cod></reqspd>");
}

TEST(DataRequestText, AccumulatedTimeKeepsEveryHour) {
  const std::pair<qint64, const char*> cases[] = {
      {0, "00:00:00"}, {59, "00:00:59"}, {3661, "01:01:01"}, {123 * 3600 + 245, "123:04:05"}, {-5, "00:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(accumulatedTime(seconds), QString::fromLatin1(text));
}

TEST(LogStatements, TheDocumentedFormsAreReadAndBound) {
  // Keywords and field names may be in any case and come out in canonical form. Each literal
  // becomes ?, a doubled quote becomes one quote, a trailing semicolon is accepted, and AND is
  // written And.
  const struct {
    const char* text;
    const char* sql;
    int params;
  } cases[] = {
      {"UPDATE Log SET hora_f='10:30:00', tempo_total='00:30:00', valor_total='1,50', status='N' WHERE codigo=12",
       "UPDATE Log SET hora_f=?, tempo_total=?, valor_total=?, status=? WHERE codigo=?", 5},
      {"update log set Valor_Total = 2 where CODIGO = 3 and codigo_acesso='000000000001';",
       "UPDATE Log SET valor_total=? WHERE codigo=? And Codigo_Acesso=?", 3},
      {"UPDATE Log SET Nome='D''Ávila' WHERE codigo=1", "UPDATE Log SET Nome=? WHERE codigo=?", 2},
      {"DELETE FROM Log WHERE codigo=9", "DELETE FROM Log WHERE codigo=?", 1},
      {"delete from LOG where status='S' AND codigo=9", "DELETE FROM Log WHERE status=? And codigo=?", 2},
  };
  for (const auto& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    QString why;
    const auto s = text.startsWith(QStringLiteral("UPDATE"), Qt::CaseInsensitive) ? log_statement::parseUpdate(text, &why)
                                                                                   : log_statement::parseDelete(text, &why);
    ASSERT_TRUE(s.has_value()) << c.text << ": " << why.toStdString();
    EXPECT_EQ(s->sql(), QString::fromUtf8(c.sql));
    EXPECT_EQ(int(s->params().size()), c.params);
  }
  // The parameters follow the SQL: the SET values first, then the WHERE values.
  const auto named = log_statement::parseUpdate(QStringLiteral("UPDATE Log SET Nome='D''Ávila' WHERE codigo=1"));
  EXPECT_EQ(named->params().front().toString(), QStringLiteral("D'Ávila"));
  EXPECT_EQ(named->params().back().toLongLong(), 1);
}

TEST(LogStatements, EverythingElseIsRefused) {
  // Refused: other tables, payment fields, the key, a missing WHERE or one without codigo, OR,
  // chained statements, subqueries, an unclosed quote, a non-integer code, a misspelled table and
  // empty text.
  const char* updates[] = {
      "UPDATE Codigo_Acesso SET Valor_Disponivel='999' WHERE Codigo_Acesso='1'",  // another table
      "UPDATE Log SET Pagamento=True WHERE codigo=1",                               // a payment field
      "UPDATE Log SET codigo=5 WHERE codigo=1",                                     // the key
      "UPDATE Log SET status='N'",                                                  // every row
      "UPDATE Log SET status='N' WHERE Codigo_Acesso='1'",                          // no row key
      "UPDATE Log SET status='N' WHERE codigo=1 OR 1=1",
      "UPDATE Log SET status='N' WHERE codigo=1; DROP TABLE Log",
      "UPDATE Log SET status=(Select 1) WHERE codigo=1",
      "UPDATE Log SET status='N WHERE codigo=1",
      "UPDATE Log SET status='N' WHERE codigo='1x'",
      "UPDATE Logs SET status='N' WHERE codigo=1",
      "",
  };
  for (const char* text : updates) EXPECT_FALSE(log_statement::parseUpdate(QString::fromUtf8(text))) << text;
  // A DELETE must name a row by codigo and carry nothing after it. A SELECT is refused.
  const char* deletes[] = {"DELETE FROM Log", "DELETE FROM Log WHERE status='S'", "DELETE FROM Clientes WHERE codigo=1",
                           "DELETE FROM Log WHERE codigo=1 -- x", "SELECT * FROM Log WHERE codigo=1"};
  for (const char* text : deletes) EXPECT_FALSE(log_statement::parseDelete(QString::fromUtf8(text))) << text;
}

TEST(LogStatements, TheInsertTakesTheStationsFieldsAndAddsTheServersOwn) {
  const QByteArray body = "<Codigo_Acesso>000000000007</Codigo_Acesso><hora_i>09:00:00</hora_i><Nome>Ana</Nome>"
                          "<Servi\xe7o>Jogos</Servi\xe7o><status>N</status><Pagamento>1</Pagamento>";
  // The arguments after the body are the till id, date and time. The server sets data from its own
  // date, forces status to S and Pagamento to 0, and sets both till fields to 4. The station's
  // hora_i and other fields are kept.
  const auto insert = log_statement::parseInsert(body, 4, QStringLiteral("14/03/2026"), QStringLiteral("10:00:00"));
  ASSERT_TRUE(insert);
  QHash<QString, QVariant> v;
  for (const auto& [field, value] : insert->fields) v.insert(field, value);
  EXPECT_EQ(v.value(QStringLiteral("Codigo_Acesso")).toString(), QStringLiteral("000000000007"));
  EXPECT_EQ(v.value(QStringLiteral("data")).toString(), QStringLiteral("14/03/2026"));
  EXPECT_EQ(v.value(QStringLiteral("hora_i")).toString(), QStringLiteral("09:00:00"));
  EXPECT_EQ(v.value(QStringLiteral("Serviço")).toString(), QStringLiteral("Jogos"));
  EXPECT_EQ(v.value(QStringLiteral("status")).toString(), QStringLiteral("S"));  // the station cannot choose it
  EXPECT_EQ(v.value(QStringLiteral("Pagamento")).toInt(), 0);
  EXPECT_EQ(v.value(QStringLiteral("ID_Caixa")).toLongLong(), 4);
  EXPECT_EQ(v.value(QStringLiteral("ID_Caixa_Pago")).toLongLong(), 4);  // the totals pair the two
  // insertSql has one placeholder per field.
  EXPECT_EQ(log_statement::insertSql(*insert).count(u'?'), int(insert->fields.size()));
  // An insert without a Codigo_Acesso, or with only spaces in it, is refused.
  EXPECT_FALSE(log_statement::parseInsert("<Nome>Ana</Nome>", 1, {}, {}));
  EXPECT_FALSE(log_statement::parseInsert("<Codigo_Acesso>  </Codigo_Acesso>", 1, {}, {}));
}

}  // namespace
