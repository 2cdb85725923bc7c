#pragma once

#include <QString>
#include <vector>

#include "charging/packages/package_validity.h"

struct CodeContext;
class Database;

// The packages sold (Clientes_Pacotes), as frmconsulta_pacotes reviews and removes them.
namespace packages {

struct SoldPackage {
  qint64 codigo = 0;
  QString nome, nick, code;  // "-" for the side of the buyer not used
  Period period;
  QString soldDate, soldTime;
};

// Every sold package by buyer's name, or those of one package when `package` is not empty.
std::vector<SoldPackage> soldPackages(Database& db, const QString& package = {});

// cmdremover_Click: the chosen rows after the question (nothing chosen MsgBox3, question MsgBox4 /
// MsgBox5, done MsgBox6), in one transaction. False when nothing was deleted.
bool removeSold(const CodeContext& context, const std::vector<qint64>& codigos);
// cmdlimpar_Click: every row shown, after the question MsgBox2; MsgBox1 when done. Nothing shown:
// MsgBox3.
bool clearSold(const CodeContext& context, const std::vector<qint64>& shown);

}  // namespace packages
