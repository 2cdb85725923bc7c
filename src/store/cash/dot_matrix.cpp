/*
 * Sends plain-text reports to the dot-matrix printer set in config.ini. `active` reads the on
 * switch. `target` turns the configured port into a device path or a file inside the shop folder.
 * `print` resolves the port through `target`, then appends the lines as Latin-1 with CR LF endings
 * and one closing form feed.
 */
#include "store/cash/dot_matrix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "store/config/ini_file.h"
#include "store/config/shop_folder.h"

namespace dot_matrix {

bool active(const QString& configIni) {
  return LerINI(configIni, QStringLiteral("Matricial"), QStringLiteral("Ativo")).trimmed() == u"1";
}

QString target(const QString& porta, const ShopFolder& shop) {
  QString p = porta.trimmed();
  // An empty port falls back to the first parallel port.
  if (p.isEmpty()) p = QStringLiteral("LPT1");
  static const QRegularExpression lpt(QStringLiteral("^LPT([1-9])$"), QRegularExpression::CaseInsensitiveOption);
  const auto m = lpt.match(p);
  // The match ignores case, so "lpt2" gives capture 2, minus 1, which is /dev/lp1. LPT0 and LPT10
  // do not match and fall through.
  if (m.hasMatch()) return QStringLiteral("/dev/lp%1").arg(m.captured(1).toInt() - 1);
  if (QDir::isAbsolutePath(p)) {
    const QString clean = QDir::cleanPath(p);
    // cleanPath collapses ".." first, so "/dev/../etc/x" becomes "/etc/x" and is refused with an
    // empty result.
    return clean.startsWith(QStringLiteral("/dev/")) ? clean : QString();
  }
  // Backslashes become slashes, so "spool\out.txt" keeps only "out.txt". A name ending in a
  // separator gives an empty base, and ".", ".." or hidden names are refused.
  const QString base = QFileInfo(QString(p).replace(u'\\', u'/')).fileName();
  if (base.isEmpty() || base.startsWith(u'.')) return {};
  return shop.file(base);
}

bool print(const ShopFolder& shop, const QStringList& lines, QString* error) {
  const QString porta = LerINI(shop.configIni(), QStringLiteral("Matricial"), QStringLiteral("Porta"));
  const QString path = target(porta, shop);
  if (path.isEmpty()) {
    if (error) *error = QStringLiteral("the printer port \"%1\" is not a device or a file name").arg(porta);
    return false;
  }
  QFile out(path);
  // Append keeps earlier reports when the target is a spool file.
  if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) {
    if (error) *error = QStringLiteral("cannot write to %1: %2").arg(path, out.errorString());
    return false;
  }
  QByteArray bytes;
  // toLatin1 turns characters outside Latin-1 into '?'.
  for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
  bytes += '\f';
  // True only when every byte went out in this one write.
  return out.write(bytes) == bytes.size();
}

}  // namespace dot_matrix
