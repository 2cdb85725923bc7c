#pragma once

#include <QLocale>
#include <functional>

#include "store/config/regional.h"

class Settings;

// The conventions the system's locale uses now: decimal character, grouping character and
// whether the short date puts the day before the month.
RegionalFormat regionalFormatOf(const QLocale& locale);

// Rewrites every stored money and date text from the old conventions to the new ones, in one
// transaction; throws when it cannot (the conventions on record then stay as they were, so the
// next start tries again).
using RegionalRewrite = std::function<void(const RegionalChange&)>;

// The regional watch, run at start-up before anything else uses the database: compares the
// locale with [Digitos] Decimal, [Digitos] Agrupamento and [FormatoData] Completo; when stored
// data must change it calls `rewrite` and converts [Codigo Rapido] Valor Disp; then records the
// locale's conventions in those keys and returns them. A key that is missing or unreadable
// records nothing about the stored data, so it is written without any rewrite.
RegionalFormat Verificar_Config_Regional(const Settings& settings, const QLocale& locale,
                                         const RegionalRewrite& rewrite);
