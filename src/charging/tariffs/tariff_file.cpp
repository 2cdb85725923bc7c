/*
 * Reads and writes tariff files in INI form: a [Config] count, then for each entry a "Tarifa n"
 * section and four "Tarifa n Desconto j" sections, all numbered from 1. read() fetches each key
 * through ini::read. text() rebuilds the whole file from the set, so removing an entry renumbers
 * the sections after it, and write() stores that text through QSaveFile.
 */
#include "charging/tariffs/tariff_file.h"

#include <QSaveFile>

#include "store/config/ini_file.h"

namespace tariff_file {

QString entrySection(int entry) { return QStringLiteral("Tarifa %1").arg(entry); }

QString stepSection(int entry, int step) { return QStringLiteral("Tarifa %1 Desconto %2").arg(entry).arg(step); }

int count(const QString& path) {
  // A missing, unreadable or negative count reads as 0 entries.
  return std::max(0, ini::read(path, QStringLiteral("Config"), QStringLiteral("Num_Tarifas")).trimmed().toInt());
}

TariffSet read(const QString& path) {
  TariffSet set;
  const int n = count(path);
  for (int i = 1; i <= n; ++i) {
    const QString s = entrySection(i);
    TariffEntry e;
    e.inicio = ini::read(path, s, QStringLiteral("Inicio")).trimmed();
    e.fim = ini::read(path, s, QStringLiteral("Fim")).trimmed();
    e.segundos = int(tariff::number(ini::read(path, s, QStringLiteral("Segundos"))));
    e.valor = tariff::number(ini::read(path, s, QStringLiteral("Valor")));
    for (int j = 1; j <= 4; ++j) {
      const QString d = stepSection(i, j);
      const QString secs = ini::read(path, d, QStringLiteral("Segundos")).trimmed();
      const QString pct = ini::read(path, d, QStringLiteral("Desconto")).trimmed();
      TariffStep& step = e.steps[size_t(j - 1)];
      // An empty key is stored as -1, marking the step's seconds or percent as absent.
      step.seconds = secs.isEmpty() ? -1 : int(tariff::number(secs));
      step.percent = pct.isEmpty() ? -1 : tariff::number(pct);
    }
    set.entries.push_back(e);
  }
  return set;
}

namespace {

QString decimalText(double v, QChar decimal) {
  QString t = QString::number(v, 'f', 4);
  // Two decimals at least, four at most: 0.0250 is written 0.025, 1.5 as 1.50.
  while (t.endsWith(u'0') && t.indexOf(u'.') < t.size() - 3) t.chop(1);
  return t.replace(u'.', decimal);
}

QString plain(double v, QChar decimal) {
  // The 'g' format with 15 digits gives the shortest form, so 12.5 is written "12.5".
  QString t = QString::number(v, 'g', 15);
  return t.replace(u'.', decimal);
}

}  // namespace

QString text(const TariffSet& set, QChar decimal) {
  // CRLF line ends; the count is taken from the set, not from any earlier file.
  QString out = QStringLiteral("[Config]\r\nNum_Tarifas=%1\r\n").arg(set.entries.size());
  for (size_t i = 0; i < set.entries.size(); ++i) {
    const TariffEntry& e = set.entries[i];
    const int n = int(i) + 1;
    out += QStringLiteral("[%1]\r\nInicio=%2\r\nFim=%3\r\nSegundos=%4\r\nValor=%5\r\n")
               .arg(entrySection(n), e.inicio, e.fim)
               .arg(e.segundos)
               .arg(decimalText(e.valor, decimal));
    for (int j = 1; j <= 4; ++j) {
      const TariffStep& s = e.steps[size_t(j - 1)];
      const bool used = s.used();
      // All four step sections are always written, and unused steps get -1 for both keys.
      out += QStringLiteral("[%1]\r\nSegundos=%2\r\nDesconto=%3\r\n")
                 .arg(stepSection(n, j))
                 .arg(used ? s.seconds : -1)
                 .arg(used ? plain(s.percent, decimal) : QStringLiteral("-1"));
    }
  }
  return out;
}

bool write(const QString& path, const TariffSet& set, QChar decimal) {
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(text(set, decimal).toUtf8());
  // QSaveFile replaces the file at path only when commit succeeds; otherwise the previous file
  // stays as it was.
  return f.commit();
}

}  // namespace tariff_file
