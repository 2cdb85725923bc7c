#pragma once

#include <QString>
#include <QStringList>

class ShopFolder;

// Reports for the dot-matrix printer of [Matricial]: plain text written to the printer's port.
namespace dot_matrix {

// [Matricial] Ativo is "1".
bool active(const QString& configIni);

// Where [Matricial] Porta points, kept inside known places: "LPT1", "LPT2" … are the parallel
// ports /dev/lp0, /dev/lp1 …; an absolute path must be a device under /dev/; any other value is
// reduced to its base name inside the shop folder (a spool file). Empty when nothing fits.
QString target(const QString& porta, const ShopFolder& shop);

// Appends the lines (CR LF, Latin-1, a form feed at the end) to the port of config.ini.
bool print(const ShopFolder& shop, const QStringList& lines, QString* error = nullptr);

}  // namespace dot_matrix
