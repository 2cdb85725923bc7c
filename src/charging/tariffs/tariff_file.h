#pragma once

#include <QChar>
#include <QString>

#include "charging/tariffs/tariff_set.h"

// The tariff file: INI sections "Config" (Num_Tarifas), "Tarifa i" (Inicio, Fim, Segundos,
// Valor) and "Tarifa i Desconto j" (Segundos, Desconto), j = 1..4, -1 for an unused step.
namespace tariff_file {

// A missing file, or Num_Tarifas 0, is an empty set. Missing keys read as empty, a missing
// step value as -1, and what is not a number as 0.
TariffSet read(const QString& path);

// Num_Tarifas of the file (0 when missing).
int count(const QString& path);

// The whole file in one atomic write (temporary file and rename). `Valor` is written with two
// to four decimals and `decimal` as the decimal character. False when it cannot be written.
bool write(const QString& path, const TariffSet& set, QChar decimal);

// The file's text as write() lays it out.
QString text(const TariffSet& set, QChar decimal);

// Section names: "Tarifa 3", "Tarifa 3 Desconto 2".
QString entrySection(int entry);
QString stepSection(int entry, int step);

}  // namespace tariff_file
